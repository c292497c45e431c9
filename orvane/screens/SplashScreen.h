#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvane/Point.h"
#include "orvane/screens/BaseScreen.h"

namespace orvane {
class Image;
class QuadPoolEntity;
class Sound;
}  // namespace orvane

namespace orvane::screens {

// The studio logo shown at start-up: a grid of 70 by 18 cells, 4 sheet
// pixels each, that a diagonal wave reveals and later dissolves, three strips
// of lettering fading in and out above it, and a sound. About four seconds.
//
// The logo sheet (236 by 50) holds, in row 0, the 14 key colours at x = 4k;
// below each key three 4 by 4 shades of it (at y 1, 5 and 9); two pictures of
// 70 by 18 key-coloured pixels (layer A at y 13, layer B at y 31); and, from
// x 70, the three strips (54, 62 and 50 pixels wide) in five fade frames of
// 10 rows each, the fully shown frame first.
class SplashScreen : public BaseScreen {
 public:
  static constexpr const char* kImagePath = "assets/images/quenbrook.png";
  static constexpr const char* kSoundPath = "assets/sfx/quenbrook-splash.ogg";
  static constexpr std::int32_t kColumns = 70;
  static constexpr std::int32_t kRows = 18;
  // Slots of the three strips, after the cells.
  static constexpr std::int32_t kFirstStrip = kColumns * kRows;
  // The animation's clock, in thirtieths of a second, starts here and ends
  // at `kEndTick`.
  static constexpr double kStartTick = 14;
  static constexpr double kEndTick = 135;

  SplashScreen();

  void loadAssets() override;
  bool initialize() override;
  bool run() override;

  // 0 before `inStart`, rising to 1 over `inLength`, 1 until `outStart`,
  // falling to 0 over `outLength`, then 0.
  static double splashFadeInOut(double t, double inStart, double inLength, double outStart, double outLength);

  std::shared_ptr<Image> splashImage;
  std::shared_ptr<Sound> splashSound;
  bool splashSoundPlayed = false;
  std::shared_ptr<QuadPoolEntity> splashQuadPool;
  // Colour (0xRRGGBB) of a key pixel to its palette index 0 to 13.
  std::map<std::int32_t, std::int32_t> splashLookup;
  // Sheet positions of the swatches: index k, k + 14 and k + 28 are the
  // three shades of colour k.
  std::vector<Point> splashArray;
  double splashStartTime = 0;
  Point splashPixel{4, 4};
  double tick = 0;
  bool wasPaused = false;
  // The last phase told in the log ("" before the first frame).
  std::string reportedPhase;

 private:
  void updateCells(double c);
  void updateStrips();
  std::int32_t keyAt(double x, double y) const;
};

}  // namespace orvane::screens
