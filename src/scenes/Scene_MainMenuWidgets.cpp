// The menu's buttons and hot spots, and the ground strip behind the title
// screen. A button both draws itself and acts on the pointer in one call per
// frame; the one button that holds the pointer is remembered between frames
// in mouseButtonStates.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/Main.h"
#include "app/SW2Helpers.h"
#include "app/Sounds.h"
#include "app/Textures.h"
#include "app/UI.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Random.h"
#include "scenes/Scene_MainMenu.h"

namespace scenes {
namespace {

// Where the pointer leaves a button in this frame.
enum class Pointer {
  OFF,         // not over it (or it is disabled)
  PRESSED,     // the left button is held after a press that began on it
  CLICKED,     // released over it after pressing it
  HOVERED,     // over it with the left button up
  DRAGGED_ON,  // over it with the left button held after a press elsewhere
};

// The pointer rules both buttons share: a button becomes hovered when the
// pointer rests on it with the mouse up, pressed when the mouse goes down
// while it is hovered, and clicked when the mouse comes up while it is
// pressed and the pointer is still on it. A press that starts off a button
// never clicks it.
Pointer runPointer(const std::string& key, bool over, bool clickable) {
  Main& main = *Main::Instance;
  const std::int32_t held = main.mouseDown();
  const std::int64_t tick = main.tick;
  Scene_MainMenu::MouseButtonState& holder = Scene_MainMenu::mouseButtonStates;
  if (!over) {
    if (held == 0 && holder.id == key) holder.id.clear();
    return Pointer::OFF;
  }
  if (held != 0 && holder.state != 0 && holder.id == key) {
    holder = {key, 2};
    return Pointer::PRESSED;
  }
  if (holder.state == 2 && holder.id == key) {
    if (clickable) {
      Sounds::playSound("btn_down", 1.0, 0);
      Scene_MainMenu::buttonSoundPause = tick + 1;
      holder = {key, 1};
    }
    return Pointer::CLICKED;
  }
  if (held == 0) {
    if (holder.id != key && Scene_MainMenu::buttonSoundPause != tick) Sounds::playSound("btn_over", 1.0, 0);
    holder = {key, 1};
    return Pointer::HOVERED;
  }
  return Pointer::DRAGGED_ON;
}

}  // namespace

Scene_MainMenu::MouseButtonState Scene_MainMenu::mouseButtonStates;
std::map<std::string, Scene_MainMenu::TextboxRecord> Scene_MainMenu::fields;

std::string Scene_MainMenu::numberText(double value) {
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string();
}

std::string Scene_MainMenu::buttonKey(const std::string& label, double x, double y) {
  return label + "x" + numberText(x) + "y" + numberText(y);
}

void Scene_MainMenu::addButton2(const std::string& label, double x, double y, const Callback& onClick, double scale,
                                orvane::Scene& scene, orvane::QuadPoolEntity& pool, std::int32_t width, bool disabled,
                                const Callback& onRelease) {
  const double s = scale;
  const std::string key = buttonKey(label, x, y);
  const double left = x - (width + 2) * 8 * s;
  // Lower bars move further while the page changes; the hit area stays.
  const double swing = 50 - std::abs(menuTimer * 100 - 50);
  const double slide = -swing * swing * (y - 100) / 400;
  const bool over = !disabled && UI::mouseIsOver(left, y - 8 * s, (width - 1) * 16 * s, 32 * s);

  const char* texture = "menuBarOver";
  std::string shown = label;
  double textOffset = 2 * s;
  switch (runPointer(key, over, onClick != nullptr)) {
    case Pointer::OFF:
      texture = "menuBarOut";
      break;
    case Pointer::PRESSED:
      Main::Instance->runOnMouseUpEvent = onRelease;
      texture = "menuBarDown";
      shown = "> " + label;
      break;
    case Pointer::CLICKED:
      textOffset = 3 * s;
      if (onClick && menuTimer < 0.5) onClick();
      break;
    case Pointer::HOVERED:
    case Pointer::DRAGGED_ON:
      break;
  }

  if (const std::shared_ptr<orvane::Rectangle>& bar = Textures::get(texture)) {
    draw_static(pool, *bar, 1, 0, 0, 32 * s / 50, left + slide, y - 8 * s);
  }
  drawString_static(shown, left + 50 + slide, y - 8 + textOffset, 22 * s, scene, 1, disabled ? 0x555555 : 0xFFFFFF,
                    disabled ? 0.2 : 0, std::nullopt, 0, (width + 2) * 16 * s, true, "button2");
}

void Scene_MainMenu::addButton(const std::string& label, double x, double y, const Callback& onClick, double scale,
                               orvane::Scene& scene, orvane::QuadPoolEntity& pool, std::int32_t width,
                               bool disabled) {
  const double s = scale;
  const std::string key = buttonKey(label, x, y);
  const double left = x - (width + 2) * 8 * s;
  const bool over = !disabled && UI::mouseIsOver(left, y - 8 * s, (width + 2) * 16 * s, 32 * s);

  int set = 2;
  double textOffset = 2 * s;
  switch (runPointer(key, over, onClick != nullptr)) {
    case Pointer::OFF:
      set = disabled ? 3 : 1;
      break;
    case Pointer::PRESSED:
      set = 3;
      textOffset = 3 * s;
      break;
    case Pointer::CLICKED:
      set = 3;
      textOffset = 3 * s;
      if (onClick) onClick();
      break;
    case Pointer::HOVERED:
    case Pointer::DRAGGED_ON:
      break;
  }

  const std::string number = std::to_string(set);
  const double first = x - width * 8 * s;
  if (const std::shared_ptr<orvane::Rectangle>& piece = Textures::get("buttonLeft" + number)) {
    draw_static(pool, *piece, s, 0, 0, s, first - 16 * s, y - 8);
  }
  if (const std::shared_ptr<orvane::Rectangle>& piece = Textures::get("buttonMiddle" + number)) {
    for (std::int32_t i = 0; i < width; ++i) draw_static(pool, *piece, s, 0, 0, s, first + i * 16 * s, y - 8);
  }
  if (const std::shared_ptr<orvane::Rectangle>& piece = Textures::get("buttonRight" + number)) {
    draw_static(pool, *piece, s, 0, 0, s, x + width * 8 * s, y - 8);
  }
  drawString_static(label, left, y - 8 + textOffset, 22 * s, scene, 1, disabled ? 0x225577 : 0x000000, 0,
                    std::nullopt, 1, (width + 2) * 16 * s, true, "button" + numberText(x));
}

bool Scene_MainMenu::buttonLogic(const std::string& id, std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height, const Callback& onClick) {
  HotSpot& spot = buttonsToRender.try_emplace(id, HotSpot{id, x, y, width, height, 0}).first->second;
  if (!(x < mouseX && mouseX < x + width && y < mouseY && mouseY < y + height)) {
    spot.state = 0;
    return false;
  }
  const std::int32_t held = Main::Instance->mouseDown();
  if (held == 0) {
    spot.state = 1;
    return true;
  }
  spot.state = 2;
  // The press itself acts; no hover is needed before it.
  if (held == 1 && onClick) onClick();
  return true;
}

std::int32_t Scene_MainMenu::buttonRender(const std::string& id) const {
  auto found = buttonsToRender.find(id);
  return found == buttonsToRender.end() ? 0 : found->second.state;
}

void Scene_MainMenu::generateTitleBG() {
  using orvane::Random;
  if (!titleScreenBGEntity) titleScreenBGEntity = SW2Helpers::createQuadPoolEntity(Textures::textures, 10);
  orvane::QuadPoolEntity& strip = *titleScreenBGEntity;
  strip.clearPool();
  const double w = Main::screenWidth, h = Main::screenHeight;
  std::int32_t surface = static_cast<std::int32_t>(std::floor(Random::next() * 5)) + 11;
  tempDrawRectangles[0].set(0, 0, 3 * w, h);
  fillRect(strip, tempDrawRectangles[0], 0);

  const auto columns = static_cast<std::int32_t>(std::ceil(w * 0.0625 * 3));
  const auto rows = static_cast<std::int32_t>(std::ceil(h * 0.0625));
  for (std::int32_t c = 0; c < columns; ++c) {
    if (Random::next() < 0.5) surface = surface - 1 + static_cast<std::int32_t>(std::floor(Random::next() * 3));
    surface = std::clamp(surface, 12, 17);
    for (std::int32_t k = surface; k < rows; ++k) {
      const char* tile = nullptr;
      if (k == surface) {
        static constexpr const char* kTufts[] = {"grass_short", "grass_medium", "grass_tall"};
        static constexpr const char* kFlowers[] = {"flower_patch_red", "flower_patch_yellow"};
        if (SW2Helpers::randomNumber(0, 2) > 0) {
          tile = kTufts[static_cast<std::int32_t>(std::floor(Random::next() * 3))];
        } else if (SW2Helpers::randomNumber(0, 4) == 0) {
          tile = kFlowers[static_cast<std::int32_t>(std::floor(Random::next() * 2))];
        }
      } else if (k == surface + 1) {
        tile = "dirt_grass";
      } else if (k <= surface + 6 || (k == surface + 7 && SW2Helpers::randomNumber(0, 1) == 0)) {
        if (k <= surface + 3) {
          tile = "dirt";
        } else if (k == surface + 4) {
          tile = SW2Helpers::randomNumber(0, 1) == 0 ? "dirt_gravel" : "dirt";
        } else {
          tile = "dirt_gravel";
        }
      } else {
        tile = "stone";
      }
      if (!tile) continue;
      if (const std::shared_ptr<orvane::Rectangle>& region = Textures::get(tile)) {
        tempDrawRectangles[0].set(0, 0, 16, 16);
        tempDrawPoints[0].set(16.0 * c, 16.0 * k);
        copyPixels(strip, *region, tempDrawRectangles[0], tempDrawPoints[0]);
      }
    }
  }
  strip.resetUnusedQuads();
}

}  // namespace scenes
