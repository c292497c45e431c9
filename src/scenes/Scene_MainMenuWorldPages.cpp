// The pages of the world list's actions: creating a world, renaming and
// deleting one, its information, a save that failed to load and a save of
// a newer game.
#include <string>

#include "app/Fonts.h"
#include "app/GlobalSave.h"
#include "app/Language.h"
#include "app/Main.h"
#include "app/SaveFileMeta.h"
#include "app/SaveManager.h"
#include "app/UI.h"
#include "orvane/BitmapFont.h"
#include "orvane/InputField.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Rectangle.h"
#include "scenes/Scene_MainMenu.h"
#include "scenes/WorldInfoReader.h"

namespace scenes {
namespace {

constexpr std::int32_t kTab = 9, kReturn = 13, kLeftShift = 0x400000E1;
constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;
// The light card a page is drawn on, and its shadow two pixels lower.
constexpr std::uint32_t kCardShadow = 0xFF4E575F, kCard = 0xFFEEF7FF;
// The wide button at the foot of every page, and the small ones on a card.
constexpr double kFootX = 144, kFootScale = 1.2;
constexpr std::int32_t kFootWidth = 15, kSmallWidth = 8;
// The text size the pages show a world's name in.
constexpr double kNameSize = 20;

void toList() { Scene_MainMenu::changeMenuScreen("singleplayer"); }

// The card: its shadow, then the card itself at (x, y).
void card(Scene_MainMenu& menu, double x, double y, double width, double height) {
  menu.fillRect(*menu.menuData, orvane::Rectangle(x, y + 2, width, height), kCardShadow);
  menu.fillRect(*menu.menuData, orvane::Rectangle(x, y, width, height), kCard);
}

// Black text on a card, left-aligned.
void cardText(Scene_MainMenu& menu, const std::string& text, double x, double y, double size, double box) {
  menu.drawString(text, x, y, size, *menu.scene, 1, kBlack, 0, std::nullopt, 0, box);
}

std::string replaceName(std::string text, const std::string& name) {
  for (std::size_t at = text.find("{1}"); at != std::string::npos; at = text.find("{1}", at + name.size())) {
    text.replace(at, 3, name);
  }
  return text;
}

void foot(Scene_MainMenu& menu, const std::string& label) {
  Scene_MainMenu::addButton2(label, kFootX, Main::screenHeight - 50, toList, kFootScale, *menu.scene, *menu.menuData,
                             kFootWidth);
}

void small(Scene_MainMenu& menu, const std::string& key, double x, double y, const Scene_MainMenu::Callback& onClick) {
  Scene_MainMenu::addButton(Language::get(key), x, y, onClick, 1, *menu.scene, *menu.menuData, kSmallWidth);
}

// Moves the keyboard to another box; the box left stops taking keys at once.
void focusBox(const std::string& from, const std::string& to) {
  UI::selectedGUI = to;
  auto left = Scene_MainMenu::fields.find(from);
  if (left != Scene_MainMenu::fields.end() && left->second.input) left->second.input->set_focused(false);
}

void newWorldPage(Scene_MainMenu& menu) {
  Main& main = *Main::Instance;
  const double w = Main::screenWidth;
  card(menu, w / 2 - 250, 140, 500, 150);
  menu.drawString(Language::get("WORLD_NAME") + ":", w / 2 - 417, 165, 20, *menu.scene, 1, kBlack, 0, kWhite, 2, 300);
  menu.drawString(Language::get("SEED_NUMBER") + ":", w / 2 - 417, 195, 20, *menu.scene, 1, kBlack, 0, kWhite, 2,
                  300);
  menu.addTextbox("worldName", menu.newWorldName, [&menu](const std::string& text) { menu.newWorldName = text; },
                  w / 2 - 112, 165, 25, *menu.menuData, 20, 25, std::string("alphanumeric"), true);
  menu.addTextbox("worldSeed", menu.newWorldSeed, [&menu](const std::string& text) { menu.newWorldSeed = text; },
                  w / 2 - 112, 195, 25, *menu.menuData, 20, 10, std::string("number"), true);

  // Tab goes from the name to the seed, Shift+Tab back; Return leaves the
  // name for the seed.
  if (main.keyDown(kTab) == 1) {
    if (UI::selectedGUI == "worldName") focusBox("worldName", "worldSeed");
    if (UI::selectedGUI == "worldSeed" && main.keyDown(kLeftShift) > 0) focusBox("worldSeed", "worldName");
  }
  if (main.keyDown(kReturn) == 1 && UI::selectedGUI == "worldName") focusBox("worldName", "worldSeed");

  // When nothing starts (no name, or every numbered name taken) the page
  // simply stays.
  small(menu, "SURVIVAL", w / 2 - 112, 245, [&menu] { menu.newWorld("survival"); });
  small(menu, "CREATIVE", w / 2 + 112, 245, [&menu] { menu.newWorld("creative"); });
  foot(menu, Language::get("CANCEL"));
}

void futureSavePage(Scene_MainMenu& menu) {
  const double w = Main::screenWidth;
  card(menu, w / 2 - 300, 130, 600, 150);
  small(menu, "CANCEL", w / 2 + 112, 245, toList);
  // The trailing space keeps the wide button's record apart from the small
  // one of the same word.
  foot(menu, Language::get("CANCEL") + " ");
}

// A card that asks whether to delete the world toEdit: Yes deletes it with
// `remove` and goes to the list once it is gone, the other answer goes to
// the list.
struct DeleteQuestion {
  std::string text;
  double halfWidth, height, buttonsY;
  const char* otherAnswer;
  bool (*remove)(const std::string&, SaveManager::Callback);
};
void askToDelete(Scene_MainMenu& menu, const DeleteQuestion& question) {
  const double w = Main::screenWidth;
  card(menu, w / 2 - question.halfWidth, 130, 2 * question.halfWidth, question.height);
  cardText(menu, question.text, w / 2 - question.halfWidth + 5, 135, kNameSize, 2 * question.halfWidth - 10);
  const std::string name = menu.toEdit;
  small(menu, "YES", w / 2 - 112, question.buttonsY, [name, remove = question.remove] { remove(name, toList); });
  small(menu, question.otherAnswer, w / 2 + 112, question.buttonsY, toList);
  foot(menu, Language::get(question.otherAnswer) + " ");
}

void deletePage(Scene_MainMenu& menu) {
  askToDelete(menu, {Language::get("CONFIRM_DELETE_WORLD") + "\n\n'" + menu.toEditN + "'", 300, 150, 245, "CANCEL",
                     SaveManager::deleteWorld});
}

// A list entry whose name no world folder can have fails to load too; its
// Yes must still be able to take it off the list.
void failLoadPage(Scene_MainMenu& menu) {
  askToDelete(menu, {replaceName(Language::get("WORLD_FAILED_TO_LOAD"), menu.toEditN), 200, 130, 225, "NO",
                     SaveManager::deleteFailedWorld});
}

// A world whose data file the game could not read for its own reason (no
// file handles left) may well be good: the page names the reason and offers
// no deletion.
void cannotOpenPage(Scene_MainMenu& menu) {
  const double w = Main::screenWidth;
  std::string text = replaceName(Language::get("WORLD_CANNOT_OPEN_NOW"), menu.toEditN);
  const std::size_t reason = text.find("{2}");
  if (reason != std::string::npos) text.replace(reason, 3, menu.openFailure);
  card(menu, w / 2 - 300, 130, 600, 150);
  cardText(menu, text, w / 2 - 295, 135, kNameSize, 590);
  Scene_MainMenu::addButton(Language::get("BACK_BUTTON") + " ", w / 2, 245, toList, 1, *menu.scene, *menu.menuData,
                            kSmallWidth);
  foot(menu, Language::get("BACK_BUTTON"));
}

void worldInfoPage(Scene_MainMenu& menu) {
  const double w = Main::screenWidth;
  card(menu, w / 2 - 250, 110, 500, 180);
  cardText(menu, replaceName(Language::get("INFORMATION_FOR_WORLD"), menu.toEditN), w / 2 - 245, 115, kNameSize, 390);
  const Scene_MainMenu::WorldInfo& info = menu.toEditInfo;
  const struct {
    const char* key;
    std::string value;
  } lines[] = {{"SAVE_DIRECTORY", "#" + menu.toEdit},
               {"DATE_CREATED", info.dateCreated},
               {"DATE_LAST_OPENED", info.date},
               {"SEED_NUMBER", info.seed},
               {"SPAWN_POINT", info.spawnSpot},
               {"VERSION_CREATED", info.createdVersion},
               {"VERSION_LAST_OPENED", info.lastOpenedVersion}};
  double y = 140;
  for (const auto& line : lines) {
    cardText(menu, "  - " + Language::get(line.key) + ": " + line.value, w / 2 - 245, y, 15, 390);
    y += 15;
  }
  Scene_MainMenu::addButton(Language::get("BACK_BUTTON") + " ", w / 2, 260, toList, 1, *menu.scene, *menu.menuData,
                            kSmallWidth);
  foot(menu, Language::get("BACK_BUTTON"));
}

void renamePage(Scene_MainMenu& menu) {
  const double w = Main::screenWidth;
  card(menu, w / 2 - 250, 130, 500, 130);
  cardText(menu, replaceName(Language::get("EDIT_SAVE_INFO"), menu.toEditN), w / 2 - 245, 135, kNameSize, 390);
  menu.drawString(Language::get("WORLD_NAME") + ": ", w / 2 - 414, 170, 20, *menu.scene, 1, kBlack, 0, std::nullopt,
                  2, 300);
  menu.addTextbox("worldName", menu.editWorldName, [&menu](const std::string& text) { menu.editWorldName = text; },
                  w / 2 - 112, 170, 25, *menu.menuData, 20, 25, std::string("alphanumeric"), true);
  small(menu, "OKAY", w / 2 - 112, 215, [&menu] {
    SaveManager::editWorld(menu.toEdit, menu.editWorldName);
    toList();
  });
  small(menu, "CANCEL", w / 2 + 112, 215, toList);
  foot(menu, Language::get("CANCEL") + " ");
}

}  // namespace

void Scene_MainMenu::renderWorldPages() {
  if (menuFrame == "newWorld") {
    newWorldPage(*this);
  } else if (menuFrame == "confirmLoadFuture") {
    futureSavePage(*this);
  } else if (menuFrame == "confirmDelete") {
    deletePage(*this);
  } else if (menuFrame == "failLoad") {
    failLoadPage(*this);
  } else if (menuFrame == "cannotOpen") {
    cannotOpenPage(*this);
  } else if (menuFrame == "worldInfo") {
    worldInfoPage(*this);
  } else if (menuFrame == "editWorld") {
    renamePage(*this);
  }
}

std::string Scene_MainMenu::shownName(const std::string& visibleName) {
  const double scale = kNameSize / 33;
  return Fonts::get_jaggedDreams()->visiblePart(visibleName, Main::screenWidth / scale, Main::screenHeight / scale);
}

void Scene_MainMenu::readWorldInfo(const std::string& name, const SaveFileMeta& meta) {
  toEdit = name;
  toEditN = shownName(meta.visibleName.value_or(name));
  toEditInfo = WorldInfoReader::read(name, meta);
  changeMenuScreen("worldInfo");
}

}  // namespace scenes
