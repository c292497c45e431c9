#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "scenes/Scene_Base.h"

class SaveFileMeta;
namespace orvane {
class BitmapFontEntity;
class Entity;
class InputField;
class LocalStorage;
class QuadPoolEntity;
class Scene;
}  // namespace orvane

namespace scenes {

class Scene_Sky;

// The scene from start-up until a world is entered, and again after
// save-and-quit: a set of screens named by `menuFrame`, each drawn and run
// by `logic` in every frame over the animated sky and the scrolling ground
// strip, with the logo, the social buttons and the corner texts.
//
// The menus are immediate-mode: a screen calls one widget per control in
// every frame, and the widget draws itself and acts on the pointer in the
// same call. The only state kept between frames is in the widget statics
// below (shared with the game's pause menu) and in records keyed by a
// control's label and position or by the caller's id.
//
// The operations are split by concern: the frame and the screens in
// Scene_MainMenu.cpp and Scene_MainMenuScreens.cpp, the world list in
// Scene_MainMenuWorldList.cpp, the widgets in Scene_MainMenuWidgets.cpp and
// Scene_MainMenuTextbox.cpp, the news in Scene_MainMenuNews.cpp, the page
// state in Scene_MainMenuPages.cpp, starting worlds in
// Scene_MainMenuWorlds.cpp, the world pages in Scene_MainMenuWorldPages.cpp
// and the settings pages in Scene_MainMenuSettings.cpp.
class Scene_MainMenu : public Scene_Base {
 public:
  using Callback = std::function<void()>;

  Scene_MainMenu(std::string sceneName, std::shared_ptr<orvane::Scene> scene);
  ~Scene_MainMenu() override;

  void init() override;
  void logic() override;

  // ---- page state, shared with the pause menu ----

  // The page shown. A change started by changeMenuScreen shows after 0.1 s
  // of frame time; showMenuScreen shows a page at once.
  static inline std::string menuFrame = "main";
  static inline std::string nextMenu;
  static inline double menuTimer = 0;
  static void changeMenuScreen(const std::string& screen = "main");
  // Shows the page at once and ends a change still under way, which would
  // otherwise take the page back at the next transition step: a world
  // opened while the world list came in would pause onto the list.
  static void showMenuScreen(const std::string& screen);
  // The page transition, run once a frame by the main menu and the pause
  // menu before they draw the page of menuFrame.
  static void runMenuTransition(double timeDelta);

  // ---- widgets ----

  // The one button that holds the pointer: its key and state (1 hovered,
  // 2 pressed). Its id is cleared in place when the pointer leaves it.
  struct MouseButtonState {
    std::string id;
    std::int32_t state = 0;
  };
  // A bare hot spot run by buttonLogic; its place is the one of its first
  // call.
  struct HotSpot {
    std::string id;
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    std::int32_t state = 0;  // 0 idle, 1 hovered, 2 pressed
  };
  // A live text box: its text entity (from the text cache), the editable
  // field around it and the engine tick of the last frame it was drawn in.
  struct TextboxRecord {
    std::shared_ptr<orvane::BitmapFontEntity> textField;
    std::shared_ptr<orvane::InputField> input;
    std::uint32_t tick = 0;
    // What the log was last told of the box, when frames are reported.
    bool reportedFocus = false;
    std::string reportedText;
  };

  static MouseButtonState mouseButtonStates;
  // The engine tick in which no hover sound may start (a click sets it one
  // tick ahead, so the next screen's button under the pointer stays quiet).
  static inline std::int64_t buttonSoundPause = -1;
  static std::map<std::string, TextboxRecord> fields;

  // The wide menu bar with a left-aligned label, sliding with the page
  // transition; a click while menuTimer is 0.5 or more plays its sound but
  // does not act. onRelease runs at the next release of the left button
  // after a press on the bar.
  static void addButton2(const std::string& label, double x, double y, const Callback& onClick, double scale,
                         orvane::Scene& scene, orvane::QuadPoolEntity& pool, std::int32_t width = 5,
                         bool disabled = false, const Callback& onRelease = nullptr);
  // A three-piece button `width` cells of 16 pixels wide (plus its two
  // ends), centred on x, with a centred label; a click acts at once.
  static void addButton(const std::string& label, double x, double y, const Callback& onClick, double scale,
                        orvane::Scene& scene, orvane::QuadPoolEntity& pool, std::int32_t width = 5,
                        bool disabled = false);
  // "label" + "x" + x + "y" + y, the numbers in their shortest decimal form.
  static std::string buttonKey(const std::string& label, double x, double y);
  // The shortest decimal text that reads back as the number (144, not 144.0).
  static std::string numberText(double value);

  // A hot spot for a picture the caller draws: true while the pointer is
  // strictly inside; onClick runs in the first frame of a press on it.
  bool buttonLogic(const std::string& id, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                   const Callback& onClick);
  // The state of a hot spot run by buttonLogic earlier in the frame; 0 for
  // an id never run.
  std::int32_t buttonRender(const std::string& id) const;

  // A one-line text box around the engine's text field. `text` is the
  // caller's current value: the box starts from it and calls onChange with
  // its own text whenever the two differ. size is the inner height in pixels
  // (15 when unset), width the box's width in cells of 16 pixels (20 when
  // unset). allowedCharacters names a preset ("alphanumeric", "name",
  // "number"); another name or null leaves the field's own filter. The last
  // argument is accepted and not read.
  void addTextbox(const std::string& id, const std::optional<std::string>& text,
                  const std::function<void(const std::string&)>& onChange, double x, double y,
                  std::optional<std::int32_t> size, orvane::QuadPoolEntity& pool,
                  std::optional<double> width = std::nullopt, std::optional<std::int32_t> maxLength = std::nullopt,
                  const std::optional<std::string>& allowedCharacters = std::string("alphanumeric"),
                  bool unused = false);
  // Tells the log of the box's focus and text as they change.
  static void reportTextbox(const std::string& id, TextboxRecord& record);
  // The character-class body of a filter preset; empty for any other name.
  static std::string allowedCharactersOf(const std::optional<std::string>& preset);

  // Builds the random strip of ground tiles, three screens wide, that
  // scrolls behind the title screen.
  void generateTitleBG();

  // ---- screens ----

  // The settings pages ("settings", "settings1" to "settings4"), shared
  // with the pause menu, which passes its own scene and pool and true.
  static void renderSettings(orvane::Scene& scene, orvane::QuadPoolEntity& pool, bool inGame = false);
  // The world pages reached from the world list ("newWorld", "editWorld",
  // "confirmDelete", "failLoad", "cannotOpen", "worldInfo",
  // "confirmLoadFuture"): draws
  // and runs the one menuFrame names.
  void renderWorldPages();
  // Whether the id names one of the world pages.
  static bool isWorldPage(const std::string& id);
  // The information icon of a world-list row: reads the world's data into
  // toEditInfo and goes to "worldInfo".
  void readWorldInfo(const std::string& name, const SaveFileMeta& meta);
  // As much of a world's shown name as the world pages can show (toEditN):
  // what a line across the whole screen holds at the size they draw it in.
  // They build their texts from it in every frame, and a name from an
  // edited list can be of any length.
  static std::string shownName(const std::string& visibleName);

  // ---- starting worlds ----

  // Creates the world newWorldName with the seed newWorldSeed (a random one
  // when unset) and starts it; false when nothing was started.
  bool newWorld(const std::string& gameMode = "creative");
  // Starts the world saveName: by loading it when loadWorld is set, else as
  // a new world bound to saveFile.
  void startGame(const std::string& gameMode = "survival",
                 const std::shared_ptr<orvane::LocalStorage>& saveFile = nullptr);
  // A click on a saved world: opens it unless a newer game saved it.
  void loadWorldClick(const std::string& name, const SaveFileMeta& meta, bool force = false);

  // ---- news ----

  // The answer of the news request: URL-encoded variables, of which the
  // known ones that are present replace their members.
  void handleLoadSuccessful(const std::string& answer);
  void handleLoadError(const std::string& message);
  // The news is asked for at most once per run: set by the first menu that
  // sends the request.
  static inline bool newsRequestSent = false;

  // ---- the world list's geometry ----

  // The list's height for `worlds` rows, and the thumb of the scroll bar
  // (top relative to the track, height) at a scroll offset.
  static double saveListHeight(std::size_t worlds);
  struct Thumb {
    std::int32_t top = 0;
    std::int32_t height = 0;
  };
  static Thumb saveListThumb(double scroll, double listHeight);
  // The scroll offset within its range for a list of that height.
  static double clampSaveListScroll(double scroll, double listHeight);

  // ---- state ----

  std::int32_t mouseX = 0;
  std::int32_t mouseY = 0;
  bool newspaperCursor = false;
  std::shared_ptr<Scene_Sky> sky;
  std::shared_ptr<orvane::QuadPoolEntity> skyEntity;
  std::shared_ptr<orvane::Entity> headerEntity;
  std::shared_ptr<orvane::QuadPoolEntity> menuData;
  std::shared_ptr<orvane::QuadPoolEntity> titleScreenBGEntity;
  std::shared_ptr<orvane::Scene> saveListData;
  std::shared_ptr<orvane::Entity> saveListDataEntity;
  std::shared_ptr<orvane::QuadPoolEntity> saveListMenuData;
  double saveListScroll = 0;
  std::string toEdit;
  std::string toEditN;
  // Why the world the list tried to open could not be read now ("cannotOpen").
  std::string openFailure;
  std::string editWorldName;
  struct WorldInfo {
    std::string date, dateCreated, createdVersion, lastOpenedVersion, seed, spawnSpot;
  };
  WorldInfo toEditInfo;
  std::string gameMode = "survival";
  std::string saveName;
  bool loadWorld = false;
  std::optional<std::string> newWorldName;
  std::optional<std::string> newWorldSeed;
  std::string latestVersion;
  std::string newsMessage;
  std::string newsMessageURL;
  std::string updateURL;
  std::string updateNotes;
  bool failedToConnectToWebsite = false;
  std::map<std::string, HotSpot> buttonsToRender;

 private:
  // The screens of logic's step by step.
  void sendNewsRequest();
  void runSocialButtons();
  void renderScreen();
  void renderTitleScreen();
  void renderGameTypeScreen();
  void renderHelpScreen();
  void renderCreditsScreen();
  void renderWorldList();
  void renderUpdateNotice();
  void renderNewsLine();
  void drawNewspaperCursor();
  // The pools on the texture atlas follow a texture pack chosen since.
  void followAtlas();

  // The page drawn in the last frame; each new one is logged.
  std::string shownPage_;
};

}  // namespace scenes
