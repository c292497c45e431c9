#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orvane {

// The one log of the program. A line names the source file (base name only)
// and line it comes from: "file.cpp:42: message". Without a position it reads
// "?? message". Lines meant for the player alone (`tell`) read as they are.
class Log {
 public:
  using Sink = std::function<void(const std::string& line)>;

  static void write(const char* file, int line, std::string_view message);
  static void write(std::string_view message);
  // A line the player reads on the terminal when the program ends before it
  // can show anything, as it is ("Error: …"), on standard error (or the sink
  // when one is set).
  static void tell(std::string_view message);

  // Where lines go; standard output by default (standard error for `tell`).
  // Tests capture lines here.
  // Returns the previous sink so it can be put back.
  static Sink setSink(Sink sink);

  // A developer switch: an environment variable set to anything but empty
  // or "0".
  static bool switchedOn(const char* name);
  // Whether the program tells, frame by frame, what it shows: its start-up
  // states and screens, menu pages, the view, the player's slots and the
  // cells that change (STONEWICK_LOG_FRAMES). Scripts that drive the real
  // program decide from these lines, which come whatever the machine's
  // speed. Read once; tests may set it.
  static bool framesReported();
  static void setFramesReported(bool on);
};

// Captures every log line while it lives; tests use it to check warnings.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::string& text() const { return text_; }
  bool contains(std::string_view fragment) const { return text_.find(fragment) != std::string::npos; }
  void clear() { text_.clear(); }

 private:
  std::string text_;
  Log::Sink previous_;
};

}  // namespace orvane

#define ORVANE_LOG(message) ::orvane::Log::write(__FILE__, __LINE__, (message))
