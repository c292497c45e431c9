// The news check: one request to the game's web server for the latest
// version and a message of the day, and what the title screen shows of the
// answer: an update notice when a newer version is out, and the message as a
// line under the logo, each a link when the answer gives one.
#include "app/Language.h"
#include "app/Main.h"
#include "app/Textures.h"
#include "app/WebAddresses.h"
#include "orvane/AssetManager.h"
#include "orvane/Image.h"
#include "orvane/Log.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Random.h"
#include "orvane/Rectangle.h"
#include "orvane/Utf8.h"
#include "orvane/Web.h"
#include "scenes/Scene_MainMenu.h"

namespace scenes {
void Scene_MainMenu::sendNewsRequest() {
  const std::string endpoint = WebAddresses::newsEndpoint();
  if (endpoint.empty()) {
    handleLoadError("No news server address is set");
    return;
  }
  // The request blocks the main thread up to the web service's timeouts, so
  // it is made once per run, by the first menu.
  if (newsRequestSent) {
    handleLoadError("The news was asked for earlier in this run");
    return;
  }
  newsRequestSent = true;
  orvane::Value parameters = orvane::Value::map({{"url", ""},
                                                 {"version", Main::VERSION},
                                                 {"dirt", numberText(orvane::Random::next())}});
  orvane::Web::send(
      endpoint, false, parameters, [this](const std::string& answer) { handleLoadSuccessful(answer); },
      [this](const std::string& message) { handleLoadError(message); });
}

void Scene_MainMenu::handleLoadSuccessful(const std::string& answer) {
  const orvane::Value variables = orvane::Web::parseVariables(answer);
  const std::pair<const char*, std::string*> known[] = {{"latestVersion", &latestVersion},
                                                        {"message", &newsMessage},
                                                        {"messageURL", &newsMessageURL},
                                                        {"updateURL", &updateURL},
                                                        {"updateNotes", &updateNotes}};
  for (const auto& [name, member] : known) {
    if (variables.has(name)) *member = variables.get(name).asString();
  }
}

void Scene_MainMenu::handleLoadError(const std::string& message) {
  failedToConnectToWebsite = true;
  ORVANE_LOG("No news: " + message);
}

void Scene_MainMenu::renderUpdateNotice() {
  if (Main::versionToNumber(latestVersion) <= Main::versionToNumber(Main::VERSION)) return;
  Main& main = *Main::Instance;
  const double w = Main::screenWidth, h = Main::screenHeight;
  const orvane::Rectangle notice(w / 2 - 100, h / 2 - 10, w / 2 - 20, 130);
  const orvane::Rectangle shadow(notice.x, notice.y + 2, notice.get_width(), notice.get_height());
  const bool hovered = w / 2 - 100 <= mouseX && mouseX <= w - 120 && h / 2 - 10 <= mouseY && mouseY <= h / 2 + 120;
  if (hovered) {
    fillRect(*menuData, shadow, 0xFF223344u);
    fillRect(*menuData, notice, 0xFF446688u);
    drawNewspaperCursor();
    main.cursor = orvane::platform::Cursor::None;
    // The web service opens http and https links only: the answer is
    // outside input.
    if (main.mouseDown() == 1) orvane::Web::open(updateURL);
  } else {
    fillRect(*menuData, shadow, 0xFF000000u);
    fillRect(*menuData, notice, 0xFF223344u);
  }
  drawString(Language::get("NEW_UPDATE"), w / 2 - 90, h / 2, 25, *scene, 1, 0xFFFFFF, 0, 0x000000u, 1, w / 2 - 30);
  drawString(updateNotes, w / 2 - 90, h / 2 + 30, 15, *scene, 1, 0xFFFFFF, 0, 0x000000u, 1, w / 2 - 30);
  drawString(Language::get("CLICK_TO_PLAY"), w / 2 - 90, h / 2 + 95, 15, *scene, 1, 0xFFFFFF, 0.25, 0x000000u, 1,
             w / 2 - 30);
}

void Scene_MainMenu::renderNewsLine() {
  Main& main = *Main::Instance;
  const double w = Main::screenWidth;
  std::shared_ptr<orvane::Image> header = orvane::AssetManager::getImage("header");
  const double hh = header ? header->height : 0;
  drawString(newsMessage, 0, hh + 5, 20, *scene, 1, 0xFFFFFF, 0, 0x000000u, 1, w, true, "", 35);
  if (newsMessageURL.empty()) return;
  const double half = 4.5 * static_cast<double>(orvane::Utf8::decode(newsMessage).size());
  if (w / 2 - half <= mouseX && mouseX <= w / 2 + half && hh <= mouseY && mouseY <= hh + 28) {
    if (main.mouseDown() == 1) orvane::Web::open(newsMessageURL);
    drawNewspaperCursor();
    main.cursor = orvane::platform::Cursor::None;
  }
}

}  // namespace scenes
