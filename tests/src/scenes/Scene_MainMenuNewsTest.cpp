// The news check and what the title screen shows of it: the request to a
// local stub server, the answer's variables, the update notice, the news
// line and the links they open, and the social buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/WebAddresses.h"
#include "orvane/Log.h"
#include "orvane/Web.h"
#include "orvane/platform/Http.h"
#include "orvane/platform/UrlOpener.h"
#include "src/scenes/MainMenuFixture.h"
#include "support/LocalHttpServer.h"
#include "support/RecordingOpener.h"

namespace {

using orvane::platform::Cursor;
using orvane::platform::Http;
using scenes::Scene_MainMenu;
using testsupport::LocalHttpServer;
using testsupport::RecordingOpener;
using Answer = LocalHttpServer::Answer;

// Swaps the platform URL opener for a recording one, so any link the menu opens ends up in
// opener->opened and not in the system. The previous opener goes back in TearDown, before the base
// fixture tears down.
class MenuNews : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    previousOpener_ = orvane::platform::UrlOpener::install(opener);
  }
  void TearDown() override {
    orvane::platform::UrlOpener::install(previousOpener_);
    MainMenuTest::TearDown();
  }
  // A menu made as at start with the given command line.
  std::shared_ptr<Scene_MainMenu> startedWith(const std::vector<std::string>& arguments) {
    // The command line goes into the shared WebAddresses state before the menu is made, because
    // making the menu is what sends the news request.
    WebAddresses::applyCommandLine(arguments);
    return scenes::Scene_Base::create<Scene_MainMenu>("mainMenu", main.scene);
  }
  // A press of the left button at the point, one frame, and the release.
  void clickAt(double x, double y) {
    // Pointing first lets the menu see the pointer over the target before the press arrives.
    pointAt(x, y);
    pressAt(x, y);
    frame();
    releaseAt(x, y);
  }
  bool noticeShown() { return drawnLastFrame("New update!"); }

  std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();

 private:
  std::shared_ptr<orvane::platform::UrlOpener> previousOpener_;
};

// Each case starts with all five fields at "old", so any field still "old" afterwards is one the
// answer left alone. Unknown names are ignored. %XX and + are decoded, so
// "Caves%20%26%20more%21+now" gives "Caves & more! now". An empty value such as "messageURL="
// still overwrites.
TEST_F(MenuNews, AnAnswerFillsTheNamesItGivesDecodedAndLeavesTheOthers) {
  struct Case {
    const char* answer;
    std::vector<std::string> expected;  // latestVersion, message, messageURL, updateURL, updateNotes
  } cases[] = {
      {"", {"old", "old", "old", "old", "old"}},
      {"message=Hi&unknown=1", {"old", "Hi", "old", "old", "old"}},
      {"latestVersion=0.8.2&updateNotes=Caves%20%26%20more%21+now&updateURL=https%3A%2F%2Fexample.org%2Fget",
       {"0.8.2", "old", "old", "https://example.org/get", "Caves & more! now"}},
      {"messageURL=&message=News", {"old", "News", "", "old", "old"}},
  };
  Scene_MainMenu& m = menu();
  for (const Case& c : cases) {
    for (std::string* member : {&m.latestVersion, &m.newsMessage, &m.newsMessageURL, &m.updateURL, &m.updateNotes}) {
      *member = "old";
    }
    m.handleLoadSuccessful(c.answer);
    EXPECT_EQ((std::vector<std::string>{m.latestVersion, m.newsMessage, m.newsMessageURL, m.updateURL, m.updateNotes}),
              c.expected)
        << c.answer;
  }
}

// The request test shows the running version is 0.8.1. So 0.8.2 and 1.0 count as newer, while
// equal, older, empty and non-numeric versions show no notice and no notes.
TEST_F(MenuNews, TheUpdateNoticeShowsOnlyForANewerVersion) {
  struct Case {
    const char* version;
    bool shown;
  } cases[] = {{"0.8.2", true}, {"1.0", true}, {"0.8.1", false}, {"0.8.0", false}, {"", false}, {"soon", false}};
  Scene_MainMenu& m = menu();
  m.updateNotes = "Notes";
  for (const Case& c : cases) {
    m.latestVersion = c.version;
    frame();
    EXPECT_EQ(noticeShown(), c.shown) << c.version;
    EXPECT_EQ(drawnLastFrame("Notes"), c.shown) << c.version;
    EXPECT_TRUE(drawnLastFrame("Play", "button2")) << "the title screen's buttons stay";
  }
}

// newsRequestSent is a static that allows one request per run. Each case resets it so that its own
// menu asks its own server.
TEST_F(MenuNews, TheMenuAsksTheGivenServerOnceARunAndShowsItsAnswer) {
  struct Case {
    const char* answer;
    bool notice;
  } cases[] = {
      {"latestVersion=0.8.2&message=Hello%20world&updateNotes=Faster%20caves&updateURL=https%3A%2F%2Fexample.org",
       true},
      {"latestVersion=0.8.1&message=Hello%20world&updateNotes=Faster%20caves", false},
  };
  for (const Case& c : cases) {
    LocalHttpServer server(Answer::reply(200, c.answer));
    Scene_MainMenu::newsRequestSent = false;
    auto made = startedWith({"--window-width=900", "--server=" + server.url("/")});
    ASSERT_EQ(server.requests().size(), 1u) << c.answer;
    const LocalHttpServer::Request request = server.requests()[0];
    EXPECT_EQ(request.method, "GET");
    // The request is a GET to this script path. Its query carries an empty url, the version 0.8.1,
    // and a dirt value in [0, 1).
    const std::string path = "/2/scripts/connect.php?";
    ASSERT_EQ(request.target.substr(0, path.size()), path) << request.target;
    const orvane::Value query = orvane::Web::parseVariables(request.target.substr(path.size()));
    EXPECT_EQ(query.get("url").toString(), "");
    EXPECT_EQ(query.get("version").toString(), "0.8.1");
    const double dirt = std::stod(query.get("dirt").toString());
    EXPECT_GE(dirt, 0);
    EXPECT_LT(dirt, 1);
    EXPECT_FALSE(made->failedToConnectToWebsite);

    // The menu made by startedWith is not current until it is put into main. It is installed by
    // hand for the frame that draws the answer, then reset so the next case starts clean.
    main.mainMenuScene = made;
    main.currentScene = made;
    frame();
    EXPECT_EQ(noticeShown(), c.notice) << c.answer;
    EXPECT_EQ(drawnLastFrame("Faster caves"), c.notice) << c.answer;
    EXPECT_TRUE(drawnLastFrame("Hello world")) << "the news line, with or without a notice";

    // A second menu in the same run sends nothing, so the server still counts one request.
    auto second = startedWith({});
    EXPECT_EQ(server.requests().size(), 1u) << "one request a run";
    main.mainMenuScene.reset();
    main.currentScene.reset();
  }
}

TEST_F(MenuNews, WithoutAServerNoRequestGoesOutAndTheTitleShowsNoNews) {
  // The fixture's menu has no --server, so this server only serves to show that no request reaches
  // it.
  LocalHttpServer server(Answer::reply(200, "latestVersion=9.9&message=Unseen"));
  orvane::LogCapture log;
  Scene_MainMenu& m = menu();
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(m.failedToConnectToWebsite);
  EXPECT_TRUE(log.contains("No news"));
  frame();
  EXPECT_FALSE(noticeShown());
  // Without an answer the news line is drawn as an empty text.
  EXPECT_TRUE(drawnLastFrame("")) << "an empty news line";
}

TEST_F(MenuNews, ASilentServerIsGivenUpAtTheTimeoutAndTheMenuTakesItsFailurePath) {
  // Short limits for the test; the game's own are 4 s to connect, 8 s in all.
  struct ShortLimits {
    // Sets both time limits to 500 and the size limit to 1 MiB. The destructor puts back the
    // previous limits even when an assertion ends the test early.
    Http::Limits previous = Http::setLimits({500, 500, 1024 * 1024});
    ~ShortLimits() { Http::setLimits(previous); }
  } limits;
  LocalHttpServer server(Answer::silence());
  orvane::LogCapture log;
  // The server takes the request and never answers. Making the menu waits out the limit, then
  // takes the failure path with latestVersion and newsMessage left empty.
  auto made = startedWith({"--server=" + server.url("")});
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_TRUE(made->failedToConnectToWebsite);
  EXPECT_TRUE(log.contains("No news"));
  EXPECT_EQ(made->latestVersion, "");
  EXPECT_EQ(made->newsMessage, "");
}

// Version 0.8.2 puts the notice at (450, 230). Holding a press over it for three frames and then
// releasing opens updateURL exactly once, and only for http and https addresses. Any other
// address, including an empty one, is refused with a log line.
TEST_F(MenuNews, TheNoticeOpensItsPageOncePerPressAndOnlyWebLinks) {
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {{"https://example.org/get", true},
               {"http://example.org/get", true},
               {"javascript:alert(1)", false},
               {"file:///etc/passwd", false},
               {"", false}};
  Scene_MainMenu& m = menu();
  m.latestVersion = "0.8.2";
  for (const Case& c : cases) {
    opener->opened.clear();
    m.updateURL = c.url;
    orvane::LogCapture log;
    pointAt(450, 230);
    pressAt(450, 230);
    for (int i = 0; i < 3; ++i) frame();
    releaseAt(450, 230);
    frame();
    EXPECT_EQ(opener->opened, c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.url;
    EXPECT_EQ(log.contains("Refused to open"), !c.opened) << c.url;
    EXPECT_EQ(lastCursor, Cursor::None) << "the menu draws its own pointer over the notice";
    EXPECT_EQ(quadsOf(*m.menuData, {"newspaper"}).size(), 1u);
  }
  // Moving to (300, 230) leaves the notice, so the system pointer returns and the menu's newspaper
  // pointer is gone.
  pointAt(300, 230);
  frame();
  EXPECT_EQ(lastCursor, Cursor::Default);
  EXPECT_TRUE(quadsOf(*m.menuData, {"newspaper"}).empty());
}

TEST_F(MenuNews, TheNewsLineIsALinkOverItsTextOnlyWhenItHasAnAddress) {
  Scene_MainMenu& m = menu();
  m.newsMessage = "Twenty characters!!!";
  m.newsMessageURL = "https://example.org/news";
  // Under the 100-pixel logo, 4.5 pixels a character either side of the middle.
  struct Case {
    double x, y;
    bool link;
  } cases[] = {{360, 110, true},  {540, 110, true},  {359, 110, false}, {541, 110, false},
               {450, 100, true},  {450, 128, true},  {450, 129, false}, {450, 99, false}};
  // At 4.5 pixels per character, the 20-character line spans 180 pixels: x 360 to 540 around the
  // middle, 450. Its band runs from y 100 to 128 inclusive. One pixel past any of these edges is
  // not a link.
  for (const Case& c : cases) {
    opener->opened.clear();
    clickAt(c.x, c.y);
    EXPECT_EQ(opener->opened.size(), c.link ? 1u : 0u) << c.x << "," << c.y;
    EXPECT_EQ(lastCursor, c.link ? Cursor::None : Cursor::Default) << c.x << "," << c.y;
  }
  m.newsMessageURL = "";
  opener->opened.clear();
  clickAt(450, 110);
  // With an empty address, a click over the text opens nothing.
  EXPECT_TRUE(opener->opened.empty());
  EXPECT_EQ(lastCursor, Cursor::Default) << "a line without a link keeps the system pointer";
}

TEST_F(MenuNews, SocialButtonsOpenTheirPageOrSayTheyHaveNone) {
  Scene_MainMenu& m = menu();
  frame();
  auto iconTop = [&](const std::string& id) { return quadsOf(*m.menuData, {id}).at(0).box[1]; };
  // The icons rest at y 5, and a pressed icon is drawn 5 lower, at 10.
  EXPECT_EQ(iconTop("discordButton"), 5);
  {
    orvane::LogCapture log;
    clickAt(20, 20);
    EXPECT_TRUE(opener->opened.empty());
    // A button with no address opens nothing and logs exactly one line saying so.
    EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
    EXPECT_TRUE(log.contains("has no address"));
  }
  EXPECT_EQ(lastCursor, Cursor::None);
  EXPECT_EQ(iconTop("discordButton"), 10) << "pressed";
  EXPECT_EQ(iconTop("twitterButton"), 5);
  ASSERT_EQ(quadsOf(*m.menuData, {"newspaper"}).size(), 1u);
  // The newspaper pointer is drawn at the pointer's x.
  EXPECT_EQ(quadsOf(*m.menuData, {"newspaper"})[0].box[0], 20) << "at the pointer";

  // Gives every social page an address. The button at x 130 opens the reddit page.
  for (auto& [id, page] : WebAddresses::socialPages) page = "https://example.org/" + id;
  frame();
  clickAt(130, 20);
  EXPECT_EQ(opener->opened, std::vector<std::string>{"https://example.org/redditButton"});
}

}  // namespace
