/*
 * Plays the start-up logo animation on its own 2D scene. loadAssets fetches the sheet and the
 * sound. initialize builds one quad pool with a hidden quad per grid cell plus three strip quads,
 * and indexes the sheet's key colours and swatches. run, once a frame, turns elapsed wall time
 * into a tick at 30 per second and rewrites the quads' clips from it. While the engine is paused,
 * run keeps moving the start time and stops the sound. The sound starts only after the first user
 * interaction, and run returns true at kEndTick after resetting the start time and the sound flag.
 */
#include "orvane/screens/SplashScreen.h"

#include <algorithm>
#include <cmath>

#include "orvane/AssetManager.h"
#include "orvane/Color.h"
#include "orvane/Image.h"
#include "orvane/Log.h"
#include "orvane/Orvane.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Scene.h"
#include "orvane/Sound.h"
#include "orvane/platform/Clock.h"

namespace orvane::screens {
namespace {

double now() {
  std::int32_t ms = platform::Clock::milliseconds();
  // Converts milliseconds to seconds; readings under 1 ms, including negative ones, become 0.
  return ms < 1 ? 0 : ms / 1000.0;
}

// Clamps a fractional key to a whole palette index from 0 to 13; for example 13.7 gives 13 and
// −2.4 gives 0.
std::int32_t swatch(double x) { return static_cast<std::int32_t>(std::clamp(std::floor(x), 0.0, 13.0)); }

struct Strip {
  double shownFrom, shownUntil;
  double inStart, inLength, outStart, outLength;
  double clipX, clipWidth;
};

// Each strip shows while shownFrom < tick < shownUntil and fades by the in/out ticks; clipX and
// clipWidth locate its frames on the sheet. Strip 0, for example, is fully in at tick 20 and
// hidden from tick 114.
constexpr Strip kStrips[3] = {
    {10, 114, 10, 10, 103, 15, 70, 54},
    {20, 116, 20, 10, 105, 15, 124, 62},
    {30, 118, 30, 10, 107, 15, 186, 50},
};

}  // namespace

SplashScreen::SplashScreen() = default;

double SplashScreen::splashFadeInOut(double t, double inStart, double inLength, double outStart, double outLength) {
  if (t < inStart) return 0;
  // Example: with inStart 10 and inLength 10, t = 15 gives 0.5; with outStart 103 and outLength
  // 15, t = 110 gives 8/15.
  if (t < inStart + inLength) return (t - inStart) / inLength;
  if (t < outStart) return 1;
  if (t < outStart + outLength) return (outStart + outLength - t) / outLength;
  return 0;
}

void SplashScreen::loadAssets() {
  splashImage = AssetManager::loadImage(kImagePath);
  splashSound = AssetManager::loadSound(kSoundPath);
}

bool SplashScreen::initialize() {
  // Requires the engine scene to exist already, since the splash scene copies its size.
  Scene& engineScene = *Orvane::instance()->scene;
  std::int32_t width = engineScene.get_width(), height = engineScene.get_height();
  scene = std::make_shared<Scene>(width, height);
  scene->setup2D(width, height, Color(0xFF000000u));

  splashQuadPool = std::make_shared<QuadPoolEntity>(splashImage);
  // The 280 by 72 grid, enlarged by a whole factor that follows the engine
  // scene's width, centred across and with its row 30 at mid-height.
  double s = std::floor(std::max(width / 320.0, 1.0));
  // Worked example: a 1280-wide scene gives s = 4, so the 280-wide grid spans 1120 pixels centred
  // at x 640. Any width under 640 keeps s at 1.
  splashQuadPool->transform.translate(-140, -30, 0).scale(s, s).translate(width / 2.0, height / 2.0);

  // Every quad starts with a zero-size clip, so nothing shows before run fills them in. The first
  // kColumns * kRows slots are the cells, and updateCells rewrites each of them, position
  // included.
  PoolQuad hidden;
  hidden.clipSize = Point(0, 0);
  for (std::int32_t i = 0; i < kColumns; ++i) {
    for (std::int32_t j = 0; j < kRows; ++j) {
      hidden.position = Vector3(4 * i, 4 * j, 0);
      splashQuadPool->addQuad(hidden);
    }
  }
  // Three more slots, starting at kFirstStrip, hold the lettering strips.
  for (double x : {58.0, 112.0, 174.0}) {
    hidden.position = Vector3(x, 2, 0);
    splashQuadPool->addQuad(hidden);
  }

  splashArray.resize(42);
  for (std::int32_t k = 0; k < 14; ++k) {
    // Row 0 of the sheet holds key colour k at x = 4k. Mapping the colour back to k lets keyAt
    // turn a layer pixel into a palette index; if two keys share a colour, the later k wins.
    splashLookup[static_cast<std::int32_t>(splashImage->getPixel(4 * k, 0))] = k;
    splashArray[static_cast<std::size_t>(k)] = Point(4 * k, 1);
    splashArray[static_cast<std::size_t>(k + 14)] = Point(4 * k, 5);
    splashArray[static_cast<std::size_t>(k + 28)] = Point(4 * k, 9);
  }
  // The clock starts here, so time spent before initialize does not advance the animation.
  splashStartTime = now();
  return true;
}

bool SplashScreen::run() {
  Orvane& app = *Orvane::instance();
  double time = now();
  if (app.enginePaused) {
    if (!splashSoundPlayed) {
      // The animation waits at its beginning.
      splashStartTime = time;
    } else {
      splashSound->stop();
      splashStartTime = time - tick / 30;
    }
    wasPaused = true;
    return false;
  }
  if (wasPaused) {
    wasPaused = false;
    // Restarts the sound that was stopped while paused, but only if it had already begun.
    if (splashSoundPlayed) splashSound->play(0.6, 0, time - splashStartTime);
  }

  // Example: 2 seconds after the start gives tick 60 + 14 = 74.
  tick = (time - splashStartTime) * 30 + kStartTick;
  // a ramps from 0 to 38 over ticks 40 to 78, and b grows from tick 106. So the wave phase a + b
  // advances, holds still from tick 78 to 106, then advances again.
  double a = std::min(std::max(tick - 40, 0.0), 38.0);
  double b = std::max(tick - 106, 0.0);

  // The sound starts at most once per run-through, because splashSoundPlayed is cleared only at
  // the end.
  if (tick >= 0 && !splashSoundPlayed && app.firstInteraction) {
    splashSoundPlayed = true;
    splashSound->play(0.6, 0, time - splashStartTime);
  }
  // Before tick 40 the cells keep their zero-size clips, so only the strips can show.
  if (tick >= 40) updateCells(a + b);
  updateStrips();
  if (Log::framesReported()) {
    // The strips alone at first, the logo's cells from tick 40 on.
    const char* phase = tick >= 40 ? "the logo" : "the strips";
    // Logs each phase once, when it changes; the comparison is by string value.
    if (reportedPhase != phase) {
      reportedPhase = phase;
      ORVANE_LOG(std::string("Start-up screen: ") + phase + " drawn");
    }
  }

  // The frame that reaches kEndTick is not drawn. The reset start time and sound flag let the
  // screen run again from the start.
  if (tick < kEndTick) {
    scene->draw(splashQuadPool);
    return false;
  }
  splashSoundPlayed = false;
  splashStartTime = time;
  return true;
}

std::int32_t SplashScreen::keyAt(double x, double y) const {
  // Any colour that is not one of the 14 keys maps to index 0.
  auto it = splashLookup.find(static_cast<std::int32_t>(splashImage->getPixel(x, y)));
  return it == splashLookup.end() ? 0 : it->second;
}

void SplashScreen::updateCells(double c) {
  PoolQuad cell;
  cell.clipSize = splashPixel;
  for (std::int32_t i = 0; i < kColumns; ++i) {
    for (std::int32_t j = 0; j < kRows; ++j) {
      double keyA = keyAt(i, j + 13);
      double keyB = keyAt(i, j + 31);
      // v depends only on i + j, so every cell on one diagonal shares a value, and the band where
      // v ≤ −0.7 sweeps across the grid as c grows.
      double v = std::sin((j + 5) / 200.0 + i / 200.0 - c / 20);
      std::int32_t n;
      if (v > -0.7) {
        // Outside the wave: layer B's shades.
        n = 28 + swatch(keyB + std::max(15 * v + 13, 0.0));
      } else if ((tick > 60 && i < 35 && std::fabs(i + 2.0 * (j + 5) - 4 * (tick - 60) - 8) < 4) ||
                 (tick > 75 && i >= 35 && std::fabs(i + 2.0 * (j + 5) - 4 * (tick - 75) - 30) < 4)) {
        // The highlight sweeping over the logo.
        n = 14 + swatch(keyA + std::max(20 * v + 20, 0.0));
      } else {
        // The logo, with a flicker that grows away from tick 90.
        double w = std::sin(100 * std::sin(0.24 * j) + std::floor(tick / 2) + 1000 * std::sin(i / 2.0));
        // e grows with the square of the distance from tick 90. At tick 100 it is 0.1 × (3w +
        // 0.5), which lies between −0.25 and 0.35 because w is a sine.
        double e = 0.001 * (tick - 90) * (tick - 90) * (3 * w + 0.5);
        n = swatch(keyA + e);
      }
      cell.position = Vector3(4 * i, 4 * j, 0);
      // The three branches give n in 0–13, 14–27 or 28–41, so the index always falls within
      // splashArray's 42 entries.
      cell.clipPosition = splashArray[static_cast<std::size_t>(n)];
      splashQuadPool->updateQuad(j * kColumns + i, cell);
    }
  }
}

void SplashScreen::updateStrips() {
  for (std::int32_t k = 0; k < 3; ++k) {
    const Strip& strip = kStrips[k];
    PoolQuad quad;
    if (tick > strip.shownFrom && tick < strip.shownUntil) {
      double fade = splashFadeInOut(tick, strip.inStart, strip.inLength, strip.outStart, strip.outLength);
      // A fade of 1 gives frame 0 (fully shown), 0.5 gives frame 2, and anything below 0.25 gives
      // frame 4. The clip's y is 10 rows per frame.
      double frame = 4 - std::floor(4 * fade);
      quad.clipPosition = Point(strip.clipX, 10 * frame);
      quad.clipSize = Point(strip.clipWidth, 10);
    } else {
      quad.clipPosition = Point(0, 0);
      quad.clipSize = Point(0, 0);
    }
    // Strip quads sit after the cells, at kFirstStrip + k.
    splashQuadPool->updateQuad(kFirstStrip + k, quad);
  }
}

}  // namespace orvane::screens
