// The main menu's construction and its frame: the sky, the scrolling ground,
// the background panel, the logo, the social buttons, the page transition,
// the screen of menuFrame, the corner texts and the menu's own pointer.
#include "scenes/Scene_MainMenu.h"

#include <cmath>
#include <numbers>

#include "app/Language.h"
#include "app/Main.h"
#include "app/SW2Helpers.h"
#include "app/Textures.h"
#include "app/WebAddresses.h"
#include "orvane/AssetManager.h"
#include "orvane/Color.h"
#include "orvane/Entity.h"
#include "orvane/Image.h"
#include "orvane/InputField.h"
#include "orvane/Log.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Scene.h"
#include "orvane/Web.h"
#include "scenes/Scene_Sky.h"

namespace scenes {
namespace {

// Each icon is 32 pixels wide with its left edge at x. The x values step by 37 (5, 42, 79, 116),
// which leaves 5 pixels between icons.
struct SocialButton {
  const char* id;  // also its atlas texture
  std::int32_t x;
};
constexpr SocialButton kSocialButtons[] = {
    {"redditButton", 116}, {"patreonButton", 79}, {"twitterButton", 42}, {"discordButton", 5}};

}  // namespace

Scene_MainMenu::Scene_MainMenu(std::string sceneName, std::shared_ptr<orvane::Scene> scene)
    : Scene_Base(std::move(sceneName), std::move(scene)) {
  // Only the first menu of a run sends the request. newsRequestSent stays set, so any later menu
  // goes to handleLoadError instead.
  sendNewsRequest();
  menuData = SW2Helpers::createQuadPoolEntity(Textures::textures, 35);
  // Kept as the menu has always had it; nothing draws it.
  if (std::shared_ptr<orvane::Image> skyImage = orvane::AssetManager::getImage("sky")) {
    skyEntity = SW2Helpers::createQuadPoolEntity(skyImage, 0);
  }
  // The world list is drawn into this off-screen scene, which is cleared to fully transparent. It
  // is shown through saveListDataEntity on layer 36, one above the menu pool's 35.
  saveListData = std::make_shared<orvane::Scene>(598, 139);
  saveListData->setup2D(598, 139, orvane::Color(0x00000000u));
  auto listImage = std::make_shared<orvane::Image>();
  listImage->fromScene(*saveListData);
  // Sampled upside down: render targets keep their rows bottom first.
  saveListDataEntity = listImage->toEntity(std::nullopt, false, true);
  saveListDataEntity->isTransparent = true;
  saveListDataEntity->layer = 36;
  saveListMenuData = SW2Helpers::createQuadPoolEntity(Textures::textures, 35);
  if (std::shared_ptr<orvane::Image> header = orvane::AssetManager::getImage("header")) {
    headerEntity = header->toEntity();
    headerEntity->isTransparent = true;
    // Layer 12 keeps the logo under the menu pool. With no header image, headerEntity stays null,
    // and logic checks for that.
    headerEntity->layer = 12;
  }
}

Scene_MainMenu::~Scene_MainMenu() {
  // The text boxes live with the menu: none may keep the keyboard after it.
  for (auto& [id, record] : fields) record.input->set_focused(false);
  // fields is static, so this clear drops every text-box record, not only the ones this menu made.
  fields.clear();
}

void Scene_MainMenu::init() {
  Scene_Base::init();
  sky = Scene_Base::create<Scene_Sky>(std::string("menuSky"), scene);
  sky->menu = true;
  addChildScene(sky);
  generateTitleBG();
  sky->reloadClouds();
  sky->resize();
}

void Scene_MainMenu::followAtlas() {
  const std::shared_ptr<orvane::Image>& atlas = Textures::textures;
  if (!atlas) return;
  for (const auto& pool : {menuData, saveListMenuData, titleScreenBGEntity}) {
    // Pools are compared to the atlas by pointer: a pool is retextured only once the atlas object
    // is replaced. A null atlas returns early and leaves every pool as it is.
    if (pool && pool->get_texture() != atlas) pool->set_texture(atlas);
  }
}

void Scene_MainMenu::logic() {
  Scene_Base::logic();
  Main& main = *Main::Instance;
  const double w = Main::screenWidth, h = Main::screenHeight;
  followAtlas();
  // The pool is emptied here and drawn at the end of logic, so everything drawn in between lands
  // in this frame's pool.
  menuData->clearPool();
  mouseX = static_cast<std::int32_t>(main.mouse.x);
  mouseY = static_cast<std::int32_t>(main.mouse.y);

  // The menu's sky runs ten times as fast as the game's.
  if (sky && sky->weatherAndTime) {
    for (int i = 0; i < 10; ++i) {
      sky->weatherAndTime->tickTimeOfDay(main.timeDelta);
      sky->weatherAndTime->tickSkySpot(main.timeDelta);
    }
  }

  if (titleScreenBGEntity && w > 0) {
    // t grows by 2.5 a second, and x swings between -2w and 0 along a sine with period w in t. For
    // w = 800, t mod w = 200 gives x = -1600 and t mod w = 600 gives x = 0, so one full sway takes
    // 320 s.
    const double t = main.lastTime / 1000 * 50 / 20;
    const double x = std::trunc((-std::sin(2 * std::numbers::pi * std::fmod(t, w) / w) - 1) * w);
    titleScreenBGEntity->transform.reset().translate(x, 0);
    scene->draw(titleScreenBGEntity);
  }
  if (const std::shared_ptr<orvane::Rectangle>& panel = Textures::get("menuBG")) {
    // The panel is scaled by the screen height over its own height, so it spans the whole screen
    // height. The zero check keeps the division defined.
    if (panel->get_height() > 0) draw(*menuData, *panel, 1, 0, 0, h / panel->get_height(), 0, 0);
  }
  if (headerEntity) scene->draw(headerEntity);

  // This flag is reset each frame. runSocialButtons sets it again while one of its buttons is
  // hovered.
  newspaperCursor = false;
  runSocialButtons();
  runMenuTransition(main.timeDelta);
  if (menuFrame != shownPage_) {
    shownPage_ = menuFrame;
    ORVANE_LOG("Menu page: " + shownPage_);
  }
  renderScreen();

  drawString(Language::get("BY_QUENBROOK"), w - 105, h - 30, 20, *scene, 1, 0xFFFFFF, 0, 0x000000u, 2, 100);
  drawString(Language::version, w - 105, 5, 20, *scene, 1, 0xFFFFFF, 0, 0x000000u, 2, 100);
  // It is drawn after the corner texts, so the cursor's quad comes last in the pool.
  if (newspaperCursor) drawNewspaperCursor();

  menuData->resetUnusedQuads();
  scene->draw(menuData);
}

void Scene_MainMenu::drawNewspaperCursor() {
  if (const std::shared_ptr<orvane::Rectangle>& paper = Textures::get("newspaper")) {
    draw(*menuData, *paper, 1, 0, 0, 1, mouseX, mouseY);
  }
}

void Scene_MainMenu::runSocialButtons() {
  Main& main = *Main::Instance;
  for (const SocialButton& button : kSocialButtons) {
    const std::string id = button.id;
    // While a button is hovered, the system cursor is hidden and the newspaper cursor takes its
    // place. A click on a button whose address is empty only writes to the log.
    const bool over = buttonLogic(id, button.x, 5, 32, 32, [id] {
      const std::string page = WebAddresses::socialPage(id);
      if (page.empty()) {
        ORVANE_LOG("The page of " + id + " has no address: nothing to open");
        return;
      }
      orvane::Web::open(page);
    });
    if (over) {
      newspaperCursor = true;
      main.cursor = orvane::platform::Cursor::None;
    }
    if (const std::shared_ptr<orvane::Rectangle>& icon = Textures::get(button.id)) {
      tempDrawRectangles[0].set(0, 0, 32, 32);
      // The icon is drawn after buttonLogic, so buttonRender returns this frame's state. A hovered
      // or pressed button drops its icon from y 5 to y 10.
      tempDrawPoints[0].set(button.x, buttonRender(button.id) > 0 ? 10 : 5);
      copyPixels(*menuData, *icon, tempDrawRectangles[0], tempDrawPoints[0]);
    }
  }
}

}  // namespace scenes
