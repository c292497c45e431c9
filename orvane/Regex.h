#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct pcre2_real_code_8;

namespace orvane {

// A pattern the compiler refused; the message is PCRE2's, with the offset.
class RegexError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A regular expression compiled by PCRE2 (8-bit code units) in UTF mode:
// subjects are UTF-8 and the pattern steps over code points. No other option
// is set, so "\b" and "\w" know only ASCII letters, digits and the
// underscore, and "$" also matches before a final line feed.
//
// Copies share the compiled pattern. Main thread only: matching keeps no
// state, but the engine never needs it elsewhere.
class Regex {
 public:
  // Throws RegexError when the pattern does not compile.
  explicit Regex(std::string_view pattern);

  const std::string& pattern() const { return pattern_; }
  // Whether the pattern matches anywhere in the subject. Invalid UTF-8 never
  // matches.
  bool search(std::string_view subject) const;
  // Every match replaced (the "g" flag): the replacement is taken literally.
  // Invalid UTF-8 comes back unchanged.
  std::string replaceAll(std::string_view subject, std::string_view replacement = {}) const;

 private:
  std::string pattern_;
  std::shared_ptr<pcre2_real_code_8> code_;
};

}  // namespace orvane
