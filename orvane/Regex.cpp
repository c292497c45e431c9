/*
 * Wraps PCRE2's 8-bit API. The constructor compiles the pattern once with PCRE2_UTF and keeps it
 * in a shared_ptr whose deleter is pcre2_code_free, so copies of a Regex share one compiled code.
 * `search` makes fresh match data on each call, and `replaceAll` sizes its output in up to two
 * substitution passes.
 */
#include "orvane/Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <new>
#include <vector>

namespace orvane {
namespace {

// Turns a PCRE2 error code into its message; a negative length (an unknown code or a truncated
// text) falls back to the bare number.
std::string errorText(int code) {
  std::vector<PCRE2_UCHAR> buffer(256);
  int length = pcre2_get_error_message(code, buffer.data(), buffer.size());
  if (length < 0) return "error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(length));
}

// Owns match data sized from the pattern's capture groups and frees it when the call returns; it
// is not copyable, so the block is freed exactly once.
struct MatchData {
  explicit MatchData(const pcre2_code* code) : data(pcre2_match_data_create_from_pattern(code, nullptr)) {}
  ~MatchData() { pcre2_match_data_free(data); }
  MatchData(const MatchData&) = delete;
  MatchData& operator=(const MatchData&) = delete;
  pcre2_match_data* data;
};

}  // namespace

Regex::Regex(std::string_view pattern) : pattern_(pattern) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern_.data()), pattern_.size(), PCRE2_UTF, &error,
                                   &offset, nullptr);
  if (!code) {
    throw RegexError("Bad regular expression \"" + pattern_ + "\" at " + std::to_string(offset) + ": " +
                     errorText(error));
  }
  code_ = std::shared_ptr<pcre2_code>(code, pcre2_code_free);
}

bool Regex::search(std::string_view subject) const {
  MatchData match(code_.get());
  // A null block means PCRE2 could not allocate one; it is reported as std::bad_alloc rather than
  // as no match.
  if (!match.data) throw std::bad_alloc();
  int result =
      pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, match.data, nullptr);
  // Negative results cover both no match and errors such as invalid UTF-8 in the subject, so both
  // read as false.
  return result >= 0;
}

std::string Regex::replaceAll(std::string_view subject, std::string_view replacement) const {
  // The first pass asks for the length; the second fills a buffer of it.
  std::string out(subject.size() + 1, '\0');
  for (int pass = 0; pass < 2; ++pass) {
    PCRE2_SIZE length = out.size();
    int result = pcre2_substitute(code_.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0,
                                  PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_LITERAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH,
                                  nullptr, nullptr, reinterpret_cast<PCRE2_SPTR>(replacement.data()),
                                  replacement.size(), reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
    if (result >= 0) {
      out.resize(length);
      return out;
    }
    // Any other failure, invalid UTF-8 included, gives the subject back unchanged.
    if (result != PCRE2_ERROR_NOMEMORY) return std::string(subject);
    // With PCRE2_SUBSTITUTE_OVERFLOW_LENGTH, `length` now holds the size needed, so the second
    // pass fits.
    out.assign(length, '\0');
  }
  return std::string(subject);
}

}  // namespace orvane
