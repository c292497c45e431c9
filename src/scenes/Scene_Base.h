#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvane {
class BitmapFontEntity;
class Scene;
}  // namespace orvane

namespace scenes {

// The base of every game scene: a name, the engine render target it draws
// into, child scenes, and the four phases that run on the scene and on its
// active children.
//
// Construction runs `init`, which a subclass overrides: make scenes with
// `create`, which constructs first and then initialises, so that the
// subclass's own `init` runs.
//
// This is the part the start-up needs; the quad drawing operations join it
// with the menus.
class Scene_Base {
 public:
  using ChildMap = std::vector<std::pair<std::string, std::shared_ptr<Scene_Base>>>;

  Scene_Base(std::string sceneName, std::shared_ptr<orvane::Scene> scene);
  virtual ~Scene_Base() = default;
  Scene_Base(const Scene_Base&) = delete;
  Scene_Base& operator=(const Scene_Base&) = delete;

  template <class T, class... Args>
  static std::shared_ptr<T> create(Args&&... args) {
    auto made = std::make_shared<T>(std::forward<Args>(args)...);
    made->init();
    return made;
  }

  virtual void init();
  virtual void logic();
  virtual void render();
  virtual void resize();
  void destroy();
  // A child with the same name replaces the earlier one in both maps.
  void addChildScene(std::shared_ptr<Scene_Base> child);

  // One line of cached text queued into `scene`; returns the text entity
  // (not the shadow). Colours are 0xRRGGBB; align 0 left, 1 centred in the
  // box, 2 right-aligned to its right edge.
  static std::shared_ptr<orvane::BitmapFontEntity> drawString_static(
      const std::string& text, double x, double y, double size, orvane::Scene& scene, double scale = 1,
      std::uint32_t color = 0, double xShift = 0, std::optional<std::uint32_t> shadowColor = std::nullopt,
      int align = 0, double boxWidth = 600, bool flag = true, const std::string& keySuffix = "",
      std::int32_t layer = 37);

  std::shared_ptr<orvane::Scene> scene;
  std::string sceneName;
  ChildMap childScenes;
  ChildMap activeChildScenes;
};

}  // namespace scenes
