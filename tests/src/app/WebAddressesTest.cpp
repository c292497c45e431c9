/*
 * Tests that WebAddresses starts with no news server and no social page addresses, and that
 * applyCommandLine takes the news server from the arguments and returns the arguments it did not
 * use. newsServer and socialPages are static, so TearDown clears the server and each page after
 * every test to keep one test's values out of the next.
 */
#include "app/WebAddresses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class WebAddressesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    WebAddresses::newsServer.clear();
    for (auto& [id, page] : WebAddresses::socialPages) page.clear();
  }
};

TEST_F(WebAddressesTest, ABuildCarriesNoAddressOfItsOwn) {
  EXPECT_EQ(WebAddresses::newsServer, "");
  EXPECT_EQ(WebAddresses::newsEndpoint(), "") << "no server, no request";
  for (const char* id : {"redditButton", "patreonButton", "twitterButton", "discordButton", "unknown"}) {
    EXPECT_EQ(WebAddresses::socialPage(id), "") << id;
  }
}

// The endpoint is the server with its trailing slashes dropped plus "/2/scripts/connect.php". When
// several --server options are given, the last one wins. A bare "--server" and "--servers=x" are
// not taken as the option and come back unchanged, while "--server=" is taken but sets no server.
TEST_F(WebAddressesTest, TheServerOptionSetsTheNewsServerAndLeavesTheOtherArguments) {
  struct Case {
    std::vector<std::string> arguments;
    std::string endpoint;
    std::vector<std::string> rest;
  } cases[] = {
      {{"--window-width=640", "--server=https://news.example.org", "x"},
       "https://news.example.org/2/scripts/connect.php",
       {"--window-width=640", "x"}},
      {{"--server=http://127.0.0.1:8080/"}, "http://127.0.0.1:8080/2/scripts/connect.php", {}},
      {{"--server=https://example.org/sw2//"}, "https://example.org/sw2/2/scripts/connect.php", {}},
      {{"--server=a", "--server=https://last.example.org"}, "https://last.example.org/2/scripts/connect.php", {}},
      {{"--server", "--servers=x"}, "", {"--server", "--servers=x"}},
      {{"--server="}, "", {}},
  };
  for (const Case& c : cases) {
    // Cleared per case because the previous case may have set a server.
    WebAddresses::newsServer.clear();
    EXPECT_EQ(WebAddresses::applyCommandLine(c.arguments), c.rest) << c.arguments.front();
    EXPECT_EQ(WebAddresses::newsEndpoint(), c.endpoint) << c.arguments.front();
  }
}

}  // namespace
