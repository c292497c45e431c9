#include "orvane/Log.h"

#include <cstdio>
#include <cstdlib>

#include "orvane/Utf8.h"

namespace orvane {
namespace {

Log::Sink& sink() {
  static Log::Sink current;
  return current;
}

void emit(const std::string& line, std::FILE* stream = stdout) {
  if (sink()) {
    sink()(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fflush(stream);
}

std::string_view baseName(const char* path) {
  std::string_view p(path ? path : "");
  auto slash = p.find_last_of("/\\");
  return slash == std::string_view::npos ? p : p.substr(slash + 1);
}

void appendHex(std::string& out, const char* prefix, unsigned value, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += prefix;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

bool plainAscii(std::string_view text, bool keepLineBreaks) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && !(keepLineBreaks && c == '\n')) || byte >= 0x7F) return false;
  }
  return true;
}

// Messages quote names and values from files a player may have been handed,
// so every message is escaped here, whoever wrote it: one message is one
// line, and no byte of it can drive the terminal or forge a line of its own.
// Every control character shows as an escape: "\n", "\r", "\t", "\0",
// "\x1b" for the other C0 controls and DEL, "\u009b" for the C1 controls,
// and "\xNN" for each byte that is not UTF-8. Everything else (a backslash
// too) stays as it is. With keepLineBreaks, a line break stays: a message
// box's text, which `tell` also writes, is written in lines.
std::string escaped(std::string_view text, bool keepLineBreaks = false) {
  if (plainAscii(text, keepLineBreaks)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      ++at;
      switch (byte) {
        case '\n':
          out += keepLineBreaks ? "\n" : "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        case 0:
          out += "\\0";
          break;
        default:
          if (byte < 0x20 || byte == 0x7F) {
            appendHex(out, "\\x", byte, 2);
          } else {
            out += static_cast<char>(byte);
          }
      }
      continue;
    }
    const char32_t code = Utf8::next(text, at);
    const std::string_view bytes = text.substr(start, at - start);
    if (code == Utf8::kReplacement && bytes != "\xEF\xBF\xBD") {
      // Not UTF-8: each byte is shown, as a terminal would take any of them
      // for the start of a control sequence.
      for (char c : bytes) appendHex(out, "\\x", static_cast<unsigned char>(c), 2);
    } else if (code >= 0x80 && code <= 0x9F) {
      // The C1 controls, which some terminals obey as ESC sequences.
      appendHex(out, "\\u", static_cast<unsigned>(code), 4);
    } else {
      out += bytes;
    }
  }
  return out;
}

}  // namespace

void Log::write(const char* file, int line, std::string_view message) {
  std::string text(baseName(file));
  text += ':';
  text += std::to_string(line);
  text += ": ";
  text += escaped(message);
  text += '\n';
  emit(text);
}

void Log::write(std::string_view message) {
  std::string text("?? ");
  text += escaped(message);
  text += '\n';
  emit(text);
}

void Log::tell(std::string_view message) {
  std::string text = escaped(message, true);
  text += '\n';
  emit(text, stderr);
}

Log::Sink Log::setSink(Sink next) {
  Sink previous = std::move(sink());
  sink() = std::move(next);
  return previous;
}

bool Log::switchedOn(const char* name) {
  const char* value = std::getenv(name);
  return value && *value && std::string_view(value) != "0";
}

namespace {
bool& framesSwitch() {
  static bool on = Log::switchedOn("STONEWICK_LOG_FRAMES");
  return on;
}
}  // namespace

bool Log::framesReported() { return framesSwitch(); }
void Log::setFramesReported(bool on) { framesSwitch() = on; }

LogCapture::LogCapture() {
  previous_ = Log::setSink([this](const std::string& line) { text_ += line; });
}

LogCapture::~LogCapture() { Log::setSink(std::move(previous_)); }

}  // namespace orvane
