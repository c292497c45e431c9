#include "orvane/Log.h"

#include <cstdio>
#include <cstdlib>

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

}  // namespace

void Log::write(const char* file, int line, std::string_view message) {
  std::string text(baseName(file));
  text += ':';
  text += std::to_string(line);
  text += ": ";
  text += message;
  text += '\n';
  emit(text);
}

void Log::write(std::string_view message) {
  std::string text("?? ");
  text += message;
  text += '\n';
  emit(text);
}

void Log::tell(std::string_view message) {
  std::string text(message);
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
