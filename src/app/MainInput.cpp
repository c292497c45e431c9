// The game root's global keys, the mouse-up hook and the way a maximized
// window becomes fullscreen.
#include "app/Main.h"
#include "orvane/platform/Window.h"
#include "scenes/Scene_Game.h"
#include "world/World.h"

namespace {

constexpr std::int32_t kTab = 9;
constexpr std::int32_t kEscape = 27;
constexpr std::int32_t kDigit0 = 48;
constexpr std::int32_t kDigit1 = 49;
constexpr std::int32_t kDigit9 = 57;
constexpr std::int32_t kE = 101;
constexpr std::int32_t kW = 119;
constexpr std::int32_t kF1 = 0x4000003A;
constexpr std::int32_t kF2 = 0x4000003B;
constexpr std::int32_t kF3 = 0x4000003C;
constexpr std::int32_t kLeftShift = 0x400000E1;

}  // namespace

void Main::keyPreventDefault() { keyEventCancelled = true; }

void Main::onKeyDown(std::int32_t keyCode, std::int32_t modifier) {
  // Cleared first, so a mark from an earlier key does not carry over to this one.
  keyEventCancelled = false;
  // The base call runs first, so keyDown below already counts this press.
  Orvane::onKeyDown(keyCode, modifier);
  if (keyCode == kTab) {
    keyPreventDefault();
  } else if (keyCode == kEscape && keyDown(kEscape) == 1) {
    bool gameRunning = gameScene && currentScene == gameScene && !gameScene->isPaused();
    if (!gameRunning && fullscreenCache) {
      // Out of the fullscreen the maximize button led into; no scene sees
      // this press.
      if (orvane::platform::Window* w = window()) {
        // Escape is still down here, so any resize these calls cause is ignored by
        // onWindowMaximized and does not go back into fullscreen; the release below comes only
        // afterwards.
        w->setMaximized(false);
        w->setFullscreen(false);
        // Read back from the window, so a window that stayed fullscreen keeps the cache true.
        fullscreenCache = w->fullscreen();
      } else {
        fullscreenCache = false;
      }
      Orvane::onKeyUp(kEscape, modifier);
      return;
    }
  }
  // Game keys reach the game scene whenever it is current, including while it is paused.
  if (!gameScene || currentScene != gameScene) return;
  handleGameKey(keyCode);
}

void Main::handleGameKey(std::int32_t keyCode) {
  World* world = gameScene->world.get();
  if (keyCode == kDigit0) {
    // Digit 0 picks the tenth slot (index 9); digits 1 to 9 pick indexes 0 to 8, so '3' (51) gives
    // 51 - 49 = 2.
    if (world) world->selectedInventoryItem = 9;
  } else if (keyCode >= kDigit1 && keyCode <= kDigit9) {
    if (world) world->selectedInventoryItem = keyCode - kDigit1;
  } else if (keyCode == kE) {
    gameScene->showInventory(std::nullopt, "main");
  } else if (keyCode == kW) {
    // A double press of W in creative cycles the player's collision mode: any mode other than
    // "walking" (a missing one too) becomes "walking", and "walking" becomes "flying", or "noclip"
    // while left shift is held.
    if (keyDownDouble(kW) == 1 && world && world->gameMode == "creative") {
      orvane::Value player = world->mobs.get("char");
      if (player.isMap()) {
        orvane::Value mode = player.get("collisionMode");
        if (!mode.isString() || mode.asString() != "walking") {
          player.set("collisionMode", "walking");
        } else {
          player.set("collisionMode", keyDown(kLeftShift) != 0 ? "noclip" : "flying");
        }
      }
    }
  } else if (keyCode == kF1) {
    gameScene->cinematic = !gameScene->cinematic;
    keyPreventDefault();
  } else if (keyCode == kF2) {
    renderScreenshot();
    keyPreventDefault();
  } else if (keyCode == kF3) {
    gameScene->debugMenu = !gameScene->debugMenu;
    keyPreventDefault();
  }
}

void Main::onMouseUp(double x, double y, std::int32_t button) {
  if (button == 0) {
    lastMouseDownDuration = mouseDown() - 1;
    if (runOnMouseUpEvent) {
      // Copied before the call, so a callback that reassigns runOnMouseUpEvent does not destroy
      // the function it is running; a hook the callback sets is cleared as well.
      std::function<void()> callback = runOnMouseUpEvent;
      callback();
      runOnMouseUpEvent = nullptr;
    }
  }
  waitingForMouseUp = false;
  Orvane::onMouseUp(x, y, button);
}

void Main::onWindowResize(int width, int height) {
  Orvane::onWindowResize(width, height);
  // The flag is set only at the end of initialize, so resizes before then never switch to
  // fullscreen.
  if (maximizeListener_) onWindowMaximized();
}

void Main::onWindowMaximized() {
  orvane::platform::Window* w = window();
  // Does nothing while Escape is held, which keeps the Escape handler's own unmaximize from
  // turning fullscreen back on.
  if (!w || !w->maximized() || keyDown(kEscape) != 0) return;
  w->setMaximized(false);
  w->setFullscreen(true);
  fullscreenCache = true;
}
