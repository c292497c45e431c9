// The atlas without GL: where the description's textures land, the lookups,
// reading the description, and the texture-pack files that are turned away
// before anything is built.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/Language.h"
#include "app/Textures.h"
#include "orvane/AssetManager.h"
#include "orvane/Image.h"
#include "orvane/Log.h"
#include "orvane/platform/Dialog.h"
#include "orvane/platform/MainThreadQueue.h"
#include "orvane/platform/PixelBuffer.h"
#include "orvane/platform/Png.h"
#include "src/app/TexturesFixture.h"
#include "support/DrainUntil.h"

namespace {

using textures_fixture::resetTextures;

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using orvane::Point;
using orvane::Rectangle;
using orvane::platform::Dialog;
using orvane::platform::DialogRequest;
using orvane::platform::DialogResult;
using orvane::platform::PixelBuffer;
using orvane::platform::Png;

using Box = std::array<double, 4>;
// Flattens a rectangle into x, y, width and height, so that one EXPECT_EQ compares a whole
// rectangle and prints all four numbers when it fails.
Box box(const Rectangle& r) { return {r.x, r.y, r.get_width(), r.get_height()}; }

// Reads the built-in description from the source tree. ordered_json keeps the textures in file
// order, and placement follows that order. A missing or broken file throws from parse.
ordered_json builtInDescription() {
  std::ifstream in(std::string(STONEWICK_SOURCE_DIR) + "/assets/images/textures.json");
  return ordered_json::parse(in);
}

// Textures keeps its atlas, maps and state in statics, so each test starts and ends with
// resetTextures. Otherwise one test's entries would leak into the next.
class TexturesTest : public ::testing::Test {
 protected:
  void SetUp() override { resetTextures(); }
  void TearDown() override { resetTextures(); }

  // Turns a pixel rectangle into indices on the 64 by 64 grid of 16-pixel cells, as row * 64 +
  // column, rounding each size up to whole cells. A 48 by 32 boulder at (0, 0) covers 3 columns by
  // 2 rows, which is cells 0, 1, 2, 64, 65 and 66.
  static std::set<std::int32_t> cellsOf(const Rectangle& entry) {
    std::set<std::int32_t> cells;
    // Division truncates, so this is the cell holding the top-left corner. It is exact only
    // because every entry starts on a cell boundary, which the size loop below checks.
    auto column = static_cast<std::int32_t>(entry.x) / 16, row = static_cast<std::int32_t>(entry.y) / 16;
    for (std::int32_t dy = 0; dy < (static_cast<std::int32_t>(entry.get_height()) + 15) / 16; ++dy) {
      for (std::int32_t dx = 0; dx < (static_cast<std::int32_t>(entry.get_width()) + 15) / 16; ++dx) {
        cells.insert((row + dy) * 64 + column + dx);
      }
    }
    return cells;
  }
};

TEST_F(TexturesTest, TheBuiltInPackFills1258CellsWithoutOverlapAndAtItsPixelSizes) {
  Textures::texturePackJson = builtInDescription();
  std::vector<Textures::Placement> placed;
  Textures::placeTextures([&](const Textures::Placement& p) { placed.push_back(p); });

  // 257 textures cover 1258 of the 4096 cells. texturesUnoccupied must have lost exactly the
  // covered cells, and each one is also checked below.
  ASSERT_EQ(placed.size(), 257u);
  EXPECT_EQ(4096u - Textures::texturesUnoccupied.size(), 1258u);
  EXPECT_EQ(Textures::blockTextureMap.size(), 257u);

  std::set<std::int32_t> taken;
  for (const auto& p : placed) {
    // Each placement is looked up by key; the atlas entry sits at the spot (in cells) times 16 and
    // keeps the source's pixel size, not a whole number of cells.
    const Rectangle& entry = *Textures::get(p.key);
    EXPECT_EQ(entry.x, 16 * p.spot.x) << p.key;
    EXPECT_EQ(entry.y, 16 * p.spot.y) << p.key;
    EXPECT_EQ(entry.get_width(), p.source.get_width()) << p.key << ": the entry keeps the pixel size";
    EXPECT_EQ(entry.get_height(), p.source.get_height()) << p.key;
    EXPECT_LE(entry.get_right(), 1024) << p.key;
    EXPECT_LE(entry.get_bottom(), 1024) << p.key;
    for (std::int32_t cell : cellsOf(entry)) {
      // insert reports false when another texture already claimed the cell, which is how an
      // overlap shows up.
      EXPECT_TRUE(taken.insert(cell).second) << p.key << " overlaps another texture at cell " << cell;
      EXPECT_EQ(Textures::texturesUnoccupied.count(cell), 0u) << p.key;
    }
  }

  // First fit in cell order, worked out here on a plain grid.
  std::vector<bool> used(64 * 64, false);
  // Replays first fit on a plain grid. Cells are scanned row by row, a start that would cross
  // column 63 or row 63 is skipped, and the first start whose w by h cells are all free wins. The
  // winning cells are then marked in description order.
  for (const auto& p : placed) {
    int w = (static_cast<int>(p.source.get_width()) + 15) / 16, h = (static_cast<int>(p.source.get_height()) + 15) / 16;
    int first = -1;
    for (int k = 0; k < 64 * 64 && first < 0; ++k) {
      // k % 64 is the column and k / 64 the row. A 2-wide texture may start at column 62 but not
      // at 63.
      if (k % 64 + w > 64 || k / 64 + h > 64) continue;
      bool free = true;
      for (int dy = 0; dy < h && free; ++dy)
        for (int dx = 0; dx < w && free; ++dx) free = !used[(k / 64 + dy) * 64 + k % 64 + dx];
      if (free) first = k;
    }
    ASSERT_GE(first, 0) << p.key;
    EXPECT_EQ(p.spot, Point(first % 64, first / 64)) << p.key;
    for (int dy = 0; dy < h; ++dy)
      for (int dx = 0; dx < w; ++dx) used[(first / 64 + dy) * 64 + first % 64 + dx] = true;
  }
  // "black" comes first in the file and takes cell 0. "missing" comes next and takes cell 1, which
  // is pixel x 16.
  EXPECT_EQ(placed.front().key, "black");
  EXPECT_EQ(box(*Textures::get("black")), (Box{0, 0, 16, 16}));
  EXPECT_EQ(box(*Textures::get("missing")), (Box{16, 0, 16, 16}));

  // Expected pixel sizes and cell counts. 31 by 33 rounds up to 2 by 3 cells. 330 by 133 becomes
  // 21 by 9, which is 189 cells. 240 by 16 is exactly 15 cells.
  struct Size {
    const char* id;
    double width, height;
    std::size_t cells;
  } sizes[] = {{"boulder", 48, 32, 6},
               {"inventoryBox1", 31, 33, 6},
               {"transparentInventoryBlock", 1, 1, 1},
               {"inventoryGraphic", 330, 133, 21 * 9},
               {"cloud3", 240, 16, 15},
               {"char41", 32, 32, 4}};
  for (const auto& size : sizes) {
    const Rectangle& entry = *Textures::get(size.id);
    EXPECT_EQ(entry.get_width(), size.width) << size.id;
    EXPECT_EQ(entry.get_height(), size.height) << size.id;
    EXPECT_EQ(cellsOf(entry).size(), size.cells) << size.id;
    // Both remainders are non-negative, so a zero sum means x and y are both multiples of 16.
    EXPECT_EQ(static_cast<int>(entry.x) % 16 + static_cast<int>(entry.y) % 16, 0) << size.id;
  }

  // Returns a copy of the placement with that key. On a miss it records a failure and hands back
  // an empty Placement, so the remaining checks still run.
  auto find = [&](const std::string& key) {
    for (const auto& p : placed)
      if (p.key == key) return p;
    ADD_FAILURE() << key << " was not placed";
    return Textures::Placement{};
  };
  // Flipped variants read the same square of the sheet as their sibling and differ only in the
  // flip flags.
  struct Flip {
    const char* id;
    const char* sibling;
    bool flipX, flipY;
  } flips[] = {{"torch2", "torch1", true, false},   {"spikes_ceiling", "spikes_floor", false, true},
               {"cobweb2", "cobweb1", true, false}, {"cobweb3", "cobweb1", false, true},
               {"cobweb4", "cobweb1", true, true},  {"mushrooms2", "mushrooms1", true, false}};
  for (const auto& flip : flips) {
    auto p = find(flip.id);
    EXPECT_EQ(p.flipX, flip.flipX) << flip.id;
    EXPECT_EQ(p.flipY, flip.flipY) << flip.id;
    EXPECT_EQ(box(p.source), box(find(flip.sibling).source)) << flip.id << " reads its sibling's square";
    EXPECT_EQ(p.file, "textures.png");
  }
  EXPECT_FALSE(find("torch1").flipX);
  // fireG is a 96 by 16 strip, six units wide, so a source is not always one square.
  EXPECT_EQ(find("fireG").source.get_width(), 96);
  EXPECT_EQ(find("fireG").source.get_height(), 16);
}

TEST_F(TexturesTest, NearestUnoccupiedIsFirstFitInCellOrder) {
  // The map's keys are the free cells. A test takes a cell by erasing its key, and the bool values
  // are not what the cases vary.
  auto allFree = [] {
    std::map<std::int32_t, bool> cells;
    for (std::int32_t i = 0; i < 4096; ++i) cells[i] = true;
    return cells;
  };
  // Each case lists the cells already taken, a size in cells, and either the expected spot or,
  // when fails is set, the expectation that the spot stays (7, 7) and an error is logged.
  struct Case {
    const char* name;
    std::vector<std::int32_t> taken;
    std::int32_t width, height;
    Point expected;
    bool fails;
  } cases[] = {
      {"empty grid", {}, 1, 1, Point(0, 0), false},
      {"first free cell", {0, 1}, 1, 1, Point(2, 0), false},
      {"64 wide fits column 0 only", {}, 64, 1, Point(0, 0), false},
      {"64 wide moves to the next whole free row", {5}, 64, 1, Point(0, 1), false},
      {"65 wide never fits", {}, 65, 1, Point(7, 7), true},
      {"the right edge: 2 wide cannot start in column 63",
       {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
        21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41,
        42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62},
       2,
       1,
       Point(0, 1),
       false},
      {"a hole too small is stepped over", {1, 65}, 2, 2, Point(2, 0), false},
      {"a texture reaching below row 63 never fits", {}, 1, 65, Point(7, 7), true},
      {"the bottom row still takes a texture of one row", {}, 1, 64, Point(0, 0), false},
      {"no width takes the first free cell", {0}, 0, 3, Point(1, 0), false},
  };
  for (const auto& c : cases) {
    auto cells = allFree();
    for (std::int32_t cell : c.taken) cells.erase(cell);
    // The sentinel (7, 7) shows that on failure the spot is left as it came in, not reset.
    Point spot(7, 7);
    orvane::LogCapture log;
    Textures::nearestUnoccupied(spot, cells, c.width, c.height);
    EXPECT_EQ(spot, c.expected) << c.name;
    EXPECT_EQ(log.contains("Error! Failed to find available texture spot."), c.fails) << c.name;
  }

  // Only the bottom row left: a one-row texture lands there, a two-row one
  // finds nothing.
  std::map<std::int32_t, bool> lastRow;
  // Only cells 4032 to 4095 are free. A 3 by 1 texture lands at (0, 63), while a 1 by 2 texture
  // would need row 64 and finds nothing.
  for (std::int32_t i = 63 * 64; i < 4096; ++i) lastRow[i] = true;
  Point spot;
  Textures::nearestUnoccupied(spot, lastRow, 3, 1);
  EXPECT_EQ(spot, Point(0, 63));
  orvane::LogCapture log;
  // The spot is set to (1, 1) in the same expression, so the failed search must leave exactly (1,
  // 1).
  Textures::nearestUnoccupied(spot.set(1, 1), lastRow, 1, 2);
  EXPECT_EQ(spot, Point(1, 1));
  EXPECT_TRUE(log.contains("Error! Failed to find available texture spot."));
}

TEST_F(TexturesTest, ATextureWithoutAPlaceTakesThePlaceOfTheOneBeforeIt) {
  // Units are 16 pixels. "small" takes cell 0, so row 0 can no longer hold the 64-cell "wide",
  // which goes to row 1. "tooWide" at 65 cells fits nowhere.
  Textures::texturePackJson = ordered_json::parse(R"({"images": [{"meta": {"file": "a.png", "unit_size": 16},
      "textures": {"small": {}, "wide": {"width": 64}, "tooWide": {"width": 65}, "after": {}}}]})");
  orvane::LogCapture log;
  std::vector<Textures::Placement> placed;
  Textures::placeTextures([&](const Textures::Placement& p) { placed.push_back(p); });

  EXPECT_EQ(box(*Textures::get("small")), (Box{0, 0, 16, 16}));
  EXPECT_EQ(box(*Textures::get("wide")), (Box{0, 16, 1024, 16})) << "a whole row, below the small one";
  EXPECT_TRUE(log.contains("Error! Failed to find available texture spot."));
  // The failed search leaves the spot that "wide" received, (0, 1). The entry is still made there,
  // at 65 times 16, or 1040 pixels wide, and it is still handed to the callback.
  EXPECT_EQ(box(*Textures::get("tooWide")), (Box{0, 16, 1040, 16})) << "entered where 'wide' went";
  ASSERT_EQ(placed.size(), 4u);
  EXPECT_EQ(placed[2].spot, Point(0, 1)) << "and drawn there too";
  // "after" is one cell, and cell 1 is the first free one, so it lands at pixel x 16.
  EXPECT_EQ(box(*Textures::get("after")), (Box{16, 0, 16, 16}));

  // A first texture without a place goes to the first cell.
  Textures::blockTextureMap.clear();
  // With no earlier placement the spot keeps its starting value (0, 0). The 65-cell height is
  // entered as 1040 pixels anyway.
  Textures::texturePackJson = ordered_json::parse(
      R"({"images": [{"meta": {"file": "a.png", "unit_size": 16}, "textures": {"huge": {"height": 65}}}]})");
  Textures::placeTextures();
  EXPECT_EQ(box(*Textures::get("huge")), (Box{0, 0, 16, 1040}));
}

TEST_F(TexturesTest, RecordFieldsDefaultAsTheDescriptionSays) {
  // With unit 24, "plain" defaults to x 0, y 0 and one unit square. "sized" scales by the unit to
  // 48, 24, 36 and 12. "halfFlip" has flip values that are not the boolean true. The second sheet
  // has no unit_size at all.
  Textures::texturePackJson = ordered_json::parse(R"({"images": [
      {"meta": {"file": "a.png", "unit_size": 24}, "textures": {
          "plain": {}, "sized": {"x": 2, "y": 1, "width": 1.5, "height": 0.5}, "halfFlip": {"flipX": "yes", "flipY": 1}}},
      {"meta": {"file": "b.png"}, "textures": {"noUnit": {"x": 3, "width": 4}}}]})");
  std::vector<Textures::Placement> placed;
  Textures::placeTextures([&](const Textures::Placement& p) { placed.push_back(p); });
  ASSERT_EQ(placed.size(), 4u);
  EXPECT_EQ(box(placed[0].source), (Box{0, 0, 24, 24}));
  EXPECT_EQ(box(placed[1].source), (Box{48, 24, 36, 12}));
  EXPECT_FALSE(placed[2].flipX) << "only the value true flips";
  EXPECT_FALSE(placed[2].flipY);
  EXPECT_EQ(box(placed[3].source), (Box{0, 0, 0, 0})) << "no unit size counts as 0";
  EXPECT_EQ(placed[3].file, "b.png");
  // Placement order gives this. "plain" (24 pixels, so 2 by 2 cells) takes cells 0 and 1. "sized"
  // (36 by 12, so 3 by 1) takes cells 2 to 4. "halfFlip" (2 by 2) takes cells 5 and 6. The
  // zero-size "noUnit" gets cell 7, which is x 112.
  EXPECT_EQ(box(*Textures::get("noUnit")), (Box{112, 0, 0, 0})) << "no cells: at the first free one, cell 7";
  EXPECT_EQ(Textures::get("sized")->x, 32) << "24 pixels take 2 cells";
}

TEST_F(TexturesTest, LookupsWithNamespacesAndTheMissingEntry) {
  // Before any placement the map is empty, with not even a "missing" entry to fall back on, so the
  // lookup gives null.
  EXPECT_EQ(Textures::get("stone"), nullptr) << "no entries, no \"missing\": null";
  EXPECT_FALSE(Textures::hasTexture("stone"));

  Textures::texturePackJson = builtInDescription();
  // A key written as id[namespace] is what the two-argument lookup finds for ("ember", "hearth").
  // The plain id "ember" then has no entry.
  Textures::texturePackJson["images"][0]["textures"]["ember[hearth]"] = ordered_json::object();
  Textures::placeTextures();

  const auto& missing = Textures::get("missing");
  ASSERT_NE(missing, nullptr);
  // An unknown id returns the shared pointer stored under "missing" itself, not a copy.
  EXPECT_EQ(Textures::get("no_such_texture").get(), missing.get()) << "the map's own object";
  EXPECT_NE(Textures::get("stone").get(), missing.get());
  EXPECT_EQ(Textures::get("stone", "").get(), Textures::get("stone").get());
  EXPECT_EQ(Textures::get("stone", "stonewick_2").get(), missing.get()) << "entries are stored under plain ids";
  EXPECT_TRUE(Textures::hasTexture("stone"));
  EXPECT_TRUE(Textures::hasTexture("stone", ""));
  EXPECT_FALSE(Textures::hasTexture("stone", "stonewick_2"));
  EXPECT_FALSE(Textures::hasTexture("no_such_texture"));

  EXPECT_TRUE(Textures::hasTexture("ember", "hearth"));
  EXPECT_NE(Textures::get("ember", "hearth").get(), missing.get());
  EXPECT_FALSE(Textures::hasTexture("ember"));

  // A rebuild enters new rectangles under the same keys and keeps the rest.
  Textures::blockTextureMap["leftover"] = std::make_shared<Rectangle>(1, 2, 3, 4);
  auto before = Textures::get("stone");
  Textures::placeTextures();
  EXPECT_NE(Textures::get("stone").get(), before.get());
  EXPECT_EQ(box(*Textures::get("stone")), box(*before));
  EXPECT_TRUE(Textures::hasTexture("leftover"));
}

// ------------------------------------------------------------ the description

TEST_F(TexturesTest, AnUnusableDescriptionIsLoggedAndLeavesNothingToWaitFor) {
  // Each fixture fails at a different stage: the file is absent, the JSON is cut short, "images"
  // is not an array, or an image lacks "file". Each case expects its own message after the common
  // prefix.
  struct Case {
    const char* path;
    const char* error;
  } cases[] = {
      {"tests/fixtures/texturepack/no-such-file.json", "no embedded file"},
      {"tests/fixtures/texturepack/truncated.json", "parse error"},
      {"tests/fixtures/texturepack/images-not-a-list.json", "\"images\" is not a list"},
      {"tests/fixtures/texturepack/image-without-file.json", "key 'file' not found"},
  };
  for (const auto& c : cases) {
    resetTextures();
    // The state is forced back to INIT so the check shows that init itself moves it to DONE on
    // failure, leaving nothing waiting on images.
    Textures::state = TextureLoadingState::INIT;
    orvane::LogCapture log;
    Textures::texturePackInit(c.path, "tests/fixtures/images/");
    EXPECT_EQ(Textures::state, TextureLoadingState::DONE) << c.path;
    EXPECT_TRUE(log.contains("Couldn't load texture pack JSON! ")) << c.path << ": " << log.text();
    EXPECT_TRUE(log.contains(c.error)) << c.path << ": " << log.text();
    EXPECT_NE(Textures::texturesScene, nullptr) << "the target is made before the guarded part";
  }
}

TEST_F(TexturesTest, InitRequestsEverySheetAndAFailedOneStillCountsAsLoaded) {
  orvane::LogCapture log;
  Textures::texturePackInit("tests/fixtures/texturepack/pack.json", "tests/fixtures/images/");
  // A good description requests one image per sheet it names, whether or not that image can load,
  // and leaves the state at LOADING_IMAGES.
  EXPECT_EQ(Textures::state, TextureLoadingState::LOADING_IMAGES);
  EXPECT_EQ(Textures::texturePackJson["meta"]["namespace"], "test");
  ASSERT_EQ(Textures::inputTextures.size(), 3u);
  for (const char* name : {"tiny.png", "not-an-image.png", "absent.png"}) {
    ASSERT_TRUE(Textures::inputTextures.count(name)) << name;
    // The requested image is the AssetManager's object for the base path plus the name, not a
    // separate copy.
    EXPECT_EQ(Textures::inputTextures[name], orvane::AssetManager::getImage(std::string("tests/fixtures/images/") + name));
  }
  // The pictures arrive through the main thread's queue, never inside init.
  EXPECT_FALSE(Textures::texturePackCheckImages());
  EXPECT_EQ(Textures::state, TextureLoadingState::LOADING_IMAGES);

  // Runs queued main-thread work until every requested sheet reports loaded. The test would hang
  // here if a failed load never set imageLoaded.
  testsupport::drainUntil([] {
    for (const auto& [name, image] : Textures::inputTextures)
      if (!image->imageLoaded) return false;
    return true;
  });
  const auto& tiny = *Textures::inputTextures["tiny.png"];
  ASSERT_TRUE(tiny.imageLoaded);
  EXPECT_EQ(tiny.width, 2u);
  EXPECT_EQ(tiny.data->getPixel32(0, 0), 0xFFFF0000u);
  for (const char* name : {"not-an-image.png", "absent.png"}) {
    auto& failed = *Textures::inputTextures[name];
    ASSERT_TRUE(failed.imageLoaded) << name << ": a failed sheet must not hold the wait forever";
    EXPECT_EQ(failed.width, 16u) << name;
    // A sheet that cannot be read is replaced by a 16-pixel placeholder whose pixel at x 4 differs
    // from the one at x 0, so the failure is visible rather than blank.
    EXPECT_EQ(failed.data->getPixel32(0, 0), 0xFFFF00DCu) << name << " shows the missing look";
    EXPECT_EQ(failed.data->getPixel32(4, 0), 0xFF000000u) << name;
    EXPECT_TRUE(log.contains(std::string("Image 'tests/fixtures/images/") + name + "' failed to load")) << log.text();
  }
}

// ------------------------------------------------------------ choosing a pack

constexpr const char* kSuccess = "The texture pack loaded successfully!";
// This is the size template set in SetUp, filled with 512 and 256.
constexpr const char* kSizeError = "The image resolution must be 512x256.";
constexpr const char* kError = "Something went wrong while loading the file.";

// Stands in for the platform dialog. It records every request and returns whatever answer the test
// has set.
class FakeDialog : public Dialog {
 public:
  DialogResult show(const DialogRequest& request) override {
    requests.push_back(request);
    return answer;
  }
  DialogResult answer;  // cancelled unless a test chooses
  std::vector<DialogRequest> requests;
};

// Installs the fake dialog, keeping the previous one so it can be put back, and works in a fresh
// temporary directory. It also sets the three message strings, puts a grey 512 by 256 sheet under
// "textures.png", and replaces saveTexturePack with a recorder so that nothing is written to disk.
class TexturePackChoiceTest : public TexturesTest {
 protected:
  void SetUp() override {
    TexturesTest::SetUp();
    previous_ = Dialog::install(dialog_);
    std::string pattern = (fs::temp_directory_path() / "texture-pack-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of pattern in place, so pattern afterwards names the created
    // directory. A failed ASSERT here stops the test before it runs.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    Language::strings["TEXTURE_PACK_SUCCESS"] = kSuccess;
    Language::strings["TEXTURE_PACK_ERROR_SIZE"] = "The image resolution must be {1}x{2}.";
    Language::strings["TEXTURE_PACK_ERROR"] = kError;
    Textures::inputTextures["textures.png"] = builtInSheet_;
    Textures::saveTexturePack = [this](const std::shared_ptr<orvane::Image>& pack) { saved_.push_back(pack); };
  }
  void TearDown() override {
    Dialog::install(previous_);
    // This uses the error_code overload so that a failed cleanup cannot throw out of TearDown.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
    TexturesTest::TearDown();
  }

  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::string path = (dir_ / name).string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the dialog hands its path on.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  void choose(const std::string& path) {
    dialog_->answer.status = DialogResult::Status::Chosen;
    dialog_->answer.path = path;
  }

  // Encodes a solid one-colour PNG of the given size, to be used as a real, well-formed file.
  static std::vector<std::uint8_t> png(std::uint32_t width, std::uint32_t height) {
    PixelBuffer pixels(width, height);
    pixels.fillRect({0, 0, static_cast<double>(width), static_cast<double>(height)}, 0xFF336699u);
    return Png::encode(pixels);
  }
  // A small PNG whose header claims another size (the checksum made to
  // match, so only the size gives it away).
  static std::vector<std::uint8_t> claimingSize(std::uint32_t width, std::uint32_t height) {
    // In PNG, an 8-byte signature is followed by the IHDR chunk. That chunk holds a length at byte
    // 8, its type at byte 12, width and height at bytes 16 and 20, and a CRC at byte 29 over the
    // 17 bytes of type and data.
    std::vector<std::uint8_t> bytes = png(4, 4);
    auto put = [&](std::size_t at, std::uint32_t value) {
      // Writes the value big-endian, most significant byte first, as PNG stores it.
      for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    put(29, crc32(0, bytes.data() + 12, 17));
    return bytes;
  }

  std::shared_ptr<FakeDialog> dialog_ = std::make_shared<FakeDialog>();
  std::shared_ptr<Dialog> previous_;
  fs::path dir_;
  std::shared_ptr<orvane::Image> builtInSheet_ = std::make_shared<orvane::Image>(512, 256, 0xFF808080u);
  std::vector<std::shared_ptr<orvane::Image>> saved_;
};

TEST_F(TexturePackChoiceTest, FilesThatAreNotA512By256PngChangeOnlyTheErrorText) {
  std::vector<std::uint8_t> good = png(512, 256);
  // Confirms that the edited header is read back as 100000, so the case below really tests a size
  // claim.
  ASSERT_EQ(Png::readSize(claimingSize(100000, 100000))->width, 100000u) << "the header edit took";
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* error;
  } cases[] = {
      {"text, not a PNG", {'n', 'o', 't', ' ', 'a', ' ', 'P', 'N', 'G'}, kError},
      {"an empty file", {}, kError},
      {"512 by 255", png(512, 255), kSizeError},
      {"256 by 512", png(256, 512), kSizeError},
      {"513 by 256", png(513, 256), kSizeError},
      {"a header claiming 100000 by 100000", claimingSize(100000, 100000), kSizeError},
      {"a header claiming 512 by 256 over 4 by 4 pixels", claimingSize(512, 256), kError},
      {"cut off halfway", {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)}, kError},
      {"the header alone", {good.begin(), good.begin() + 33}, kError},
  };
  for (const auto& c : cases) {
    Textures::texturePackError.clear();
    // A success text left from an earlier pack must be cleared by a rejected one.
    Textures::texturePackSuccess = kSuccess;  // from an earlier pack
    choose(write("pack.png", c.bytes));
    Textures::browseForTexturesFile();
    EXPECT_EQ(Textures::texturePackError, c.error) << c.name;
    EXPECT_EQ(Textures::texturePackSuccess, "") << c.name;
    EXPECT_EQ(Textures::inputTextures["textures.png"], builtInSheet_) << c.name;
    EXPECT_TRUE(saved_.empty()) << c.name << ": nothing may be stored";
    EXPECT_EQ(Textures::textures, nullptr) << c.name << ": nothing may be built";
  }
  // One dialog request per case, and every request asks for PNG files under the same title.
  ASSERT_EQ(dialog_->requests.size(), std::size(cases));
  EXPECT_EQ(dialog_->requests[0].filter, "png");
  EXPECT_EQ(dialog_->requests[0].title, "Open File");
}

TEST_F(TexturePackChoiceTest, ACancelledDialogOrAnUnreadableFileIsTheGeneralError) {
  struct Case {
    const char* name;
    DialogResult::Status status;
    std::string path;
  } cases[] = {
      {"cancelled", DialogResult::Status::Cancelled, ""},
      {"no dialog program", DialogResult::Status::Unavailable, ""},
      {"a chosen file that is gone", DialogResult::Status::Chosen, (dir_ / "gone.png").string()},
  };
  for (const auto& c : cases) {
    Textures::texturePackError.clear();
    Textures::texturePackSuccess = kSuccess;
    dialog_->answer.status = c.status;
    dialog_->answer.path = c.path;
    Textures::browseForTexturesFile();
    EXPECT_EQ(Textures::texturePackError, kError) << c.name;
    EXPECT_EQ(Textures::texturePackSuccess, "") << c.name;
    EXPECT_EQ(Textures::inputTextures["textures.png"], builtInSheet_) << c.name;
    EXPECT_TRUE(saved_.empty()) << c.name;
  }
}

TEST_F(TexturePackChoiceTest, TheSizeTextFillsEveryPlaceholder) {
  // {1} and {2} each appear more than once. Every occurrence is replaced, with 512 for {1} and 256
  // for {2}. The 2 by 2 PNG triggers the size error.
  Language::strings["TEXTURE_PACK_ERROR_SIZE"] = "{1}x{2}, not {2}x{1}: {1}";
  choose(write("small.png", png(2, 2)));
  Textures::browseForTexturesFile();
  EXPECT_EQ(Textures::texturePackError, "512x256, not 256x512: 512");
}

}  // namespace
