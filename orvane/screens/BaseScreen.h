#pragma once

#include <memory>

namespace orvane {
class Scene;
}

namespace orvane::screens {

// A screen the application runs between its own set-up and the game's first
// frame. The engine asks it to request its assets, waits until every image
// asked for has come in, initialises it and then runs it once a frame,
// showing its scene, until `run` reports that it has finished.
class BaseScreen {
 public:
  BaseScreen() = default;
  virtual ~BaseScreen() = default;
  BaseScreen(const BaseScreen&) = delete;
  BaseScreen& operator=(const BaseScreen&) = delete;

  virtual void loadAssets();
  // The engine ignores the answer.
  virtual bool initialize();
  // One frame; true once the screen has finished (at once, for a bare one).
  virtual bool run();

  // Made by the screen in `initialize`; none before.
  std::shared_ptr<Scene> scene;
};

}  // namespace orvane::screens
