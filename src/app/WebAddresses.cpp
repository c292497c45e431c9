/*
 * Derives the menus' outside addresses from the static settings. newsEndpoint builds the news URL
 * from newsServer, socialPage finds a button's page by linear search, and applyCommandLine sets
 * newsServer from a "--server=" argument.
 */
#include "app/WebAddresses.h"

#include <string_view>

#include "orvane/Log.h"

namespace {

constexpr std::string_view kNewsPath = "/2/scripts/connect.php";
constexpr std::string_view kServerOption = "--server=";

}  // namespace

std::string WebAddresses::newsEndpoint() {
  if (newsServer.empty()) return "";
  std::string base = newsServer;
  // "https://host/" and "https://host" name the same server.
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + std::string(kNewsPath);
}

std::string WebAddresses::socialPage(const std::string& buttonId) {
  // The first pair with the id wins; an unknown id gives "".
  for (const auto& [id, page] : socialPages) {
    if (id == buttonId) return page;
  }
  return "";
}

std::vector<std::string> WebAddresses::applyCommandLine(const std::vector<std::string>& arguments) {
  std::vector<std::string> rest;
  for (const std::string& argument : arguments) {
    // A prefix test: a bare "--server=" sets an empty server, which turns the news request off.
    if (std::string_view(argument).substr(0, kServerOption.size()) != kServerOption) {
      rest.push_back(argument);
      continue;
    }
    // With several server options the last one wins, and none of them is passed on in the returned
    // list.
    newsServer = argument.substr(kServerOption.size());
    ORVANE_LOG("News server: " + newsServer);
  }
  return rest;
}
