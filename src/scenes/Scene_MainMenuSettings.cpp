// The settings pages, shared by the main menu and the pause menu. A stand-in
// until the pages are built: it offers through keys what the pages will
// (L the next language, T a texture pack from a file, D the default
// textures, each kept in the settings) and shows the outcome.
#include "app/GlobalSave.h"
#include "app/Language.h"
#include "app/Main.h"
#include "app/Textures.h"
#include "scenes/Scene_MainMenu.h"

namespace scenes {
namespace {

constexpr std::int32_t kL = 108, kT = 116, kD = 100;

}  // namespace

void Scene_MainMenu::renderSettings(orvane::Scene& scene, orvane::QuadPoolEntity& pool, bool /*inGame*/) {
  Main& main = *Main::Instance;
  const double w = Main::screenWidth, h = Main::screenHeight;
  if (main.keyDown(kL) == 1) {
    const auto& list = Language::languageList;
    std::size_t next = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].file == GlobalSave::selectedLanguage) next = (i + 1) % list.size();
    }
    Language::loadByCode(list[next].file);
    GlobalSave::saveSettings();
  } else if (main.keyDown(kT) == 1) {
    Textures::browseForTexturesFile();
  } else if (main.keyDown(kD) == 1) {
    Textures::loadDefaultTextures();
  }
  drawString_static(Language::get("SETTINGS"), 20, 95, 25, scene, 1, 0xFFFFFF, 0, 0x000000u, 0, 300, true, "title");
  const auto language = Language::languageMap.find(GlobalSave::selectedLanguage);
  drawString_static(language != Language::languageMap.end() ? language->second->name : GlobalSave::selectedLanguage,
                    0, 140, 20, scene, 1, 0xFFFFFF, 0, 0x000000u, 1, w);
  drawString_static(Language::get("LANGUAGES") + ": L    " + Language::get("TEXTURE_PACKS") + ": T / D", 0, 170, 20,
                    scene, 1, 0xFFFFFF, 0, 0x000000u, 1, w);
  if (!Textures::texturePackError.empty()) {
    drawString_static(Textures::texturePackError, 0, 200, 20, scene, 1, 0xFF0000, 0, 0x000000u, 1, w);
  } else if (!Textures::texturePackSuccess.empty()) {
    drawString_static(Textures::texturePackSuccess, 0, 200, 20, scene, 1, 0x00FF00, 0, 0x000000u, 1, w);
  }
  addButton2(Language::get("BACK_BUTTON"), 144, h - 50, [] { changeMenuScreen("main"); }, 1.2, scene, pool, 15);
}

}  // namespace scenes
