// The atlas built on the GPU and read back: every texture where its entry
// says, the right way up, mirrored as asked, composited from the snapshot of
// the uncomposited textures; the wait for the sheets; a chosen pack and the
// way back to the built-in sheet.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Language.h"
#include "app/SW2Helpers.h"
#include "app/Textures.h"
#include "orvane/AssetManager.h"
#include "orvane/Image.h"
#include "orvane/Log.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Scene.h"
#include "orvane/platform/Dialog.h"
#include "orvane/platform/FileSystem.h"
#include "orvane/platform/MainThreadQueue.h"
#include "orvane/platform/PixelBuffer.h"
#include "orvane/platform/Png.h"
#include "src/app/TexturesFixture.h"
#include "support/DrainUntil.h"
#include "support/GLTestContext.h"

namespace {

using textures_fixture::resetTextures;
using textures_fixture::readFile;

namespace fs = std::filesystem;
using nlohmann::ordered_json;
using orvane::Image;
using orvane::Point;
using orvane::Rectangle;
using orvane::platform::PixelBuffer;
using orvane::platform::Png;
using orvane::test::Rgba;

// Sheets and the pack description are read straight from the source tree.
const std::string kImages = std::string(STONEWICK_SOURCE_DIR) + "/assets/images/";

// An empty image filled from the decoded PNG bytes; an unreadable file gives no bytes to decode.
std::shared_ptr<Image> decodeFile(const std::string& path) {
  auto image = std::make_shared<Image>();
  image->fromData(Png::decode(readFile(path)));
  return image;
}

// The built-in description and its six sheets, read from the source tree.
void loadBuiltInPack() {
  std::ifstream in(kImages + "textures.json");
  // Later helpers read the compositing rules from this parsed description.
  Textures::texturePackJson = ordered_json::parse(in);
  for (const auto& element : Textures::texturePackJson["images"]) {
    std::string file = element["meta"]["file"];
    // Each sheet is stored under the file name its entry gives, the key the atlas build looks it
    // up by.
    Textures::inputTextures[file] = decodeFile(kImages + file);
  }
}

// Alpha comes from the top byte and each colour channel is scaled by it, matching how the atlas
// holds pixels.
Rgba premultiplied(std::uint32_t argb) {
  auto a = argb >> 24;
  return {PixelBuffer::premultiply((argb >> 16) & 0xFF, a), PixelBuffer::premultiply((argb >> 8) & 0xFF, a),
          PixelBuffer::premultiply(argb & 0xFF, a), static_cast<int>(a)};
}

// Premultiplied colour laid over another as the targets blend it (alpha adds).
Rgba over(const Rgba& top, const Rgba& bottom) {
  Rgba out;
  // With rounding to nearest: a top of red 128 at alpha 128 over opaque black gives red 128 + (0 +
  // 127) / 255 = 128.
  for (int c = 0; c < 3; ++c) out[c] = top[c] + (bottom[c] * (255 - top[3]) + 127) / 255;
  // Alpha is the sum capped at 255, so the example above comes out fully opaque.
  out[3] = std::min(255, top[3] + bottom[3]);
  return out;
}

// The atlas as the GPU holds it: premultiplied RGBA, row 0 at the top.
class AtlasPixels {
 public:
  AtlasPixels() {
    // The texture is read back into its image first, so the copied pixels are what the GPU
    // rendered.
    Textures::textures->updateImageFromTexture();
    pixels_ = Textures::textures->data;
  }
  Rgba at(int x, int y) const {
    // Rows are 1024 pixels of 4 bytes, the atlas size the first test checks; (3, 2) starts at byte
    // (2 * 1024 + 3) * 4 = 8204.
    const std::uint8_t* p = &pixels_->rgba()[(static_cast<std::size_t>(y) * 1024 + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // Written for a look when STONEWICK_ATLAS_PNG names a file.
  void saveIfAsked() const {
    const char* path = std::getenv("STONEWICK_ATLAS_PNG");
    // Nothing is written unless the variable is set.
    if (!path) return;
    auto bytes = Png::encode(*pixels_);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

 private:
  std::shared_ptr<PixelBuffer> pixels_;
};

class TexturesGLTest : public orvane::test::GLTest {
 protected:
  void SetUp() override {
    // The GL context comes first, and then the statics are reset, so each test starts with no
    // atlas and no pack.
    GLTest::SetUp();
    resetTextures();
  }
  void TearDown() override { resetTextures(); }

  static std::vector<Textures::Placement> placements() {
    std::vector<Textures::Placement> placed;
    // The callback receives each placed texture in turn, and every one is kept.
    Textures::placeTextures([&](const Textures::Placement& p) { placed.push_back(p); });
    return placed;
  }

  // What each placed texture puts into the atlas before compositing: its
  // source pixels, mirrored as its record asks.
  static std::map<std::string, std::vector<Rgba>> uncomposited(const std::vector<Textures::Placement>& placed) {
    std::map<std::string, std::vector<Rgba>> out;
    for (const auto& p : placed) {
      auto& sheet = *Textures::inputTextures.at(p.file)->data;
      auto w = static_cast<int>(p.source.get_width()), h = static_cast<int>(p.source.get_height());
      std::vector<Rgba>& pixels = out[p.key];
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          // Mirroring swaps the index within the square; with w of 16, x of 0 reads column 15, and
          // flipping both ways gives a half turn.
          int sx = static_cast<int>(p.source.x) + (p.flipX ? w - 1 - x : x);
          int sy = static_cast<int>(p.source.y) + (p.flipY ? h - 1 - y : y);
          // Premultiplied here so they can be compared with the read-back atlas.
          pixels.push_back(premultiplied(sheet.getPixel32(sx, sy)));
        }
      }
    }
    return out;
  }

  // A texture's pixels as the composited atlas should hold them.
  static std::vector<Rgba> expected(const std::string& key, const std::map<std::string, std::vector<Rgba>>& plain) {
    const auto& compositing = Textures::texturePackJson["compositing"];
    // A texture without compositing rules is expected to hold just its own pixels.
    if (!compositing.contains(key)) return plain.at(key);
    // Composited textures start fully clear, so an empty layer list leaves them clear.
    std::vector<Rgba> out(plain.at(key).size(), Rgba{0, 0, 0, 0});
    for (const auto& layer : compositing[key]) {
      // Layers with no id, or with an id that was not placed, add nothing.
      if (!layer.contains("id") || !plain.count(layer["id"])) continue;
      // Layers come from the uncomposited pixels, so a texture that is itself composited adds only
      // its own source pixels.
      const auto& pixels = plain.at(layer["id"]);
      // Each layer goes over what lies beneath, so later layers end up on top.
      for (std::size_t i = 0; i < out.size() && i < pixels.size(); ++i) out[i] = over(pixels[i], out[i]);
    }
    return out;
  }

  static void expectTexture(const AtlasPixels& atlas, const std::string& key, const std::vector<Rgba>& pixels) {
    const Rectangle& entry = *Textures::get(key);
    auto w = static_cast<int>(entry.get_width()), h = static_cast<int>(entry.get_height());
    int wrong = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        Rgba actual = atlas.at(static_cast<int>(entry.x) + x, static_cast<int>(entry.y) + y);
        const Rgba& want = pixels[static_cast<std::size_t>(y * w + x)];
        bool near = true;
        // A pixel counts as right when every channel is within 1 of the expected value.
        for (int c = 0; c < 4; ++c) near = near && std::abs(actual[c] - want[c]) <= 1;
        // Only the first three mismatches are reported, but every one is counted.
        if (!near && wrong++ < 3) {
          ADD_FAILURE() << key << " at (" << x << ", " << y << "): got " << ::testing::PrintToString(actual)
                        << ", want " << ::testing::PrintToString(want);
        }
      }
    }
    EXPECT_EQ(wrong, 0) << key;
  }
};

TEST_F(TexturesGLTest, TheBuiltInAtlasHoldsEveryTextureUprightMirroredAndComposited) {
  loadBuiltInPack();
  Textures::state = TextureLoadingState::LOADING_IMAGES;
  // The sheets are already in place, so one check finishes loading and builds the atlas.
  EXPECT_TRUE(Textures::texturePackCheckImages());
  EXPECT_EQ(Textures::state, TextureLoadingState::DONE);
  ASSERT_NE(Textures::textures, nullptr);
  EXPECT_EQ(Textures::textures->width, 1024u);
  EXPECT_EQ(Textures::textures->height, 1024u);
  EXPECT_EQ(orvane::test::glError(), 0u);

  AtlasPixels atlas;
  atlas.saveIfAsked();
  auto placed = placements();
  auto plain = uncomposited(placed);
  // Marks every pixel inside some entry, so that anything drawn outside them can be found
  // afterwards.
  std::vector<bool> covered(1024 * 1024, false);
  for (const auto& p : placed) {
    expectTexture(atlas, p.key, expected(p.key, plain));
    const Rectangle& entry = *Textures::get(p.key);
    for (int y = 0; y < entry.get_height(); ++y)
      for (int x = 0; x < entry.get_width(); ++x)
        covered[static_cast<std::size_t>((entry.y + y) * 1024 + entry.x + x)] = true;
  }
  int stray = 0;
  for (int y = 0; y < 1024; ++y)
    for (int x = 0; x < 1024; ++x)
      if (!covered[static_cast<std::size_t>(y * 1024 + x)] && atlas.at(x, y)[3] != 0) ++stray;
  EXPECT_EQ(stray, 0) << "pixels drawn outside every texture";

  // Spelled out for the cases that matter most: the half turn and the black
  // under the ores' stone.
  const Rectangle& cobweb1 = *Textures::get("cobweb1");
  const Rectangle& cobweb4 = *Textures::get("cobweb4");
  // cobweb4 is cobweb1 turned by a half: its (x, y) matches cobweb1's (15 - x, 31 - y), checked on
  // every third column and fifth row.
  for (int y = 0; y < 32; y += 5)
    for (int x = 0; x < 16; x += 3)
      EXPECT_EQ(atlas.at(cobweb4.x + x, cobweb4.y + y), atlas.at(cobweb1.x + 15 - x, cobweb1.y + 31 - y));
  const Rectangle& coal = *Textures::get("coal_ore");
  // Stone is laid under the ore, so even the ore's clear corner comes out fully opaque.
  EXPECT_EQ(atlas.at(coal.x, coal.y)[3], 255) << "the ore's clear pixels show stone";
}

// A small pack whose stone is half clear: laid on black, the clear half turns
// black; the ore is laid on the stone as it was before compositing, so that
// half stays clear under it.
class SmallPackGLTest : public TexturesGLTest {
 protected:
  // All four are fully opaque.
  static constexpr std::uint32_t kGrey = 0xFF808080u, kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;

  void SetUp() override {
    TexturesGLTest::SetUp();
    // 64 by 16: black, stone (left half clear), ore (a red top row), and an
    // arrow with red, green and blue in three corners.
    auto sheet = std::make_shared<Image>(64, 16);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // Columns 0 to 15 are black; of the stone square, only columns 24 to 31 get grey, which
        // leaves its left half as the image started.
        sheet->setPixel(x, y, 0xFF000000u);
        if (x >= 8) sheet->setPixel(16 + x, y, kGrey);
      }
      // The ore square's top row is red.
      sheet->setPixel(32 + y, 0, kRed);
    }
    // The arrow square has red at top left, green at top right and blue at bottom left.
    sheet->setPixel(48, 0, kRed).setPixel(63, 0, kGreen).setPixel(48, 15, kBlue);
    Textures::inputTextures["sheet.png"] = sheet;
    // Each x counts squares of unit_size, so x of 3 starts at column 48; "cleared" reuses the
    // stone square.
    Textures::texturePackJson = ordered_json::parse(R"({
      "images": [{"meta": {"file": "sheet.png", "unit_size": 16}, "textures": {
        "black": {}, "stone": {"x": 1}, "coal_ore": {"x": 2}, "cleared": {"x": 1},
        "arrow": {"x": 3}, "arrowX": {"x": 3, "flipX": true}, "arrowY": {"x": 3, "flipY": true},
        "arrowXY": {"x": 3, "flipX": true, "flipY": true}}}],
      "compositing": {
        "stone": [{"id": "black"}, {"id": "stone"}],
        "coal_ore": [{"id": "stone"}, {"id": "nothing_by_this_name"}, {"name": "no id"}, {"id": "coal_ore"}],
        "cleared": [],
        "not_a_texture": [{"id": "black"}]}})");
    // Builds the atlas from the sheet and rules set above.
    Textures::texturePackProcess();
  }
};

TEST_F(SmallPackGLTest, CompositingLaysLayersFromTheUncompositedSnapshot) {
  AtlasPixels atlas;
  const Rectangle& stone = *Textures::get("stone");
  const Rectangle& coal = *Textures::get("coal_ore");
  EXPECT_EQ(atlas.at(stone.x + 2, stone.y + 5), (Rgba{0, 0, 0, 255})) << "black under stone's clear half";
  EXPECT_EQ(atlas.at(stone.x + 12, stone.y + 5), (Rgba{128, 128, 128, 255}));
  EXPECT_EQ(atlas.at(coal.x + 2, coal.y + 5), (Rgba{0, 0, 0, 0})) << "plain stone under the ore, not stone on black";
  EXPECT_EQ(atlas.at(coal.x + 12, coal.y + 5), (Rgba{128, 128, 128, 255}));
  EXPECT_EQ(atlas.at(coal.x + 2, coal.y), (Rgba{255, 0, 0, 255})) << "the ore's own pixels on top";
  const Rectangle& cleared = *Textures::get("cleared");
  EXPECT_EQ(atlas.at(cleared.x + 12, cleared.y + 5), (Rgba{0, 0, 0, 0})) << "no layers: cleared";
  // A compositing rule alone does not create an entry.
  EXPECT_FALSE(Textures::hasTexture("not_a_texture"));
  // The atlas corner holds black here, and compositing leaves it as it was.
  EXPECT_EQ(atlas.at(0, 0), (Rgba{0, 0, 0, 255})) << "black itself is untouched";
}

TEST_F(SmallPackGLTest, FlipsMirrorEachWayAndBothTurnByAHalf) {
  AtlasPixels atlas;
  struct Case {
    // Where each corner colour should land within the 16 by 16 entry.
    const char* id;
    Point red, green, blue;
  } cases[] = {{"arrow", Point(0, 0), Point(15, 0), Point(0, 15)},
               {"arrowX", Point(15, 0), Point(0, 0), Point(15, 15)},
               {"arrowY", Point(0, 15), Point(15, 15), Point(0, 0)},
               {"arrowXY", Point(15, 15), Point(0, 15), Point(15, 0)}};
  for (const auto& c : cases) {
    const Rectangle& entry = *Textures::get(c.id);
    auto at = [&](const Point& p) { return atlas.at(entry.x + p.x, entry.y + p.y); };
    EXPECT_EQ(at(c.red), (Rgba{255, 0, 0, 255})) << c.id;
    EXPECT_EQ(at(c.green), (Rgba{0, 255, 0, 255})) << c.id;
    EXPECT_EQ(at(c.blue), (Rgba{0, 0, 255, 255})) << c.id;
    // The arrow's middle is clear in every orientation.
    EXPECT_EQ(at(Point(7, 7)), (Rgba{0, 0, 0, 0})) << c.id;
  }
}

TEST_F(SmallPackGLTest, QuadPoolsDrawTexturesFromTheAtlasTheRightWayUp) {
  auto scene = std::make_shared<orvane::Scene>(1, 1);
  scene->setup2D(32, 16, orvane::Color(0u));
  // Draws from the atlas view built for this pack.
  auto pool = SW2Helpers::createQuadPoolEntity(Textures::textures, 0);
  // The arrow is placed at x 0 and the stone at x 16, each clipped to its own atlas entry.
  for (auto [id, x] : {std::pair{"arrow", 0.0}, std::pair{"stone", 16.0}}) {
    const Rectangle& entry = *Textures::get(id);
    orvane::QuadPoolEntity::Quad quad;
    quad.position = orvane::Vector3(x, 0, 0);
    quad.clipPosition = Point(entry.x, entry.y);
    quad.clipSize = Point(entry.get_width(), entry.get_height());
    pool->addQuad(quad);
  }
  scene->draw(pool);
  scene->render();
  // Red at the top left means the atlas rows are not drawn upside down.
  EXPECT_EQ(orvane::test::pixelAt(*scene, 0, 0), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(orvane::test::pixelAt(*scene, 15, 0), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(orvane::test::pixelAt(*scene, 0, 15), (Rgba{0, 0, 255, 255}));
  // The stone's clear half shows the black it was composited on.
  EXPECT_EQ(orvane::test::pixelAt(*scene, 17, 3), (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(orvane::test::pixelAt(*scene, 30, 3), (Rgba{128, 128, 128, 255}));
}

TEST_F(SmallPackGLTest, ARebuildRefillsTheSameTargetThroughANewView) {
  // Kept to check that the rebuild reuses the same render scene and GL texture.
  auto scene = Textures::texturesScene;
  auto view = Textures::textures;
  auto stone = Textures::get("stone");
  Textures::texturePackProcess();
  EXPECT_EQ(Textures::texturesScene, scene);
  EXPECT_NE(Textures::textures, view);
  EXPECT_EQ(Textures::textures->textureLocation, view->textureLocation);
  // Entries are replaced, so a pointer held from before the rebuild still points to the old
  // rectangle.
  EXPECT_NE(Textures::get("stone"), stone) << "a new entry";
  AtlasPixels atlas;
  // The stone's top rows start at atlas row 0 here, so row 5 is read directly.
  EXPECT_EQ(atlas.at(Textures::get("stone")->x + 2, 5), (Rgba{0, 0, 0, 255})) << "and the same picture";
}

TEST_F(TexturesGLTest, ASheetWithoutPixelsOrWithoutAnImageLeavesItsTexturesClear) {
  loadBuiltInPack();
  // Three ways a sheet can be absent: an image with no pixels, a null image, and no entry at all.
  Textures::inputTextures["gui.png"] = std::make_shared<Image>();  // loaded, but nothing came
  Textures::inputTextures["sky.png"] = nullptr;
  Textures::inputTextures.erase("tarnel.png");
  orvane::LogCapture log;
  Textures::texturePackProcess();
  EXPECT_EQ(Textures::state, TextureLoadingState::DONE);
  // The free-slot count is measured against 4096, so 1258 slots must still be taken.
  EXPECT_EQ(4096u - Textures::texturesUnoccupied.size(), 1258u) << "every texture still has its place";
  // The null image is passed to the scene, which logs this warning.
  EXPECT_TRUE(log.contains("Warning: Attempted to draw null Image to scene"));
  AtlasPixels atlas;
  for (const char* id : {"menuBarOut", "sun", "char41"}) {
    const Rectangle& entry = *Textures::get(id);
    // These textures keep their places but stay fully clear.
    EXPECT_EQ(atlas.at(entry.x + 5, entry.y + 5), (Rgba{0, 0, 0, 0})) << id;
  }
  const Rectangle& black = *Textures::get("black");
  EXPECT_EQ(atlas.at(black.x, black.y), (Rgba{0, 0, 0, 255})) << "the other sheets are drawn";
  EXPECT_EQ(orvane::test::glError(), 0u);
}

TEST_F(TexturesGLTest, StartingWaitsForEverySheetThenBuilds) {
  orvane::LogCapture log;
  // Starts loading the fixture sheets and leaves the state waiting for them.
  Textures::texturePackInit("tests/fixtures/texturepack/pack.json", "tests/fixtures/images/");
  ASSERT_EQ(Textures::state, TextureLoadingState::LOADING_IMAGES);
  // Checked until it reports the atlas built; drainUntil returns whether that happened.
  bool built = testsupport::drainUntil([] { return Textures::texturePackCheckImages(); });
  ASSERT_TRUE(built) << "two of the three sheets fail to load; the wait must still end";
  EXPECT_EQ(Textures::state, TextureLoadingState::DONE);

  AtlasPixels atlas;
  EXPECT_EQ(atlas.at(0, 0), (Rgba{255, 0, 0, 255})) << "red";
  EXPECT_EQ(atlas.at(1, 0), (Rgba{0, 0, 0, 0})) << "a texture of one pixel";
  EXPECT_EQ(atlas.at(16, 0), (Rgba{128, 128, 128, 128})) << "half-clear white";
  EXPECT_EQ(atlas.at(32, 0), (Rgba{0, 255, 0, 255})) << "the top row, mirrored";
  EXPECT_EQ(atlas.at(33, 0), (Rgba{255, 0, 0, 255}));
  for (int x : {48, 64}) {
    EXPECT_EQ(atlas.at(x, 0), (Rgba{255, 0, 220, 255})) << x << ": the missing look";
    EXPECT_EQ(atlas.at(x + 4, 0), (Rgba{0, 0, 0, 255})) << x;
  }
}

TEST_F(TexturesGLTest, ASheetPutInPlaceBeforeTheFirstBuildIsTheOneUsed) {
  // As the settings restore a stored pack: after the requests, before the wait.
  Textures::texturePackInit("tests/fixtures/texturepack/pack.json", "tests/fixtures/images/");
  // Swapped in after the load requests and before the wait ends.
  Textures::inputTextures["tiny.png"] = std::make_shared<Image>(2, 2, 0xFF0000FFu);
  testsupport::drainUntil([] { return Textures::texturePackCheckImages(); });
  ASSERT_EQ(Textures::state, TextureLoadingState::DONE);
  AtlasPixels atlas;
  // The blue of the replacement sheet shows up in place of whatever the fixture file holds.
  EXPECT_EQ(atlas.at(0, 0), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(atlas.at(16, 0), (Rgba{0, 0, 255, 255}));
}

// ------------------------------------------------------------ choosing a pack

class FakeDialog : public orvane::platform::Dialog {
 public:
  // Gives the set answer whatever the request.
  orvane::platform::DialogResult show(const orvane::platform::DialogRequest&) override { return answer; }
  orvane::platform::DialogResult answer;
};

TEST_F(TexturesGLTest, AChosenPackReplacesTheBlockSheetUntilTheDefaultComesBack) {
  loadBuiltInPack();
  // Registered so that going back to the default can find the built-in sheet again.
  orvane::AssetManager::images["assets/images/textures.png"] = Textures::inputTextures["textures.png"];
  Textures::texturePackProcess();
  std::vector<std::shared_ptr<Image>> saved;
  // Records each image handed over to be stored, so the test can see what would be saved.
  Textures::saveTexturePack = [&](const std::shared_ptr<Image>& pack) { saved.push_back(pack); };
  Language::strings["TEXTURE_PACK_SUCCESS"] = "The texture pack loaded successfully!";

  std::string pattern = (fs::temp_directory_path() / "texture-pack-XXXXXX").string();
  // mkdtemp replaces the Xs in place, so afterwards pattern holds the directory it created.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  std::string file = pattern + "/pack.png";
  PixelBuffer pixels(512, 256);
  pixels.fillRect({0, 0, 512, 256}, 0xFF336699u);
  // Pixel (16, 0) is the top-left corner of the second 16-pixel square, where stone sits.
  pixels.setPixel32(16, 0, 0x80FF0000u);  // a half-clear red corner in the second square ("stone")
  auto bytes = Png::encode(pixels);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  auto dialog = std::make_shared<FakeDialog>();
  dialog->answer.status = orvane::platform::DialogResult::Status::Chosen;
  dialog->answer.path = file;
  // install returns the dialog it replaces, which is put back straight after the browse.
  auto previous = orvane::platform::Dialog::install(dialog);
  // A successful load must clear this earlier message.
  Textures::texturePackError = "an earlier failure";

  // The checks that follow run at once, so the pack is read and the atlas rebuilt before this call
  // returns.
  Textures::browseForTexturesFile();
  orvane::platform::Dialog::install(previous);
  // The file is no longer needed once it has been loaded.
  fs::remove_all(pattern);

  EXPECT_EQ(Textures::texturePackError, "");
  EXPECT_EQ(Textures::texturePackSuccess, "The texture pack loaded successfully!");
  ASSERT_EQ(saved.size(), 1u);
  ASSERT_NE(saved[0], nullptr);
  // The image that is stored is the same one that now stands in for the block sheet.
  EXPECT_EQ(saved[0], Textures::inputTextures["textures.png"]);
  EXPECT_EQ(saved[0]->width, 512u);
  {
    AtlasPixels atlas;
    const Rectangle& torch = *Textures::get("torch1");
    EXPECT_EQ(atlas.at(torch.x + 3, torch.y + 3), (Rgba{0x33, 0x66, 0x99, 255})) << "the pack's pixels";
    const Rectangle& stone = *Textures::get("stone");
    // Stone is composited on black, so by the trace in over the half-clear red comes out fully
    // opaque.
    EXPECT_EQ(atlas.at(stone.x, stone.y), over(premultiplied(0x80FF0000u), Rgba{0, 0, 0, 255})) << "on black";
    const Rectangle& sun = *Textures::get("sun");
    EXPECT_NE(atlas.at(sun.x + 24, sun.y + 24), (Rgba{0x33, 0x66, 0x99, 255})) << "other sheets stay";
  }

  // Going back passes null to the store and puts the built-in block sheet back in place.
  Textures::loadDefaultTextures();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[1], nullptr) << "the stored pack is forgotten";
  EXPECT_EQ(Textures::inputTextures["textures.png"], orvane::AssetManager::images["assets/images/textures.png"]);
  AtlasPixels atlas;
  auto placed = placements();
  auto plain = uncomposited(placed);
  // After the rebuild these textures match what the built-in sheets give.
  for (const char* id : {"torch1", "stone", "coal_ore"}) expectTexture(atlas, id, expected(id, plain));
}

}  // namespace
