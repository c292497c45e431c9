/*
 * Opens links only after checking their scheme, and sends one HTTP request built from a map's
 * entries. It also splits an ampersand-separated answer into a map. send wraps the caller's
 * callbacks so that an empty one is skipped, then hands control to the HTTP client.
 */
#include "orvane/Web.h"

#include <string_view>

#include "orvane/Log.h"
#include "orvane/UrlEncoding.h"
#include "orvane/platform/Http.h"
#include "orvane/platform/UrlOpener.h"

namespace orvane {

void Web::open(const std::string& url) {
  using platform::UrlOpener;
  // Links shown in the menus can come from the news answer: a file or script
  // URL there must not reach the system's opener.
  if (!UrlOpener::isWebUrl(url)) {
    ORVANE_LOG("Warning! Refused to open a link that is not http or https: " + url);
    return;
  }
  if (!UrlOpener::current()->open(url)) ORVANE_LOG("Warning! Could not open the link: " + url);
}

void Web::send(const std::string& url, bool post, const Value& parameters, DataCallback onData,
               ErrorCallback onError) {
  platform::Http request(url);
  if (parameters.isMap()) {
    for (const auto& [name, value] : parameters.asMap()) {
      // Non-string values are sent as their toString text, so 5 goes as "5", true as "true" and
      // 2.5 as "2.5".
      request.setParameter(name, value.isString() ? value.asString() : value.toString());
    }
  }
  // Capturing the callbacks by reference relies on the request running to its end inside this
  // call.
  request.onData = [&onData](const std::string& data) {
    if (onData) onData(data);
  };
  request.onError = [&onError](const std::string& message) {
    if (onError) onError(message);
  };
  request.request(post);
}

Value Web::parseVariables(const std::string& text) {
  Value variables = Value::map();
  std::string_view rest(text);
  while (true) {
    std::size_t amp = rest.find('&');
    std::string_view piece = rest.substr(0, amp);
    // Empty pieces, as in "a=1&&b=2" or a trailing "&", are skipped. A piece with no "=" maps its
    // name to an empty string. Only the first "=" splits, so "a=b=c" gives a the value "b=c".
    if (!piece.empty()) {
      std::size_t eq = piece.find('=');
      if (eq == std::string_view::npos) {
        variables.set(UrlEncoding::decode(piece), Value(""));
      } else {
        variables.set(UrlEncoding::decode(piece.substr(0, eq)), Value(UrlEncoding::decode(piece.substr(eq + 1))));
      }
    }
    if (amp == std::string_view::npos) break;
    rest.remove_prefix(amp + 1);
  }
  return variables;
}

}  // namespace orvane
