/*
 * Runs one blocking HTTP GET or POST through libcurl's easy interface and reports through onData
 * or onError. The limits are shared by the process and copied at the start of each request. The
 * parameters are URL-escaped into name=value pairs joined by '&', then added to the URL's query
 * for GET or sent as the body for POST. The reply is kept in memory up to a byte cap, and any
 * transport error, overflow or status outside 2xx becomes one error message.
 */
#include "orvane/platform/Http.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace orvane::platform {
namespace {

Http::Limits& currentLimits() {
  static Http::Limits limits;
  return limits;
}

void initCurl() {
  static std::once_flag once;
  // Global setup runs once per process, before the first easy handle is made.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

std::string escape(const std::string& text) {
  // The easy handle argument is unused by curl_easy_escape since 7.82.
  char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
  // When escaping fails, the piece becomes empty.
  if (!escaped) return {};
  std::string result(escaped);
  curl_free(escaped);
  return result;
}

struct Body {
  std::string data;
  std::size_t cap = 0;
  bool overflow = false;
};

std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  std::size_t n = size * count;
  // Compared against the room left; data never grows past cap, so the subtraction cannot wrap.
  if (n > body->cap - body->data.size()) {
    body->overflow = true;
    return 0;  // anything short of n stops the transfer
  }
  body->data.append(data, n);
  return n;
}

// The URL with the query added before any fragment.
std::string withQuery(const std::string& url, const std::string& query) {
  // For example, "h/p?a=1#top" with "b=2" gives "h/p?a=1&b=2#top", and "h/p?" gives "h/p?b=2";
  // '\0' means no joint is needed.
  if (query.empty()) return url;
  std::size_t hash = url.find('#');
  std::string base = url.substr(0, hash);
  std::string fragment = hash == std::string::npos ? "" : url.substr(hash);
  char joint = '?';
  if (base.find('?') != std::string::npos) joint = (base.back() == '?' || base.back() == '&') ? '\0' : '&';
  if (joint != '\0') base += joint;
  return base + query + fragment;
}

}  // namespace

Http::Limits Http::setLimits(const Limits& limits) {
  // The old limits are returned so a caller can restore them.
  Limits previous = currentLimits();
  currentLimits() = limits;
  return previous;
}

Http::Limits Http::limits() { return currentLimits(); }

Http::Http(std::string url) : url_(std::move(url)) {}

void Http::setParameter(std::string name, std::string value) {
  parameters_.emplace_back(std::move(name), std::move(value));
}

// Pairs keep the order of setParameter calls, duplicates included: a=1&a=2.
std::string Http::encodedParameters() const {
  std::string text;
  for (const auto& [name, value] : parameters_) {
    if (!text.empty()) text += '&';
    text += escape(name);
    text += '=';
    text += escape(value);
  }
  return text;
}

void Http::request(bool post) {
  auto fail = [this](const std::string& message) {
    if (onError) onError(message);
  };
  initCurl();
  Easy curl(curl_easy_init());
  if (!curl) {
    fail("Cannot create an HTTP request");
    return;
  }
  CURL* c = curl.get();
  // Copied once, so a setLimits during the transfer does not change this request.
  const Limits limits = currentLimits();
  const std::string parameters = encodedParameters();
  // For POST the URL is used as given, because the parameters travel in the body.
  const std::string url = post ? url_ : withQuery(url_, parameters);
  Body body;
  body.cap = limits.maxBodyBytes;
  // Zeroed so that an empty first byte afterwards means curl wrote no detail, and
  // curl_easy_strerror is used instead.
  char errorText[CURL_ERROR_SIZE] = {};

  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  // Timeouts must not rely on SIGALRM: the game has other threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
  // Ends the transfer early when the server announces a length over the cap; receive catches
  // replies that announce none.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
#if LIBCURL_VERSION_NUM >= 0x075500
  // Only http and https are allowed, both for the first request and for every redirect; newer
  // libcurl takes the list as a string, older libcurl as a bit mask.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(c, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &receive);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
  if (post) {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // The size is given explicitly, and parameters outlives perform because curl reads the body
    // through this pointer.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(parameters.size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, parameters.c_str());
  } else {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  }

  CURLcode code = curl_easy_perform(c);
  std::string detail = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
  // Checked before the code, because receive's short return shows up as a generic write error and
  // would otherwise read as "Request failed".
  if (body.overflow || code == CURLE_FILESIZE_EXCEEDED) {
    fail("Answer larger than " + std::to_string(limits.maxBodyBytes) + " bytes");
    return;
  }
  switch (code) {
    case CURLE_OK:
      break;
    case CURLE_OPERATION_TIMEDOUT:
      fail("Request timed out: " + detail);
      return;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      fail("Cannot connect: " + detail);
      return;
    case CURLE_UNSUPPORTED_PROTOCOL:
      fail("Unsupported protocol: " + detail);
      return;
    default:
      fail("Request failed: " + detail);
      return;
  }
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  // A status that was never read stays 0 and fails here too; a 404, for example, gives "HTTP
  // status 404".
  if (status < 200 || status > 299) {
    fail("HTTP status " + std::to_string(status));
    return;
  }
  // The whole body is delivered only after success; each request calls at most one of the two
  // callbacks, and none when it is unset.
  if (onData) onData(body.data);
}

}  // namespace orvane::platform
