// The menu's one-line text box: a frame, a white field and the engine's
// editable text field in it, focused by a press on the box or by the shared
// selection UI::selectedGUI.
#include "app/Fonts.h"
#include "app/Main.h"
#include "app/TextCache.h"
#include "app/UI.h"
#include "orvane/BitmapFont.h"
#include "orvane/BitmapFontEntity.h"
#include "orvane/Color.h"
#include "orvane/InputField.h"
#include "orvane/Log.h"
#include "orvane/Point.h"
#include "orvane/Rectangle.h"
#include "orvane/TextAlignment.h"
#include "orvane/Utf8.h"
#include "scenes/Scene_MainMenu.h"

namespace scenes {
namespace {

// The first `count` characters of a UTF-8 text, all of it for a negative
// count.
std::string firstCharacters(std::string_view text, std::int32_t count) {
  if (count < 0) return std::string(text);
  std::size_t at = 0;
  for (std::int32_t n = 0; n < count && at < text.size(); ++n) orvane::Utf8::next(text, at);
  return std::string(text.substr(0, at));
}

}  // namespace

std::string Scene_MainMenu::allowedCharactersOf(const std::optional<std::string>& preset) {
  if (preset == "alphanumeric") return "0-9a-zA-Z /{}=`,;'.\\-\\\\";
  if (preset == "name") return "0-9a-zA-Z:.\\-";
  if (preset == "number") return "0-9";
  return "";
}

void Scene_MainMenu::addTextbox(const std::string& id, const std::optional<std::string>& text,
                                const std::function<void(const std::string&)>& onChange, double x, double y,
                                std::optional<std::int32_t> size, orvane::QuadPoolEntity& pool,
                                std::optional<double> width, std::optional<std::int32_t> maxLength,
                                const std::optional<std::string>& allowedCharacters, bool /*unused*/) {
  Main& main = *Main::Instance;
  const std::uint32_t tick = main.tick;
  const std::int32_t held = main.mouseDown();
  const double r = size.value_or(15);
  const double boxWidth = width.value_or(20) * 16;
  const double g = r / 33;
  const orvane::Rectangle frame(x, y, boxWidth, r + 2);
  const orvane::Rectangle field(x + 1, y + 1, boxWidth - 2, r);
  const orvane::Rectangle outline(x - 1, y - 1, boxWidth + 2, r + 4);

  // A box missing from the last frame starts again from `text`. Its old
  // field gives up the focus first: otherwise the engine's key and text
  // hooks would keep feeding a field that is gone, with text input left on.
  auto found = fields.find(id);
  if (found != fields.end() && found->second.tick != tick - 1) {
    found->second.input->set_focused(false);
    fields.erase(found);
    found = fields.end();
  }
  const std::int32_t limit = maxLength.value_or(20);
  if (found == fields.end()) {
    TextboxRecord record;
    // The field keeps no more than its limit of what it starts from: only
    // that much is laid out (a world's name from the list can be of any
    // length).
    const std::string start = firstCharacters(text.value_or(""), limit);
    record.textField = TextCache::get(id, start, 37, orvane::Point(0, 0), Fonts::get_jaggedDreams(),
                                      orvane::Color(0xFF000000u), g, orvane::TextAlignment::LEFT, 1.5);
    record.input = std::make_shared<orvane::InputField>(
        record.textField, orvane::Point(boxWidth / g, Fonts::get_jaggedDreams()->height), r);
    record.tick = tick;
    record.reportedText = start;
    record.input->set_leftScrollPadding(4);
    found = fields.emplace(id, std::move(record)).first;
  }
  orvane::InputField& input = *found->second.input;

  fillRect(pool, outline, 0xFF000000u);
  fillRect(pool, frame, 0xFF0099FFu);
  if (UI::selectedGUI == id) {
    fillRect(pool, outline, 0xFF0099FFu);
    fillRect(pool, frame, 0xFF99BBFFu);
    input.set_focused(true);
  } else if (frame.contains(mouseX, mouseY) && held == 1) {
    UI::selectedGUI = id;
    input.set_focused(true);
  }
  fillRect(pool, field, 0xFFFFFFFFu);
  input.updateLayers();
  found->second.tick = tick;

  input.transform.reset().scale2D(g).translate(x, y);
  input.set_maxLength(limit);
  input.set_allowedCharacters(allowedCharactersOf(allowedCharacters));

  if (input.containsPoint(main.mouse)) {
    if (!input.get_focused()) {
      main.cursor = orvane::platform::Cursor::Text;
      if (held == 1) {
        input.set_focused(true);
        // The caret lands under the pointer.
        input.mouseDownHandler(main.mouse.x, main.mouse.y, 0);
      }
    }
  } else if (input.get_focused() && held == 1) {
    input.set_focused(false);
  }

  const std::string typed = input.get_text();
  if (onChange && (!text || typed != *text)) onChange(typed);
  input.update(scene.get());
  if (orvane::Log::framesReported()) reportTextbox(id, found->second);
}

void Scene_MainMenu::reportTextbox(const std::string& id, TextboxRecord& record) {
  const orvane::InputField& input = *record.input;
  if (input.get_focused() != record.reportedFocus) {
    record.reportedFocus = input.get_focused();
    ORVANE_LOG("Text box " + id + (record.reportedFocus ? " focused" : " left"));
  }
  if (input.get_text() != record.reportedText) {
    record.reportedText = input.get_text();
    ORVANE_LOG("Text box " + id + ": \"" + record.reportedText + "\"");
  }
}

}  // namespace scenes
