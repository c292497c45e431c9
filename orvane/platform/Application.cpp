/*
 * Keeps one pointer to the most recently constructed Application, and stores start-up metadata as
 * key/value pairs in the order set, searched linearly.
 */
#include "orvane/platform/Application.h"

#include "orvane/platform/Clock.h"

namespace orvane::platform {
namespace {
Application* running = nullptr;
}

Application::Application() { running = this; }

Application::~Application() {
  // Clears the pointer only when no later Application has replaced it, so destroying an older one
  // leaves the newer one current.
  if (running == this) running = nullptr;
}

Application* Application::current() { return running; }

std::int32_t Application::inputTime() const { return inputTime_ ? *inputTime_ : Clock::milliseconds(); }

void Application::setMeta(const std::string& key, const std::string& value) {
  for (auto& entry : meta_) {
    if (entry.first == key) {
      entry.second = value;
      return;
    }
  }
  meta_.emplace_back(key, value);
}

std::string Application::metaString(const std::string& key) const {
  for (const auto& entry : meta_) {
    if (entry.first == key) return entry.second;
  }
  return "";
}

}  // namespace orvane::platform
