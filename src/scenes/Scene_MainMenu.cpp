#include "scenes/Scene_MainMenu.h"

#include "app/GlobalSave.h"
#include "app/Language.h"
#include "app/Main.h"
#include "app/SW2Helpers.h"
#include "app/Textures.h"
#include "orvane/Image.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Scene.h"
#include "orvane/Vector3.h"

namespace scenes {
namespace {

constexpr std::int32_t kL = 108, kT = 116, kD = 100;

}  // namespace

void Scene_MainMenu::logic() {
  Scene_Base::logic();
  Main* main = Main::Instance;
  if (!main) return;
  if (main->keyDown(kL) == 1) {
    // The next language of the list, kept in the settings.
    const auto& list = Language::languageList;
    std::size_t next = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].file == GlobalSave::selectedLanguage) next = (i + 1) % list.size();
    }
    Language::loadByCode(list[next].file);
    GlobalSave::saveSettings();
  } else if (main->keyDown(kT) == 1) {
    Textures::browseForTexturesFile();
  } else if (main->keyDown(kD) == 1) {
    Textures::loadDefaultTextures();
  }
  // Set again every frame: the game root clears it before each update.
  main->runOnMouseUpEvent = [this] { playClickWorld(); };
}

void Scene_MainMenu::render() {
  Scene_Base::render();
  if (Textures::textures && Textures::textures != shownAtlas_) {
    // Drawn the way the game draws its tiles: a quad pool on the atlas.
    shownAtlas_ = Textures::textures;
    atlasEntity_ = SW2Helpers::createQuadPoolEntity(shownAtlas_, 1);
    orvane::PoolQuad quad;
    quad.position = orvane::Vector3(4, 4, 0);
    quad.clipPosition = orvane::Point(0, 0);
    quad.clipSize = orvane::Point(shownAtlas_->width, shownAtlas_->height);
    quad.quadSize = orvane::Point(kAtlasShown, kAtlasShown);
    atlasEntity_->addQuad(quad);
  }
  if (atlasEntity_) scene->draw(atlasEntity_);

  double x = kAtlasShown + 20;
  drawString_static(Language::get("CLICK_TO_PLAY"), x, 30, 33, *scene, 1, 0xFFFFFF, 0, 0x000000);
  drawString_static(Language::version, x, 80, 20, *scene, 1, 0xC8D7E6);
  drawString_static(Language::languageMap.count(GlobalSave::selectedLanguage)
                        ? Language::languageMap.at(GlobalSave::selectedLanguage)->name
                        : GlobalSave::selectedLanguage,
                    x, 110, 20, *scene, 1, 0xC8D7E6);
  drawString_static(Language::get("LANGUAGES") + ": L    " + Language::get("TEXTURE_PACKS") + ": T / D", x, 300, 20,
                    *scene, 1, 0xC8D7E6);
  if (!Textures::texturePackError.empty()) {
    drawString_static(Textures::texturePackError, x, 140, 20, *scene, 1, 0xFF8080);
  } else if (!Textures::texturePackSuccess.empty()) {
    drawString_static(Textures::texturePackSuccess, x, 140, 20, *scene, 1, 0x80FF80);
  }
}

}  // namespace scenes
