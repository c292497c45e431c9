#include "orvane/platform/SdlRunner.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <string>
#include <vector>

#include "orvane/Log.h"
#include "orvane/platform/Application.h"
#include "orvane/platform/Clock.h"
#include "orvane/platform/SdlWindow.h"
#include "support/SlowDisk.h"

using namespace orvane::platform;

namespace {

// Writes every callback into a journal.
class RecordingApplication : public Application {
 public:
  void render(RenderContext& context) override { journal += context.gl ? "render(gl) " : "render "; }
  void onKeyDown(std::int32_t key, std::int32_t mod) override {
    note("down", key, mod);
    pressTimes.push_back(inputTime());
  }
  void onKeyUp(std::int32_t key, std::int32_t mod) override { note("up", key, mod); }
  void onMouseDown(double x, double y, std::int32_t button) override { note("press", x, y, button); }
  void onMouseUp(double x, double y, std::int32_t button) override {
    note("release", x, y, button);
    if (cancelReleases) window()->cancelMouseUp();
  }
  void onMouseMove(double x, double y) override { note("move", x, y); }
  void onMouseWheel(double dx, double dy, std::int32_t mode) override { note("wheel", dx, dy, mode); }
  void onTextInput(const std::string& text) override { journal += "text(" + text + ") "; }
  void onTouchStart(const Touch& t) override { note("touch", t.id, t.x, t.y, t.dx, t.dy); }
  void onTouchMove(const Touch& t) override { note("drag", t.id, t.x, t.y); }
  void onTouchEnd(const Touch& t) override { note("lift", t.id); }
  void onWindowActivate() override { journal += "activate "; }
  void onWindowFocusIn() override { journal += "focus "; }
  void onWindowFocusOut() override { journal += "blur "; }
  void onWindowResize(int w, int h) override { note("resize", w, h); }
  void onPreloadComplete() override { journal += "preloaded "; }

  template <class... T>
  void note(const std::string& what, T... values) {
    journal += what + "(";
    std::string sep;
    ((journal += sep + format(values), sep = ","), ...);
    journal += ") ";
  }
  static std::string format(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
  }

  std::string journal;
  std::vector<std::int32_t> pressTimes;  // inputTime() at each key press
  bool cancelReleases = false;
};

// The dummy video driver opens windows without a display and without GL:
// the runner's no-GL path, for real.
class SdlRunnerTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("STONEWICK_NO_MESSAGE_BOX", "1", 1);
    attributes.title = "Runner test";
    attributes.width = 320;
    attributes.height = 200;
  }
  static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  static SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
  }
  static SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event windowEvent(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
  }

  WindowAttributes attributes;
  RecordingApplication app;
};

TEST_F(SdlRunnerTest, WithoutGLTheWindowStillOpensAndFramesRunWithoutAContext) {
  orvane::LogCapture log;
  SdlRunner runner(app, attributes);
  EXPECT_FALSE(runner.hasGL());
  EXPECT_TRUE(log.contains("Cannot open the window with OpenGL"));
  EXPECT_EQ(app.window(), &runner.window());
  EXPECT_EQ(runner.window().width(), 320);
  EXPECT_EQ(runner.window().height(), 200);
  EXPECT_TRUE(runner.frame());
  EXPECT_TRUE(runner.frame());
  EXPECT_EQ(app.journal.find("preloaded "), 0u);
  EXPECT_NE(app.journal.find("render render "), std::string::npos);
}

TEST_F(SdlRunnerTest, SdlEventsReachTheCallbacksWithTheEnginesNumbers) {
  SdlRunner runner(app, attributes);
  runner.frame();
  app.journal.clear();

  push(key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT));
  runner.frame();
  push(key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT, 1));  // a system repeat is reported too
  push(key(SDL_KEYUP, SDLK_a, KMOD_NONE));
  push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 20));
  push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20));
  push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_X1, 11, 21));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 30;
  motion.motion.y = 40;
  push(motion);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 1.5f;
  push(wheel);
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  push(wheel);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "hé");
  push(text);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 5;
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.5f;
  finger.tfinger.dx = 0.125f;
  push(finger);
  finger.type = SDL_FINGERMOTION;
  push(finger);
  finger.type = SDL_FINGERUP;
  push(finger);
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  push(windowEvent(SDL_WINDOWEVENT_RESTORED));
  push(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480));
  runner.frame();
  runner.frame();  // what comes after a mouse release waits for the next frame

  EXPECT_EQ(app.journal,
            "down(97,1) render down(97,1) up(97,0) press(10,20,0) press(10,20,1) press(10,20,2) release(11,21,3) "
            "render move(30,40) wheel(0,1.5,0) wheel(-0,-1.5,0) text(hé) touch(5,0.25,0.5,0.125,0) drag(5,0.25,0.5) "
            "lift(5) blur focus activate resize(640,480) render ");
}

TEST_F(SdlRunnerTest, TheApplicationMayKeepAReleaseFromLaterListeners) {
  SdlRunner runner(app, attributes);
  int later = 0;
  runner.window().mouseUpNotification().add(&later, [&](double, double, std::int32_t) { ++later; });
  push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1));
  runner.frame();
  EXPECT_EQ(later, 1);

  app.cancelReleases = true;
  push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1));
  runner.frame();
  EXPECT_EQ(later, 1);
  EXPECT_NE(app.journal.find("release(1,1,0) "), std::string::npos);
}

// Each frame reads the buttons as state, with the pointer where it is then.
TEST_F(SdlRunnerTest, EveryFrameSeesAPressHeldAndAMouseReleaseWhereItHappened) {
  SdlRunner runner(app, attributes);
  runner.frame();
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 30;
  motion.motion.y = 40;
  auto frames = [&](int n) {
    app.journal.clear();
    for (int i = 0; i < n; ++i) runner.frame();
    return app.journal;
  };

  // A tap: the press and its release between two frames. The release waits
  // a frame, and what came after it waits behind it.
  push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6));
  push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 6));
  push(key(SDL_KEYDOWN, SDLK_a, KMOD_NONE));
  EXPECT_EQ(frames(3), "press(5,6,0) render release(5,6,0) render down(97,0) render ");

  // A release of a button held for frames is taken at once, but the pointer
  // moving off afterwards waits for the next frame.
  push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1));
  runner.frame();
  push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 1));
  push(motion);
  EXPECT_EQ(frames(2), "release(1,1,2) render move(30,40) render ");

  // A key tapped the same way waits too; a repeat is no new press, and a key
  // release holds nothing back.
  push(key(SDL_KEYDOWN, SDLK_b, KMOD_NONE));
  push(key(SDL_KEYUP, SDLK_b, KMOD_NONE));
  push(key(SDL_KEYDOWN, SDLK_a, KMOD_NONE, 1));
  push(key(SDL_KEYUP, SDLK_a, KMOD_NONE));
  push(motion);
  EXPECT_EQ(frames(2), "down(98,0) render up(98,0) down(97,0) up(97,0) move(30,40) render ");
}

// SDL stamps an event when it takes it from the system; a press held back
// behind a tap's release is reported a frame later, as of when it came.
TEST_F(SdlRunnerTest, AKeyIsReportedAsOfWhenItCameNotWhenAFrameGetsToIt) {
  SdlRunner runner(app, attributes);
  runner.frame();
  const Uint32 came = SDL_GetTicks() - 1000;
  SDL_Event events[] = {key(SDL_KEYDOWN, SDLK_a, KMOD_NONE), key(SDL_KEYUP, SDLK_a, KMOD_NONE),
                        key(SDL_KEYDOWN, SDLK_a, KMOD_NONE)};
  events[0].key.timestamp = came;
  events[1].key.timestamp = came + 100;
  events[2].key.timestamp = came + 250;
  // Added as they are, stamps and all (a push would stamp them anew).
  ASSERT_EQ(SDL_PeepEvents(events, 3, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 3) << SDL_GetError();
  runner.frame();
  runner.frame();
  ASSERT_EQ(app.pressTimes.size(), 2u);
  // The platform clock and SDL's each count whole milliseconds.
  EXPECT_NEAR(app.pressTimes[1] - app.pressTimes[0], 250, 2);
  EXPECT_LE(app.pressTimes[1], Clock::milliseconds() - 748) << "the second press came 750 ms ago";
  EXPECT_NEAR(app.inputTime(), Clock::milliseconds(), 1) << "outside a report: the present";
}

TEST_F(SdlRunnerTest, QuittingEndsTheLoopAndTellsTheExitListenersOnceWhileTheWindowExists) {
  SdlRunner runner(app, attributes);
  std::vector<int> codes;
  bool windowPresent = false;
  app.onExit.add(&codes, [&](int code) {
    codes.push_back(code);
    windowPresent = app.window() != nullptr && SDL_GetWindowFromID(SDL_GetWindowID(runner.window().sdlWindow()));
  });
  EXPECT_TRUE(runner.frame());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  app.journal.clear();
  EXPECT_FALSE(runner.frame());
  EXPECT_EQ(app.journal, "");  // no render after the quit
  EXPECT_EQ(runner.finish(), 0);
  EXPECT_EQ(runner.finish(), 0);
  EXPECT_EQ(codes, std::vector<int>{0});
  EXPECT_TRUE(windowPresent);
}

// The saves the exit listeners make go to the background writer; the
// program is over only once they have landed.
TEST_F(SdlRunnerTest, TheWayOutWaitsForTheWritesTheExitListenersQueued) {
  std::string folder = (std::filesystem::temp_directory_path() / "stonewick-exit-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(folder.data()));
  const std::string file = folder + "/saved-at-exit";
  SdlRunner runner(app, attributes);
  app.onExit.add(&runner, [&](int) { FileSystem::writeAtomicInBackground(file, "the last save"); });
  SlowDisk disk;
  EXPECT_EQ(runner.finish(), 0);
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "the last save");
  std::filesystem::remove_all(folder);
}

TEST_F(SdlRunnerTest, TerminationIsAnOrdinaryQuit) {
  SdlRunner runner(app, attributes);
  EXPECT_TRUE(runner.frame());
  std::raise(SIGTERM);  // SDL turns it into a quit event
  EXPECT_FALSE(runner.frame());
}

TEST_F(SdlRunnerTest, ClosingTheWindowFromCodeEndsTheRunWithCodeZero) {
  class ClosingApplication : public RecordingApplication {
   public:
    void render(RenderContext& context) override {
      RecordingApplication::render(context);
      if (++frames == 3) window()->close();
    }
    int frames = 0;
  } closing;
  attributes.frameRate = 500;
  SdlRunner runner(closing, attributes);
  int exitCode = -7;
  closing.onExit.add(&exitCode, [&](int code) { exitCode = code; });
  EXPECT_EQ(runner.run(), 0);
  EXPECT_EQ(closing.frames, 3);
  EXPECT_EQ(exitCode, 0);
}

TEST_F(SdlRunnerTest, TheWindowClampsResizesAndKeepsItsSwitches) {
  SdlRunner runner(app, attributes);
  SdlWindow& window = runner.window();
  window.resize(0, -5);
  EXPECT_EQ(window.width(), 1);
  EXPECT_EQ(window.height(), 1);
  window.resize(900, 360);
  EXPECT_EQ(window.width(), 900);
  EXPECT_EQ(window.height(), 360);
  window.setFrameRate(144);
  EXPECT_EQ(window.frameRate(), 144);
  EXPECT_FALSE(window.textInputEnabled());
  window.setTextInputEnabled(true);
  EXPECT_TRUE(window.textInputEnabled());
  window.setCursor(Cursor::Pointer);
  window.setCursor(Cursor::Default);
  EXPECT_TRUE(window.cursorShown());
  window.setCursor(Cursor::None);
  EXPECT_FALSE(window.cursorShown());
  window.setCursor(Cursor::None);
  EXPECT_FALSE(window.cursorShown());
  window.setCursor(Cursor::Text);
  EXPECT_TRUE(window.cursorShown()) << "any other cursor shows the pointer again";
  window.setCursor(Cursor::None);
  window.setCursor(Cursor::Default);
  EXPECT_TRUE(window.cursorShown());

  orvane::LogCapture log;
  window.alert("Something to say", "");  // never a real box under tests
  EXPECT_TRUE(log.contains("Something to say"));
  // Told as it is, as an error's box tells its line, not as a log line
  // without a place ("?? …").
  EXPECT_EQ(log.text(), "Something to say\n");
  log.clear();
  window.alert("Something to say", "Notice");
  EXPECT_EQ(log.text(), "Notice: Something to say\n");
}

}  // namespace
