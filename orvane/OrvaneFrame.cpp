// The frame side of the application object: the start-up state machine that
// `render` runs (GL, asset loading, the game's set-up, the start-up screen)
// and, once it is through, the game frame itself.
#include <array>
#include <cmath>
#include <string>

#include "orvane/AssetManager.h"
#include "orvane/Audio.h"
#include "orvane/Image.h"
#include "orvane/Log.h"
#include "orvane/Orvane.h"
#include "orvane/Renderer.h"
#include "orvane/Scene.h"
#include "orvane/platform/Clock.h"
#include "orvane/platform/Window.h"
#include "orvane/screens/BaseScreen.h"

namespace orvane {
namespace {

constexpr const char* kNoGLMessage = "Your device does not have OpenGL enabled. This game requires OpenGL to run.";

// The platform clock in seconds; 0 while it reads below one millisecond.
double now() {
  std::int32_t ms = platform::Clock::milliseconds();
  return ms < 1 ? 0 : ms / 1000.0;
}

// Every image asked for so far has come in (a failed one counts as in).
bool imagesSettled() { return AssetManager::numImagesLoaded == AssetManager::numImages; }

// Draws `source` into the window: its colour texture becomes the frame shown.
void composite(Orvane& app, Scene& source) {
  app.sceneImage->fromGLTexture(source.get_width(), source.get_height(), source.get_glTexture());
  app.internalScene->draw2DFlipped(app.sceneImage);
  app.internalScene->render();
}

// Registered after the first-interaction listener, so that one stays first.
void addInputLog(Orvane& app) {
  if (!Log::switchedOn("STONEWICK_LOG_INPUT")) return;
  auto key = [&app](std::string what) {
    return [&app, what](const EventPayload& p) {
      std::int32_t code = p[0].toInt();
      ORVANE_LOG("Input: key " + what + " " + std::to_string(code) + " at tick " + std::to_string(app.tick) +
                 ", held " + std::to_string(app.keyDown(code)));
    };
  };
  auto mouse = [](std::string what, const std::array<std::int32_t, 3>& since) {
    return [what, &since](const EventPayload& p) {
      std::int32_t button = p[2].toInt();
      std::string recorded = button >= 0 && button <= 2 ? std::to_string(since[static_cast<std::size_t>(button)]) : "-";
      ORVANE_LOG("Input: mouse " + what + " at " + std::to_string(p[0].toInt()) + "," + std::to_string(p[1].toInt()) +
                 " button " + std::to_string(button) + ", recorded at tick " + recorded);
    };
  };
  // When a press came (the clock the double press is measured on), apart
  // from the line above, whose form scripts read.
  auto pressed = [&app](const EventPayload& p) {
    std::int32_t code = p[0].toInt();
    ORVANE_LOG("Input: key " + std::to_string(code) + " pressed at " + std::to_string(app.pressTime[code]) +
               " ms, double " + std::to_string(app.keyDownDouble(code)));
  };
  static const char owner = 0;
  app.addEventListener(Event::KEY_DOWN, {&owner, 0}, key("down"));
  app.addEventListener(Event::KEY_DOWN, {&owner, 4}, pressed);
  app.addEventListener(Event::KEY_UP, {&owner, 1}, key("up"));
  app.addEventListener(Event::MOUSE_DOWN, {&owner, 2}, mouse("down", app.mouseButtonsDown));
  app.addEventListener(Event::MOUSE_UP, {&owner, 3}, mouse("up", app.mouseButtonsUp));
}

void firstFrame(Orvane& app, const platform::RenderContext& context) {
  // One OpenGL ES 2.0 context is all the platform offers: there are no
  // further views to try.
  Orvane::gl = context.gl;
  if (!Orvane::gl) {
    app.fatalError(kNoGLMessage);
    return;
  }
  app.calculatedFPS = app.get_fps();
  app.currentFPS = app.get_fps();
  app.lastFrameTime = now();
  platform::Window* window = app.window();
  app.scene->setDimensions(window ? window->width() : 0, window ? window->height() : 0, true);
  Renderer::activate(*app.scene);
  app.orvaneFrame = app.preloadComplete ? "loadAssets" : "preload";
  app.addFirstInteractionCallbacks();
  addInputLog(app);
}

void initializeState(Orvane& app) {
  Renderer::globalInitialize();
  app.initialize();
  if (app.splash) {
    app.currentScreen = app.splash;
    app.orvaneFrame = "screenLoadAssets";
  } else {
    app.hadPreRun = true;
    app.orvaneFrame = "run";
  }
}

void screenRun(Orvane& app) {
  screens::BaseScreen& screen = *app.currentScreen;
  // A screen that never made a scene (the bare base screen) has nothing to
  // show; it still runs.
  Scene* scene = screen.scene.get();
  app.internalScene->clear();
  if (scene) scene->clear();
  if (screen.run()) {
    app.hadPreRun = true;
    app.orvaneFrame = "run";
  }
  scene = screen.scene.get();
  if (!scene) return;
  scene->render();
  composite(app, *scene);
}

}  // namespace

void Orvane::render(platform::RenderContext& context) {
  renderContext = &context;
  const std::string before = orvaneFrame;
  if (orvaneFrame == "firstFrame") {
    firstFrame(*this, context);
  } else if (orvaneFrame == "initialize") {
    initializeState(*this);
  } else if (orvaneFrame == "loadAssets") {
    if (AssetManager::numImages == 0) loadAssets();
    if (imagesSettled()) orvaneFrame = "initialize";
  } else if (orvaneFrame == "preload") {
    if (preloadComplete) orvaneFrame = "loadAssets";
  } else if (orvaneFrame == "run") {
    doFrame();
  } else if (orvaneFrame == "screenInitialize") {
    if (imagesSettled()) {
      currentScreen->initialize();
      orvaneFrame = "screenRun";
    }
  } else if (orvaneFrame == "screenLoadAssets") {
    currentScreen->loadAssets();
    orvaneFrame = "screenInitialize";
  } else if (orvaneFrame == "screenRun") {
    screenRun(*this);
  } else if (orvaneFrame == "stall") {
    // Frames do nothing; the window stays open.
  } else {
    ORVANE_LOG("Frame '" + orvaneFrame + "' doesn't exist!");
  }
  if (Log::framesReported() && orvaneFrame != before) ORVANE_LOG("Frame state: " + orvaneFrame);
}

void Orvane::doFrame() {
  Renderer::resetCallCount();
  followLetterBox();
  if (!enginePaused) {
    internalScene->clear();
    scene->clear();
    loop();
    runEvents(Event::TICK, {Value(tick)});
    scene->render();
    composite(*this, *scene);
    tick += 1;
  }
  mouseWheelDelta = 0;
  // A cursor other than the default lasts one frame: game code asks again
  // in every frame that wants it.
  if (platform::Window* w = window()) w->setCursor(cursor);
  cursor = platform::Cursor::Default;
  double dt = now() - lastFrameTime;
  if (dt < 0.001) dt = 0.001;
  calculatedFPS += (1 / dt - calculatedFPS) / 10;
  lastFrameTime = now();
  if (tick % 5 == 0) currentFPS = std::floor(calculatedFPS * 10) / 10;
  mouseLast.x = mouse.x;
  mouseLast.y = mouse.y;
}

void Orvane::onPreloadComplete() { preloadComplete = true; }

bool Orvane::set_enginePaused(bool paused) {
  enginePaused = paused;
  Audio::updateVolumes();
  return paused;
}

void Orvane::adStartCallback() {
  if (Orvane* app = instance()) app->enginePaused = true;
  Audio::updateVolumes();
}

void Orvane::adEndCallback() {
  if (Orvane* app = instance()) app->enginePaused = false;
  Audio::updateVolumes();
}

void Orvane::fatalError(const std::string& message) {
  orvaneFrame = "stall";
  if (platform::Window* w = window()) {
    w->alert(message, "");
  } else {
    ORVANE_LOG(message);
  }
}

void Orvane::addFirstInteractionCallbacks() {
  ListenerKey key{this, static_cast<int>(Event::MOUSE_DOWN)};
  addEventListener(Event::MOUSE_DOWN, key, [this, key](const EventPayload&) {
    firstInteraction = true;
    removeEventListener(Event::MOUSE_DOWN, key);
  });
}

}  // namespace orvane
