/*
 * Tests how ApplicationMain builds the window attributes, merges config fields and command-line
 * overrides, and turns the result into platform window settings. It then compares the asset
 * manifest written by the build with one made from the source file sizes, and checks how
 * ManifestResources loads it into its default library, including the root path and an unreadable
 * manifest.
 */
#include "app/ApplicationMain.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/ManifestResources.h"
#include "orvane/Log.h"
#include "orvane/platform/EmbeddedFiles.h"
#include "src/app/GameAssets.h"

namespace {

using orvane::Value;

TEST(ApplicationMain, WithoutConfigTheWindowHasExactlyTheStartAttributes) {
  Value attributes = ApplicationMain::windowAttributes();
  std::vector<std::string> keys = attributes.asMap().keys();
  // The comparison is order-sensitive, so keys() must give this alphabetical order.
  EXPECT_EQ(keys, (std::vector<std::string>{"allowHighDPI", "alwaysOnTop", "borderless", "context", "element",
                                             "frameRate", "fullscreen", "height", "hidden", "maximized", "minimized",
                                             "parameters", "resizable", "title", "width", "x", "y"}));
  auto window = ApplicationMain::toPlatform(attributes, {});
  EXPECT_EQ(window.width, 900);
  EXPECT_EQ(window.height, 360);
  EXPECT_EQ(window.title, "Stonewick 2");
  EXPECT_EQ(window.frameRate, 30);
  EXPECT_TRUE(window.resizable);
  EXPECT_FALSE(window.fullscreen);
  EXPECT_FALSE(window.borderless);
  EXPECT_TRUE(window.depth);
  EXPECT_TRUE(window.stencil);
  EXPECT_TRUE(window.vsync);
  EXPECT_EQ(window.antialiasing, 0);
  EXPECT_EQ(window.colorDepth, 32);
  EXPECT_EQ(attributes.get("context").get("background").toInt(), 0xFFFFFF);
  EXPECT_TRUE(attributes.get("context").get("hardware").toBool());
}

TEST(ApplicationMain, ConfigFieldsLandWhereTheAttributeIsAndTheCommandLineHasTheLastWord) {
  Value attributes = ApplicationMain::windowAttributes();
  // vsync lands under context, where that attribute lives; bogus is dropped and rootPath sets no
  // window attribute.
  ApplicationMain::applyConfig(attributes, Value::map({{"vsync", false},
                                                       {"width", 640},
                                                       {"title", "Other"},
                                                       {"bogus", 1},
                                                       {"rootPath", "/somewhere"}}));
  EXPECT_FALSE(attributes.get("context").get("vsync").toBool(true));
  EXPECT_FALSE(attributes.has("vsync"));
  EXPECT_FALSE(attributes.has("bogus"));
  EXPECT_FALSE(attributes.get("context").has("bogus"));
  // The command line overrides the configured width of 640, the height keeps its default of 360,
  // and an unknown flag is ignored.
  auto window = ApplicationMain::toPlatform(
      attributes, {"--window-width=1280", "--window-fullscreen=true", "--window-vsync=true", "--other"});
  EXPECT_EQ(window.width, 1280);
  EXPECT_EQ(window.height, 360);
  EXPECT_EQ(window.title, "Other");
  EXPECT_TRUE(window.fullscreen);
  EXPECT_TRUE(window.vsync);
}

// --- the asset manifest --------------------------------------------------------------

std::string builtManifest() {
  // A missing file reads as an empty string, which the test then reports.
  std::ifstream in(std::string(STONEWICK_BINARY_DIR) + "/generated/manifest/default.json", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::int32_t> sourceSizes() {
  std::vector<std::int32_t> sizes;
  // Sizes follow the asset list's order, which is matched by index against the parsed manifest.
  for (const auto& [id, type] : ManifestResources::assetList()) {
    sizes.push_back(static_cast<std::int32_t>(game_assets::readSource(id).size()));
  }
  return sizes;
}

class ManifestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every listed asset is embedded and the built manifest is put at its path, so init reads what
    // the build wrote.
    for (const auto& [id, type] : ManifestResources::assetList()) game_assets::embed(id);
    game_assets::put(ManifestResources::kManifestPath, builtManifest());
  }
};

TEST_F(ManifestTest, TheBuiltManifestListsTheNineteenFilesWithTheirRealSizes) {
  std::string text = builtManifest();
  ASSERT_FALSE(text.empty()) << "the build writes the manifest";
  EXPECT_EQ(text, ManifestResources::manifestText(sourceSizes()));
  // rfind from position 0 only matches at the start, so this checks the prefix.
  EXPECT_EQ(text.rfind("{\"name\":null,\"assets\":\"ab", 0), 0u) << text.substr(0, 40);
  EXPECT_NE(text.find("\",\"rootPath\":null,\"version\":2,\"libraryArgs\":[],\"libraryType\":null}"),
            std::string::npos);
  EXPECT_NE(text.find("assets%2Flanguages%2Fen-US.json"), std::string::npos);

  auto assets = ManifestResources::parseManifest(text);
  ASSERT_EQ(assets.size(), 19u);
  EXPECT_EQ(assets[0].id, "assets/images/borders.png");
  EXPECT_EQ(assets[8].type, "TEXT");
  EXPECT_EQ(assets[18].id, "assets/sfx/quenbrook-splash.ogg");
  EXPECT_EQ(assets[18].type, "SOUND");
  EXPECT_EQ(assets[13].className, "__ASSET__assets_languages_en_us_json");
  EXPECT_EQ(assets[18].className, "__ASSET__assets_sfx_quenbrook_splash_ogg");
  for (std::size_t i = 0; i < assets.size(); ++i) EXPECT_EQ(assets[i].size, sourceSizes()[i]) << assets[i].id;
}

TEST_F(ManifestTest, InitRegistersTheDefaultLibraryThatFindsAssetsByExactPath) {
  orvane::LogCapture log;
  // An empty config gives the default library without any log lines.
  ManifestResources::init(Value());
  EXPECT_EQ(log.text(), "");
  ASSERT_EQ(ManifestResources::preloadLibraries.size(), 1u);
  EXPECT_TRUE(ManifestResources::preloadLibraryNames.empty());
  auto library = ManifestResources::getLibrary("default");
  ASSERT_EQ(library, ManifestResources::preloadLibraries[0]);
  ASSERT_TRUE(ManifestResources::rootPath);
  EXPECT_EQ(ManifestResources::rootPath->back(), '/');

  auto english = library->getText("assets/languages/en-US.json");
  ASSERT_TRUE(english);
  EXPECT_EQ(*english, game_assets::readSource("assets/languages/en-US.json"));
  EXPECT_EQ(library->getBytes("assets/sfx/btn_over.ogg").size(), game_assets::readSource("assets/sfx/btn_over.ogg").size());
  // Lookups are by exact path, so a change of case finds nothing.
  EXPECT_FALSE(library->exists("assets/languages/EN-US.json"));
  EXPECT_FALSE(library->getText("assets/languages/en-us.json"));
  // A file that is embedded but not listed in the manifest is not an asset of the library.
  EXPECT_FALSE(library->exists("assets/images/font_jagged_dreams.LICENSE")) << "embedded but not an asset";
}

TEST_F(ManifestTest, ARootPathFromTheConfigEndsWithASlash) {
  ManifestResources::init(Value::map({{"rootPath", "/games/sw2"}}));
  EXPECT_EQ(ManifestResources::rootPath, "/games/sw2/");
  // A root path that already ends with a slash gets no second one.
  ManifestResources::init(Value::map({{"rootPath", "/games/sw2/"}}));
  EXPECT_EQ(ManifestResources::rootPath, "/games/sw2/");
}

TEST_F(ManifestTest, AnUnreadableManifestIsLoggedAndLeavesAnEmptyLibrary) {
  // A manifest cut short mid-entry cannot be read.
  game_assets::put(ManifestResources::kManifestPath, "{\"name\":null,\"assets\":\"ab y2:id");
  orvane::LogCapture log;
  ManifestResources::init(Value());
  EXPECT_TRUE(log.contains("Cannot read the asset manifest")) << log.text();
  EXPECT_TRUE(ManifestResources::getLibrary("default")->assets().empty());
  // The built manifest is put back for later tests.
  game_assets::put(ManifestResources::kManifestPath, builtManifest());
}

}  // namespace
