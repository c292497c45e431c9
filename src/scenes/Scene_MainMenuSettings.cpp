// The settings pages, shared by the main menu and the pause menu: the hub
// ("settings") and the pages of languages, texture packs, graphics and
// controls ("settings1" to "settings4"). A change is live at once and is
// written to the settings store when the page's Back button is used.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/GlobalSave.h"
#include "app/Language.h"
#include "app/Main.h"
#include "app/Textures.h"
#include "orvane/Point.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Rectangle.h"
#include "scenes/Scene_Game.h"
#include "scenes/Scene_MainMenu.h"
#include "world/World.h"

namespace scenes {
namespace {

// Text colours are plain RGB, while fill colours carry an opaque alpha byte.
constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr std::uint32_t kPanelShadow = 0xFF000000, kPanel = 0xFF223344;

// The world of a game scene the game root holds, when there is one.
World* gameWorld() {
  // This returns null in the main menu, where no game runs, so a setting changed there only
  // updates GlobalSave.
  Main* main = Main::Instance;
  return main && main->gameScene ? main->gameScene->world.get() : nullptr;
}

// Every page title uses the same text key "title", and each page draws only one title.
void title(const std::string& key, double x, double y, orvane::Scene& scene) {
  Scene_Base::drawString_static(Language::get(key), x, y, 25, scene, 1, kWhite, 0, kBlack, 0, 300, true, "title");
}

// Labels get a colon appended and may run the whole width of the screen.
void label(const std::string& key, double x, double y, orvane::Scene& scene) {
  Scene_Base::drawString_static(Language::get(key) + ":", x, y, 20, scene, 1, kWhite, 0, kBlack, 0,
                                Main::screenWidth);
}

// A panel: its shadow two pixels lower, then the panel.
void panel(orvane::QuadPoolEntity& pool, double x, double y, double width, double height) {
  // The shadow's quad is added first, so the panel is drawn over it.
  Scene_Base::fillRect_static(pool, orvane::Rectangle(x, y + 2, width, height), kPanelShadow);
  Scene_Base::fillRect_static(pool, orvane::Rectangle(x, y, width, height), kPanel);
}

// Frame k of a strip of 16-pixel previews, drawn twice its size on a black
// square.
void preview(orvane::QuadPoolEntity& pool, const std::string& texture, std::int32_t k, double x, double y) {
  // The 16-pixel frame drawn at scale 2 fills 32 pixels, and the black square adds a 4-pixel
  // border on every side, 40 in all. Frame k starts at x = 16k in the strip.
  Scene_Base::fillRect_static(pool, orvane::Rectangle(x - 4, y - 4, 40, 40), kPanelShadow);
  if (const std::shared_ptr<orvane::Rectangle>& strip = Textures::get(texture)) {
    Scene_Base::copyPixels_static(pool, *strip, orvane::Rectangle(16.0 * k, 0, 16, 16), orvane::Point(x, y), 2);
  }
}

// One row of choices of a setting: the button of the current value is
// disabled, which marks it.
struct Choice {
  std::string label;
  double x;
  std::int32_t value;
};
// Each button's lambda holds its own copy of set and of its value, so a click passes exactly that
// value. The button whose value equals current is passed as disabled.
template <class Set>
void choices(const std::vector<Choice>& row, double y, std::int32_t current, std::int32_t width, orvane::Scene& scene,
             orvane::QuadPoolEntity& pool, Set set) {
  for (const Choice& choice : row) {
    const std::int32_t value = choice.value;
    Scene_MainMenu::addButton(choice.label, choice.x, y, [set, value] { set(value); }, 1, scene, pool, width,
                              value == current);
  }
}

// Four bars 40 pixels apart lead to the pages. The hub lists graphics first, which is not the
// order of the page numbers.
void renderHub(orvane::Scene& scene, orvane::QuadPoolEntity& pool) {
  title("SETTINGS", 20, 95, scene);
  const struct {
    const char* key;
    double y;
    const char* page;
  } pages[] = {{"GRAPHICS_OPTIONS", 140, "settings3"},
               {"CONTROLS", 180, "settings4"},
               {"LANGUAGES", 220, "settings1"},
               {"TEXTURE_PACKS", 260, "settings2"}};
  for (const auto& page : pages) {
    // The page name is copied into a std::string so the lambda owns it.
    const std::string id = page.page;
    Scene_MainMenu::addButton2(Language::get(page.key), 112, page.y, [id] { Scene_MainMenu::changeMenuScreen(id); },
                               1, scene, pool, 14);
  }
  // The hub itself changes nothing, so it does not save.
  Scene_MainMenu::addButton2(Language::get("BACK_BUTTON"), 112, Main::screenHeight - 40,
                             [] { Scene_MainMenu::changeMenuScreen("main"); }, 1, scene, pool, 14);
}

void renderLanguages(orvane::Scene& scene, orvane::QuadPoolEntity& pool) {
  const double w = Main::screenWidth;
  title("LANGUAGES", 20, 110, scene);
  const auto& list = Language::languageList;
  // rows is the ceiling of n/4. Nine languages give floor(8/4 + 1) = 3 and eight give floor(7/4 +
  // 1) = 2. With none, rows is 0, which leaves a 50-pixel panel.
  const auto rows = static_cast<std::int32_t>(std::floor((static_cast<double>(list.size()) - 1) / 4 + 1));
  panel(pool, w / 2 - 260, 105, 520, rows * 40 + 50);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string code = list[i].file;
    // The buttons form four columns 128 pixels apart, centred on the screen: i % 4 from 0 to 3
    // gives offsets -192, -64, 64 and 192.
    const double x = w / 2 + 64 * (2 * static_cast<double>(i % 4) - 3);
    const double y = 125 + 40 * static_cast<double>(i / 4);
    // A click loads the language at once. Writing the settings store waits for the page's Back
    // button.
    Scene_MainMenu::addButton(list[i].name, x, y, [code] { Language::loadByCode(code); }, 1, scene, pool, 5);
    // The translator credit is drawn only when the selected language is in the list. It sits at
    // rows * 40 + 120, which is 35 pixels above the panel's bottom edge at rows * 40 + 155.
    if (code == GlobalSave::selectedLanguage) {
      Scene_Base::drawString_static(Language::get("TRANSLATION_BY"), w / 2 - 250, rows * 40 + 120, 20, scene, 1,
                                    kWhite, 0, kBlack, 0, 300);
    }
  }
}

void renderTexturePacks(orvane::Scene& scene, orvane::QuadPoolEntity& pool) {
  const double w = Main::screenWidth;
  title("TEXTURE_PACKS", 20, 110, scene);
  Scene_Base::drawString_static(Language::get("TMP_TEXTURE_PACK_HELP"), 120, 145, 20, scene, 1, kWhite, 0, kBlack,
                                1, w);
  // The error and the success text both sit at y 230. changeMenuScreen clears both, so each shows
  // only on the page where it was set.
  if (!Textures::texturePackError.empty()) {
    Scene_Base::drawString_static(Language::get("ERROR") + " " + Textures::texturePackError, 120, 230, 20, scene, 1,
                                  0xFF0000, 0, kBlack, 1, w);
  }
  if (!Textures::texturePackSuccess.empty()) {
    Scene_Base::drawString_static(Language::get("SUCCESS") + " " + Textures::texturePackSuccess, 120, 230, 20, scene,
                                  1, 0x00FF00, 0, kBlack, 1, w);
  }
  Scene_MainMenu::addButton2(Language::get("LOAD_TEXTURES"), 144, 160, [] { Textures::browseForTexturesFile(); }, 1.2,
                             scene, pool, 15);
  Scene_MainMenu::addButton2(Language::get("DEFAULT_TEXTURES"), 144, 210, [] { Textures::loadDefaultTextures(); },
                             1.2, scene, pool, 15);
}

void renderGraphics(orvane::Scene& scene, orvane::QuadPoolEntity& pool) {
  panel(pool, 245, 105, 500, 220);
  title("GRAPHICS_OPTIONS", 20, 110, scene);

  label("LIGHTING_RESOLUTION", 300, 110, scene);
  // The values are lighting factors 1, 4, 8 and 16, on buttons 96 pixels apart. During a game, a
  // new factor also resets the world's lighting.
  choices({{Language::get("SMOOTH"), 348, 1},
           {Language::get("4x4"), 444, 4},
           {Language::get("2x2"), 540, 8},
           {Language::get("BLOCKY"), 636, 16}},
          145, GlobalSave::pixelLightingFactor, 4, scene, pool, [](std::int32_t value) {
            GlobalSave::pixelLightingFactor = value;
            if (World* world = gameWorld()) world->resetLighting();
          });
  const std::int32_t factor = GlobalSave::pixelLightingFactor;
  // The factor maps to the preview strip's frame: 4 gives 1, 8 gives 2 and 16 gives 3, while 1 or
  // any other value gives 0.
  preview(pool, "pixelLighting", factor == 4 ? 1 : factor == 8 ? 2 : factor == 16 ? 3 : 0, 256, 137);

  label("BLOCK_BORDERS", 300, 180, scene);
  // During a game, the toggle also resets the world's chunks. The preview shows frame 0 when
  // borders are on and frame 1 when they are off.
  Scene_MainMenu::addButton(Language::get(GlobalSave::blockBorders ? "ON" : "OFF"), 348, 215,
                            [] {
                              GlobalSave::blockBorders = !GlobalSave::blockBorders;
                              if (World* world = gameWorld()) world->resetChunks();
                            },
                            1, scene, pool, 4);
  preview(pool, "bordersOption", GlobalSave::blockBorders ? 0 : 1, 256, 207);

  label("PARTICLES", 450, 180, scene);
  choices({{Language::get("MAXIMUM"), 498, 10}, {Language::get("REDUCED"), 594, 5}, {Language::get("MINIMUM"), 690, 1}},
          215, GlobalSave::particleQuality, 4, scene, pool,
          [](std::int32_t value) { GlobalSave::particleQuality = value; });

  label("TARGET_FPS", 300, 250, scene);
  // 0 is the Maximum choice. Unlike the other settings, this value goes through
  // GlobalSave::setFpsLimit instead of a plain assignment.
  choices({{Language::get("MAXIMUM"), 348, 0}, {"50", 444, 50}, {"30", 540, 30}}, 285, GlobalSave::fpsLimit, 4, scene,
          pool, [](std::int32_t value) { GlobalSave::setFpsLimit(value); });
}

void renderControls(orvane::Scene& scene, orvane::QuadPoolEntity& pool) {
  panel(pool, 245, 155, 450, 125);
  title("CONTROLS", 20, 110, scene);
  label("MOUSE_INTERACTION", 255, 160, scene);
  // These buttons are 7 cells wide, so they sit 144 pixels apart.
  choices({{Language::get("RIGHT_CLICK"), 327, 1}, {Language::get("SHIFT_CLICK"), 471, 2},
           {Language::get("HOLD_CLICK"), 615, 3}},
          195, GlobalSave::mouseBlockBehavior, 7, scene, pool,
          [](std::int32_t value) { GlobalSave::mouseBlockBehavior = value; });
  // Any other behaviour value leaves info null, and no explanation line is drawn.
  const char* info = GlobalSave::mouseBlockBehavior == 1   ? "RIGHT_CLICK_INFO"
                     : GlobalSave::mouseBlockBehavior == 2 ? "SHIFT_CLICK_INFO"
                     : GlobalSave::mouseBlockBehavior == 3 ? "HOLD_CLICK_INFO"
                                                           : nullptr;
  if (info) {
    Scene_Base::drawString_static(Language::get(info), 255, 220, 15, scene, 1, kWhite, 0, kBlack, 0, 450, true,
                                  "info");
  }
}

}  // namespace

// inGame is not read, so both menus get the same pages. The hub returns before the Back bar below,
// so leaving it never saves.
void Scene_MainMenu::renderSettings(orvane::Scene& scene, orvane::QuadPoolEntity& pool, bool /*inGame*/) {
  if (menuFrame == "settings") {
    renderHub(scene, pool);
    return;
  }
  // The page digit is the ninth character: "settings3"[8] is '3'. A name with any other suffix
  // draws no page but still gets the Back bar.
  const char page = menuFrame.size() > 8 ? menuFrame[8] : '\0';
  switch (page) {
    case '1': renderLanguages(scene, pool); break;
    case '2': renderTexturePacks(scene, pool); break;
    case '3': renderGraphics(scene, pool); break;
    case '4': renderControls(scene, pool); break;
    default: break;
  }
  addButton2(Language::get("BACK_BUTTON"), 144, Main::screenHeight - 50,
             [] {
               // Back returns to the hub and writes the settings in the same click.
               changeMenuScreen("settings");
               GlobalSave::saveSettings();
             },
             1.2, scene, pool, 15);
}

}  // namespace scenes
