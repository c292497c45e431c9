/*
 * Keeps one process-wide opener, created lazily as the SDL one and replaceable by tests, plus the
 * scheme check that openers apply.
 */
#include "orvane/platform/UrlOpener.h"

#include "orvane/platform/SdlUrlOpener.h"

namespace orvane::platform {
namespace {

std::shared_ptr<UrlOpener>& installed() {
  static std::shared_ptr<UrlOpener> opener;
  return opener;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool UrlOpener::isWebUrl(std::string_view url) {
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (startsWithIgnoringCase(url, scheme)) return url.size() > scheme.size();
  }
  return false;
}

std::shared_ptr<UrlOpener> UrlOpener::current() {
  auto& opener = installed();
  // After null is installed, the next call here builds a fresh SDL opener.
  if (!opener) opener = std::make_shared<SdlUrlOpener>();
  return opener;
}

std::shared_ptr<UrlOpener> UrlOpener::install(std::shared_ptr<UrlOpener> opener) {
  std::shared_ptr<UrlOpener> previous = std::move(installed());
  installed() = std::move(opener);
  return previous;
}

}  // namespace orvane::platform
