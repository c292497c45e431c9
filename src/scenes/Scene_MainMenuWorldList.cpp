// The world list: the saved worlds, newest first, in rows of 28 pixels drawn
// into a 598 by 139 target that is placed on the screen and so clips them,
// with a scroll bar, the hovered row's icons and the new-world bar.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/GlobalSave.h"
#include "app/Language.h"
#include "app/Main.h"
#include "app/SaveFileMeta.h"
#include "app/Textures.h"
#include "app/UI.h"
#include "orvane/Entity.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Random.h"
#include "orvane/Rectangle.h"
#include "orvane/Scene.h"
#include "scenes/Scene_MainMenu.h"

namespace scenes {
namespace {

// Each row takes 28 pixels of the list, but its background and text box are drawn only 27 tall, so
// a one-pixel gap is left between rows.
constexpr double kRow = 28;
// The view shows 140 pixels of the list (its target 139 of them).
constexpr double kView = 140;
// While the thumb is dragged, UI::selectedGUI holds this id, so the drag carries on after the
// pointer slides off the thumb.
const std::string kScrollId = "saveScroll";

}  // namespace

// The extra pixel closes the last row's gap. For example, 5 worlds give 141, one pixel more than
// the view, so the list can scroll by one pixel.
double Scene_MainMenu::saveListHeight(std::size_t worlds) { return static_cast<double>(worlds) * kRow + 1; }

// Negative scroll becomes 0, and the upper bound never drops below 0. For example, 10 worlds give
// 281, so a scroll of 200 becomes 141, while a list of 140 or less always returns 0.
double Scene_MainMenu::clampSaveListScroll(double scroll, double listHeight) {
  if (scroll < 0) return 0;
  return std::min(scroll, std::max(0.0, listHeight - kView));
}

Scene_MainMenu::Thumb Scene_MainMenu::saveListThumb(double scroll, double listHeight) {
  Thumb thumb;
  // The thumb is as tall as the shown fraction of the track, at least 20 and at most 140. For
  // example, with 281 the result is 140*140/281 = 69.75, which floors to 69. A scroll of 141 then
  // gives a top of 71, so the thumb ends at the track's foot.
  thumb.height = static_cast<std::int32_t>(std::floor(std::max(20.0, std::min(kView, kView / listHeight * kView))));
  const double range = listHeight - kView;
  // A list that fits its view has nothing to scroll: the thumb fills the
  // track from its top.
  thumb.top = range > 0 ? static_cast<std::int32_t>(std::floor(scroll / range * (kView - thumb.height))) : 0;
  return thumb;
}

void Scene_MainMenu::renderWorldList() {
  Main& main = *Main::Instance;
  const double w = Main::screenWidth, h = Main::screenHeight;
  const std::int32_t held = main.mouseDown();
  // Both targets are emptied and every row is laid out again each frame.
  saveListData->clear();
  saveListMenuData->clearPool();

  // The wheel area also covers the new-world bar below the list, so the wheel scrolls from there
  // too.
  const orvane::Rectangle wheelArea(w / 2 - 300, 100, 600, 168);
  const orvane::Rectangle view(w / 2 - 300, 100, 579, 139);
  const orvane::Rectangle track(w / 2 + 279, 101, 20, 139);
  const std::vector<std::string> names = GlobalSave::organizedSaveList;
  const double n = saveListHeight(names.size());

  if (wheelArea.contains(mouseX, mouseY)) saveListScroll -= main.mouseWheelDelta * 3;
  // Clamping after the wheel also pulls the scroll back in when the list has become shorter.
  saveListScroll = clampSaveListScroll(saveListScroll, n);

  Thumb thumb = saveListThumb(saveListScroll, n);
  const orvane::Rectangle thumbRect(track.x, thumb.top + 101, 20, thumb.height - 1);
  // A drag starts only when mouseDown() returns 1 over the thumb. Once selectedGUI holds the id,
  // the drag lasts until mouseDown() returns 0, which also clears the selection.
  bool dragging = thumbRect.contains(mouseX, mouseY) || UI::selectedGUI == kScrollId;
  if (dragging && held != 1 && (UI::selectedGUI != kScrollId || held == 0)) {
    if (UI::selectedGUI == kScrollId) UI::selectedGUI.clear();
    dragging = false;
  }
  if (dragging) {
    if (UI::selectedGUI != kScrollId) {
      UI::selectedGUI = kScrollId;
      // The grab point inside the thumb is kept, so the thumb does not jump to put its top under
      // the pointer.
      UI::selectedGUIOffset = mouseY - thumb.top - 101;
    }
    const double range = n - kView;
    const double travel = kView - thumb.height;
    // A list that fits its view stays at its top wherever the thumb is
    // dragged.
    saveListScroll =
        travel > 0 ? std::max(0.0, std::min(range, range * (mouseY - UI::selectedGUIOffset - 100) / travel)) : 0;
  }

  fillRect(*menuData, wheelArea, 0xFFEEF7FFu);
  fillRect(*menuData, track, 0xFF000000u);
  fillRect(*menuData, thumbRect, 0xFF5599FFu);
  fillRect(*menuData, orvane::Rectangle(track.x, 101, 1, 140), 0xFF999999u);
  // Three one-pixel grip lines, at 1 above, 1 below and 3 below the thumb's middle.
  for (double k : {-1.0, 1.0, 3.0}) {
    const double gripY = std::floor(thumbRect.get_height() / 2 + thumbRect.y + k);
    fillRect(*menuData, orvane::Rectangle(thumbRect.x + 5, gripY, thumbRect.get_width() - 9, 1), 0xFF2266AAu);
  }

  // Rows use the list's own coordinates, with y starting at 0 and shifted by the scroll. The
  // target they are drawn into is placed on the screen afterwards.
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    std::shared_ptr<SaveFileMeta> meta = GlobalSave::saveList.find(name);
    // A name with no record is skipped, but it keeps its index, so its row stays as a blank gap.
    if (!meta) continue;
    // The shown name is cached on the shared record the first time the row is drawn.
    if (!meta->visibleName) meta->visibleName = meta->name.value_or(name);
    const std::string& visibleName = *meta->visibleName;
    const std::string type = "(" + meta->type.value_or("null") + ")";
    const std::string key = "world_" + name;
    const double rowY = kRow * static_cast<double>(i) - saveListScroll;
    const orvane::Rectangle row(0, rowY, 578, 27);
    const orvane::Rectangle onScreen(view.x + 1, view.y + 1 + rowY, 578, 27);
    // A row counts as hovered only where it lies inside the view, so a row scrolled partly out
    // cannot be hovered past the clip.
    if (!(onScreen.contains(mouseX, mouseY) && view.contains(mouseX, mouseY))) {
      fillRect(*saveListMenuData, row, 0xFFCCCCCCu);
      drawString(visibleName, 0, rowY, 20, *saveListData, 1, 0x000000, 0, 0xFFFFFFu, 0, 170, true, key);
      drawString(type, 170, rowY, 20, *saveListData, 1, 0x000000, 0, 0xFFFFFFu, 0, 100, true, key);
      continue;
    }

    fillRect(*saveListMenuData, row, 0xFFCCE6FFu);
    drawString(visibleName, 5 * std::abs(std::sin(main.lastTime / 200)), rowY, 20, *saveListData, 1, 0x000000, 0,
               0xFFFFFFu, 0, 170, true, key);
    drawString(type, 170, rowY, 20, *saveListData, 1, 0x000000, 0, 0xFFFFFFu, 0, 100, true, key);
    drawString("Seed: " + std::to_string(meta->seed), 250, rowY, 20, *saveListData, 1, 0x000000, 0, 0xFFFFFFu, 0,
               200, true, key);

    struct Icon {
      double x;
      const char* over;
      const char* out;
      Callback action;
    };
    // The actions read the record when they run: a name of any length is not
    // copied in every frame the row is hovered.
    const Icon icons[] = {
        {485, "infoOver", "infoOut", [this, &name, &meta] { readWorldInfo(name, *meta); }},
        {520, "editOver", "editOut",
         [this, &name, &meta] {
           toEdit = name;
           toEditN = shownName(*meta->visibleName);
           editWorldName = *meta->visibleName;
           changeMenuScreen("editWorld");
         }},
        {550, "trashOpen", "trashClosed",
         [this, &name, &meta] {
           toEdit = name;
           toEditN = shownName(*meta->visibleName);
           changeMenuScreen("confirmDelete");
         }},
    };
    const double iconY = kRow * static_cast<double>(i) + 1 - saveListScroll;
    bool acted = false;
    for (const Icon& icon : icons) {
      // The icon's hit box is in screen coordinates, while its picture is drawn at list
      // coordinates into the target.
      const bool over = orvane::Rectangle(icon.x + w / 2 - 300, iconY + 101, 24, 24).contains(mouseX, mouseY);
      if (const std::shared_ptr<orvane::Rectangle>& picture = Textures::get(over ? icon.over : icon.out)) {
        draw(*saveListMenuData, *picture, 1, 0, 0, 1, icon.x, iconY);
      }
      if (over && held == 1) {
        icon.action();
        acted = true;
      }
    }
    // A press on an icon runs that icon's action instead of loading. A press anywhere else on the
    // hovered row loads the world and fills the new-world fields from its record.
    if (held == 1 && !acted) {
      newWorldName = meta->name;
      newWorldSeed = std::to_string(meta->seed);
      loadWorldClick(name, *meta);
    }
  }

  if (names.empty()) {
    drawString(Language::get("NO_SAVED_WORLDS"), w / 2 - 299, 101, 20, *scene, 1, 0x999999, 0.2, std::nullopt, 0,
               500);
  }

  // Quads that were not drawn this frame are reset, so rows left over from a longer earlier list
  // do not show.
  saveListMenuData->resetUnusedQuads();
  saveListData->draw(saveListMenuData);
  saveListData->render();
  // The first translate is half the target's 598 by 139 size; the second moves the target to one
  // pixel inside the view's corner.
  saveListDataEntity->transform.reset().translate(299, 69.5).translate(view.x + 1, view.y + 1);
  scene->draw(saveListDataEntity);

  const orvane::Rectangle newWorldBar(w / 2 - 299, 240, 598, 27);
  if (newWorldBar.contains(mouseX, mouseY)) {
    fillRect(*menuData, newWorldBar, 0xFFAAC6FFu);
    drawString(Language::get("CREATE_NEW_WORLD"), w / 2 - 150 + 4 * std::sin(main.lastTime / 200), 240, 20, *scene,
               1, 0x001100, 0, std::nullopt, 1, 300, true, "world");
    // A press on the bar opens the new-world page with a default name and a fresh random seed.
    if (held == 1) {
      newWorldName = Language::get("UNTITLED_WORLD");
      newWorldSeed = std::to_string(static_cast<std::int64_t>(std::floor(orvane::Random::next() * 100000000)));
      changeMenuScreen("newWorld");
    }
  } else {
    fillRect(*menuData, newWorldBar, 0xFFAAAAAAu);
    drawString(Language::get("CREATE_NEW_WORLD"), w / 2 - 150, 241, 20, *scene, 1, 0x001100, 0, std::nullopt, 1,
               300, true, "world");
  }

  addButton2(Language::get("BACK_BUTTON"), 144, h - 50, [] { changeMenuScreen("main"); }, 1.2, *scene, *menuData,
             15);
}

}  // namespace scenes
