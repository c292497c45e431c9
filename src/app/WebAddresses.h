#pragma once

#include <string>
#include <utility>
#include <vector>

// The addresses outside the game that the menus reach: the news server and
// the four pages the title screen's social buttons open. A build carries
// none: every address is empty until set, the news server by the command
// line. Without the news server the menu asks for no news; a social button
// without its page opens nothing.
class WebAddresses {
 public:
  WebAddresses() = delete;

  // The news server's base address ("https://host" or "https://host/path").
  static inline std::string newsServer;
  // Social button id (also its atlas texture) to the page it opens.
  static inline std::vector<std::pair<std::string, std::string>> socialPages = {
      {"redditButton", ""}, {"patreonButton", ""}, {"twitterButton", ""}, {"discordButton", ""}};

  // The news request's address: the server with the fixed path, "" without
  // a server.
  static std::string newsEndpoint();
  // The page of a social button; "" for a button without one.
  static std::string socialPage(const std::string& buttonId);

  // Takes "--server=<URL>" (the news server) from the command line, as the
  // window's "--window-<attribute>=<value>" overrides are given; returns the
  // other arguments.
  static std::vector<std::string> applyCommandLine(const std::vector<std::string>& arguments);
};
