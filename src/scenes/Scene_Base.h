#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orvane/Matrix4.h"
#include "orvane/Point.h"
#include "orvane/Rectangle.h"
#include "orvane/Vector3.h"

namespace orvane {
class BitmapFontEntity;
class QuadPoolEntity;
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
// The drawing operations add one quad to a pool the caller owns and draws,
// or queue one line of cached text into a scene. Each static operation has
// an instance twin of the same name without "_static" that forwards to it.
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

  // One textured quad: `clip` of the pool's texture, scaled by a and d, its
  // top-left corner at (tx, ty). A redMultiplier of exactly -1 leaves it
  // untinted; any other value tints it and the offsets (0..255, alpha 0..1)
  // apply. b and c are accepted and ignored.
  static void draw_static(orvane::QuadPoolEntity& pool, const orvane::Rectangle& clip, double a = 1, double b = 0,
                          double c = 0, double d = 1, double tx = 0, double ty = 0, double redMultiplier = -1,
                          double greenMultiplier = 1, double blueMultiplier = 1, double alphaMultiplier = 1,
                          double redOffset = 0, double greenOffset = 0, double blueOffset = 0,
                          double alphaOffset = 0);
  // One solid quad over rect; color is 0xAARRGGBB.
  static void fillRect_static(orvane::QuadPoolEntity& pool, const orvane::Rectangle& rect, std::uint32_t color);
  // The part sourceRect of the image whose texture region starts at source's
  // x and y, its top-left corner at destPoint.
  static void copyPixels_static(orvane::QuadPoolEntity& pool, const orvane::Rectangle& source,
                                const orvane::Rectangle& sourceRect, const orvane::Point& destPoint,
                                double scale = 1);

  void draw(orvane::QuadPoolEntity& pool, const orvane::Rectangle& clip, double a = 1, double b = 0, double c = 0,
            double d = 1, double tx = 0, double ty = 0, double redMultiplier = -1, double greenMultiplier = 1,
            double blueMultiplier = 1, double alphaMultiplier = 1, double redOffset = 0, double greenOffset = 0,
            double blueOffset = 0, double alphaOffset = 0) {
    draw_static(pool, clip, a, b, c, d, tx, ty, redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier,
                redOffset, greenOffset, blueOffset, alphaOffset);
  }
  void fillRect(orvane::QuadPoolEntity& pool, const orvane::Rectangle& rect, std::uint32_t color) {
    fillRect_static(pool, rect, color);
  }
  void copyPixels(orvane::QuadPoolEntity& pool, const orvane::Rectangle& source, const orvane::Rectangle& sourceRect,
                  const orvane::Point& destPoint, double scale = 1) {
    copyPixels_static(pool, source, sourceRect, destPoint, scale);
  }

  // One line of cached text queued into `scene`; returns the text entity
  // (not the shadow). Colours are 0xRRGGBB; align 0 left, 1 centred in the
  // box, 2 right-aligned to its right edge.
  static std::shared_ptr<orvane::BitmapFontEntity> drawString_static(
      const std::string& text, double x, double y, double size, orvane::Scene& scene, double scale = 1,
      std::uint32_t color = 0, double xShift = 0, std::optional<std::uint32_t> shadowColor = std::nullopt,
      int align = 0, double boxWidth = 600, bool flag = true, const std::string& keySuffix = "",
      std::int32_t layer = 37);

  std::shared_ptr<orvane::BitmapFontEntity> drawString(
      const std::string& text, double x, double y, double size, orvane::Scene& target, double scale = 1,
      std::uint32_t color = 0, double xShift = 0, std::optional<std::uint32_t> shadowColor = std::nullopt,
      int align = 0, double boxWidth = 600, bool flag = true, const std::string& keySuffix = "",
      std::int32_t layer = 37) {
    return drawString_static(text, x, y, size, target, scale, color, xShift, shadowColor, align, boxWidth, flag,
                             keySuffix, layer);
  }

  // Scratch objects shared by all drawing code, so that no quad allocates.
  // Callers fill tempDrawRectangles, tempDrawArray and tempMatrix with their
  // own values; tempDrawPoints and tempDrawVector3 are overwritten by every
  // drawing operation.
  static inline std::array<orvane::Rectangle, 2> tempDrawRectangles{};
  static inline std::array<orvane::Point, 3> tempDrawPoints{};
  static inline orvane::Vector3 tempDrawVector3{};
  static inline std::vector<double> tempDrawArray{};
  static inline orvane::Matrix4 tempMatrix{};

  std::shared_ptr<orvane::Scene> scene;
  std::string sceneName;
  ChildMap childScenes;
  ChildMap activeChildScenes;
};

}  // namespace scenes
