/*
 * Drives Web::send against a LocalHttpServer on loopback and checks several things: the request
 * line, the query or form body built from a Value map, and which callback fires for replies, error
 * statuses, timeouts, oversized bodies, refused connects and non-HTTP schemes. It also checks
 * Web::parseVariables on form-encoded text, and that Web::open hands only http and https links to
 * the installed UrlOpener. The send helper records both callbacks in one Outcome and reads it as
 * soon as the call returns, so these tests rely on Web::send calling back before it returns.
 */
#include "orvane/Web.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "orvane/Log.h"
#include "orvane/platform/Http.h"
#include "orvane/platform/SdlUrlOpener.h"
#include "orvane/platform/UrlOpener.h"
#include "support/LocalHttpServer.h"
#include "support/RecordingOpener.h"

namespace {

using orvane::Value;
using orvane::Web;
using orvane::platform::Http;
using testsupport::LocalHttpServer;
using Answer = LocalHttpServer::Answer;

// What one send handed to its callbacks.
struct Outcome {
  std::optional<std::string> data;
  std::optional<std::string> error;
  // Counts both callbacks together: 1 with only one of data or error set shows that exactly one
  // callback ran, once.
  int calls = 0;
};

// The callbacks capture outcome by reference, so they must have run by the time this function
// returns it.
Outcome send(const std::string& url, bool post, const Value& parameters = Value()) {
  Outcome outcome;
  Web::send(
      url, post, parameters,
      [&](const std::string& data) {
        outcome.data = data;
        ++outcome.calls;
      },
      [&](const std::string& message) {
        outcome.error = message;
        ++outcome.calls;
      });
  return outcome;
}

// Short limits for one test, put back afterwards.
class ScopedLimits {
 public:
  // setLimits returns the limits it replaces; they are kept so the destructor restores them even
  // when an ASSERT leaves the test early.
  explicit ScopedLimits(const Http::Limits& limits) : previous_(Http::setLimits(limits)) {}
  ~ScopedLimits() { Http::setLimits(previous_); }

 private:
  Http::Limits previous_;
};

bool contains(const std::optional<std::string>& text, const std::string& fragment) {
  // An empty optional, meaning that kind of callback never ran, counts as not containing the
  // fragment.
  return text && text->find(fragment) != std::string::npos;
}

TEST(WebSend, GetCarriesParametersInMapOrderUrlEncoded) {
  LocalHttpServer server(Answer::reply(200, "latestVersion=0.8.2&message=hi"));
  // Not alphabetical: the query follows the map's order.
  Value parameters = Value::map({{"url", ""}, {"version", "0.8.1"}, {"dirt", "0.25"}, {"a b&c=d/é", "x+y %"}});
  Outcome outcome = send(server.url("/2/scripts/connect.php"), false, parameters);

  ASSERT_EQ(outcome.calls, 1);
  EXPECT_EQ(outcome.data, "latestVersion=0.8.2&message=hi");
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  // Keys and values are percent-encoded separately: space becomes %20 rather than +, and '&', '=',
  // '/', '+' and '%' are escaped so they cannot split pairs; an empty value still yields "url=".
  EXPECT_EQ(requests[0].target,
            "/2/scripts/connect.php?url=&version=0.8.1&dirt=0.25&a%20b%26c%3Dd%2F%C3%A9=x%2By%20%25");
  EXPECT_EQ(requests[0].body, "");
}

TEST(WebSend, GetAddsToAnExistingQueryAndKeepsTheFragmentLast) {
  LocalHttpServer server(Answer::reply(200, "ok"));
  // The fragment never reaches the server, and the new pair is joined to the existing query with
  // '&'.
  send(server.url("/p?k=1#top"), false, Value::map({{"v", "2"}}));
  send(server.url("/p"), false);
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].target, "/p?k=1&v=2");
  // With no parameters, no '?' is added.
  EXPECT_EQ(requests[1].target, "/p");
}

TEST(WebSend, PostIsTheDefaultAndSendsAFormBody) {
  LocalHttpServer server(Answer::reply(200, "done"));
  Outcome outcome;
  // Only a success callback is given here.
  Web::send(server.url("/submit"), true, Value::map({{"name", "Ana Lu"}, {"n", 3}}),
            [&](const std::string& data) { outcome.data = data; });
  // With only a URL, send defaults to POST with an empty body, as requests[1] shows.
  Web::send(server.url("/bare"));

  EXPECT_EQ(outcome.data, "done");
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/submit");
  EXPECT_EQ(requests[0].header("content-type"), "application/x-www-form-urlencoded");
  // The form body uses the same encoding as the query, and the number 3 is written as "3".
  EXPECT_EQ(requests[0].body, "name=Ana%20Lu&n=3");
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].body, "");
}

TEST(WebSend, ErrorStatusGoesToTheErrorCallbackOnly) {
  LocalHttpServer server(Answer::reply(500, "boom"));
  Outcome outcome = send(server.url("/"), false);
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_FALSE(outcome.data);
  // A 500 delivers no data even though the server sent the body "boom".
  EXPECT_TRUE(contains(outcome.error, "HTTP status 500")) << outcome.error.value_or("");
}

TEST(WebSend, AServerThatNeverAnswersEndsInATimeout) {
  // One second for both timeouts keeps the test short.
  ScopedLimits limits({.connectTimeoutMs = 1000, .totalTimeoutMs = 1000, .maxBodyBytes = 1024});
  LocalHttpServer server(Answer::silence());
  Outcome outcome = send(server.url("/"), false);
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_FALSE(outcome.data);
  EXPECT_TRUE(contains(outcome.error, "timed out")) << outcome.error.value_or("");
}

TEST(WebSend, AnAnswerOverTheCapIsAnError) {
  // Time limits no busy machine comes near: only the size cap may end these.
  ScopedLimits limits({.connectTimeoutMs = 60000, .totalTimeoutMs = 60000, .maxBodyBytes = 1000});
  // Announced too large up front, and too large only as it streams in.
  for (bool sendLength : {true, false}) {
    Answer answer = Answer::reply(200, std::string(200000, 'x'));
    // Without a Content-Length the cap can only be found by counting bytes as they arrive, so the
    // loop covers both ways of hitting it.
    if (!sendLength) answer.withoutLength();
    LocalHttpServer server(answer);
    Outcome outcome = send(server.url("/"), false);
    EXPECT_EQ(outcome.calls, 1) << sendLength;
    EXPECT_FALSE(outcome.data) << sendLength;
    EXPECT_TRUE(contains(outcome.error, "Answer larger than 1000 bytes")) << outcome.error.value_or("");
  }
  // Exactly at the cap is fine.
  LocalHttpServer server(Answer::reply(200, std::string(1000, 'y')));
  // 1000 bytes equals maxBodyBytes, so the cap is inclusive: only a larger body fails.
  EXPECT_EQ(send(server.url("/"), false).data, std::string(1000, 'y'));
}

TEST(WebSend, AClosedPortCannotConnect) {
  // closedPort gives a port with no listener, so the connect is refused rather than left waiting.
  Outcome outcome = send("http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/", false);
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_TRUE(contains(outcome.error, "Cannot connect")) << outcome.error.value_or("");
}

TEST(WebSend, SpeaksOnlyHttpAndHttpsRedirectsIncluded) {
  const std::string closedFtp = "ftp://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/x";
  // The ftp URL points at a closed port, so if the scheme were let through the error would be a
  // connect failure, not "Unsupported protocol".
  for (const std::string& url : {std::string("file:///etc/hostname"), closedFtp}) {
    Outcome outcome = send(url, false);
    EXPECT_EQ(outcome.calls, 1) << url;
    EXPECT_FALSE(outcome.data) << url;
    EXPECT_TRUE(contains(outcome.error, "Unsupported protocol")) << outcome.error.value_or("");
  }
  // A redirect may not leave http and https either (curl would follow one to
  // ftp by default).
  LocalHttpServer redirect(Answer::reply(302).header("Location", closedFtp));
  Outcome outcome = send(redirect.url("/"), false);
  EXPECT_FALSE(outcome.data);
  EXPECT_TRUE(contains(outcome.error, "Unsupported protocol")) << outcome.error.value_or("");

  LocalHttpServer target(Answer::reply(200, "landed"));
  // A 301 between two http servers is followed, so the redirect itself is allowed.
  LocalHttpServer hop(Answer::reply(301).header("Location", target.url("/there")));
  EXPECT_EQ(send(hop.url("/"), false).data, "landed");
}

TEST(WebSend, WithoutCallbacksCompletesSilently) {
  LocalHttpServer ok(Answer::reply(200, "fine"));
  LocalHttpServer failing(Answer::reply(404));
  // An empty log shows that a missing callback is not logged, even for a 404 or a refused connect.
  orvane::LogCapture log;
  Web::send(ok.url("/"), false);
  Web::send(failing.url("/"));
  Web::send("http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/");
  EXPECT_EQ(ok.requests().size(), 1u);
  EXPECT_EQ(failing.requests().size(), 1u);
  EXPECT_EQ(log.text(), "");
}

TEST(WebParseVariables, DecodesPairs) {
  struct Case {
    std::string text;
    std::vector<std::pair<std::string, std::string>> expected;
  };
  // Pairs are listed in the order the resulting map iterates. Empty segments between '&' are
  // skipped, a key without '=' gets "", and only the first '=' splits. A repeated key keeps its
  // first position but takes the last value: "b=1&a=2&b=3" gives b=3 before a=2.
  const std::vector<Case> cases = {
      {"a=1&&b=2", {{"a", "1"}, {"b", "2"}}},
      {"a", {{"a", ""}}},
      {"a=b=c", {{"a", "b=c"}}},
      {"=x", {{"", "x"}}},
      {"a=1&a=2", {{"a", "2"}}},
      {"a+b=c%20d", {{"a b", "c d"}}},
      {"", {}},
      {"&&", {}},
      {"b=1&a=2&b=3", {{"b", "3"}, {"a", "2"}}},
      {"k=%C3%A9t%C3%A9", {{"k", "\xC3\xA9t\xC3\xA9"}}},
      {"k=%c3%a9", {{"k", "\xC3\xA9"}}},
      // Not well-formed UTF-8 becomes U+FFFD.
      {"k=%FFa", {{"k", "\xEF\xBF\xBD" "a"}}},
      {"k=%C3", {{"k", "\xEF\xBF\xBD"}}},
      // A non-hex digit counts as 0; a "%" near the end stays.
      {"k=%G1", {{"k", std::string(1, '\x01')}}},
      {"k=50%", {{"k", "50%"}}},
      {"k=5%2", {{"k", "5%2"}}},
      {"latestVersion=0.8.2&message=New+world+types%21&messageURL=https%3A%2F%2Fexample.org%2Fnews",
       {{"latestVersion", "0.8.2"}, {"message", "New world types!"}, {"messageURL", "https://example.org/news"}}},
  };
  for (const auto& c : cases) {
    // Even empty input gives a map, and every value in it is a string.
    Value parsed = Web::parseVariables(c.text);
    ASSERT_TRUE(parsed.isMap()) << c.text;
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& [key, value] : parsed.asMap()) {
      EXPECT_TRUE(value.isString()) << c.text;
      got.emplace_back(key, value.asString());
    }
    EXPECT_EQ(got, c.expected) << c.text;
  }
}

using testsupport::RecordingOpener;

class WebOpen : public ::testing::Test {
 protected:
  // install returns the opener it replaces; TearDown puts that one back for the tests that follow.
  void SetUp() override { previous_ = orvane::platform::UrlOpener::install(opener_); }
  void TearDown() override { orvane::platform::UrlOpener::install(previous_); }

  std::shared_ptr<RecordingOpener> opener_ = std::make_shared<RecordingOpener>();
  std::shared_ptr<orvane::platform::UrlOpener> previous_;
};

TEST_F(WebOpen, OpensWebLinks) {
  orvane::LogCapture log;
  Web::open("https://example.org/news?id=3");
  // Matching the scheme ignores case.
  Web::open("HTTP://example.org/");
  EXPECT_EQ(opener_->opened, (std::vector<std::string>{"https://example.org/news?id=3", "HTTP://example.org/"}));
  EXPECT_EQ(log.text(), "");
}

TEST_F(WebOpen, RefusesEverythingElseWithALogLine) {
  // A bare scheme, a scheme without "//", a leading space and the empty string are all refused, so
  // neither a prefix alone nor surrounding text is enough.
  for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "", "http://", "https:example.org",
                          "mailto:a@b.c", "/usr/bin/xterm", " https://example.org", "ftp://example.org/x"}) {
    orvane::LogCapture log;
    Web::open(url);
    EXPECT_TRUE(log.contains("Refused to open a link that is not http or https")) << url;
  }
  // Nothing reached the recording opener, so the refusal happens before the installed opener is
  // called.
  EXPECT_TRUE(opener_->opened.empty());
  // The system opener refuses on its own too, before reaching the system.
  orvane::platform::SdlUrlOpener system;
  // SdlUrlOpener::open returns false for these by itself, without Web::open in front of it.
  EXPECT_FALSE(system.open("file:///etc/passwd"));
  EXPECT_FALSE(system.open("javascript:alert(1)"));
}

}  // namespace
