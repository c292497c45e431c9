// Checks the built-in texture pack (assets/images/textures.json and its six
// sheets) against what the game's atlas builder and drawing code rely on:
// the ids and their sizes, flips, sheet sizes, the compositing list, and
// that everything fits the 1024 by 1024 atlas.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Directory holding textures.json and the six sheets, built from STONEWICK_SOURCE_DIR, which the
// build has to define for this file to compile.
const std::string kImages = std::string(STONEWICK_SOURCE_DIR) + "/assets/images/";

// A decoded sheet as straight RGBA; when reading fails it stays at width 0 and height 0 with no
// pixels, so a caller can tell failure by a zero width.
struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // 4 bytes a pixel, rows top to bottom

    // Byte offset is (y * width + x) * 4, plus 3 for alpha; for example, pixel (2,1) of a 16-wide
    // sheet is byte (16 + 2) * 4 + 3 = 75. There is no bounds check, so x and y must lie inside
    // the sheet.
    std::uint8_t alpha(int x, int y) const { return pixels[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
    // Points at the red byte of the pixel; green, blue and alpha follow at +1, +2 and +3.
    const std::uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Reads a PNG with libpng's simplified API and asks for 8-bit RGBA whatever the file stores, so
// every sheet is indexed the same way.
Rgba readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Rgba out;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << "cannot read " << path << ": " << image.message;
        return out;
    }
    // The output format must be set between begin_read and finish_read, and PNG_IMAGE_SIZE depends
    // on it, so the buffer is sized only after this line.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 lets libpng use the packed stride of width * 4, which matches the indexing
    // in Rgba.
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        ADD_FAILURE() << "cannot decode " << path << ": " << image.message;
        // On failure the image is released and an empty Rgba is returned, so callers see width 0
        // rather than a partly filled buffer.
        png_image_free(&image);
        return Rgba{};
    }
    return out;
}

// The stream check only records a failure; parsing still runs on the stream, so the fixture relies
// on the json library to stop a test when the file is absent or malformed.
json readDescription() {
    std::ifstream in(kImages + "textures.json");
    EXPECT_TRUE(in.good()) << "textures.json is missing";
    return json::parse(in);
}

// A texture as the atlas builder reads it: pixel rectangle in its sheet.
struct Texture {
    std::string file;
    int x = 0, y = 0, w = 0, h = 0;
    bool flipX = false, flipY = false;
};

// Flattens every image's textures into (id, Texture) pairs in file order. JSON coordinates are in
// units of the image's unit_size, multiplied and truncated to int, and a missing width or height
// means one unit. For example, with unit 16, {"x": 3, "y": 1, "height": 2} gives x 48, y 16, w 16,
// h 32.
std::vector<std::pair<std::string, Texture>> readTextures(const json& desc) {
    std::vector<std::pair<std::string, Texture>> out;
    for (const auto& image : desc.at("images")) {
        const auto& meta = image.at("meta");
        const std::string file = meta.at("file").get<std::string>();
        // A missing unit_size gives 0, which collapses every rectangle of that image to 0 by 0 at
        // the origin.
        const double unit = meta.value("unit_size", 0);
        for (const auto& [id, rec] : image.at("textures").items()) {
            Texture t;
            t.file = file;
            t.x = static_cast<int>(rec.value("x", 0.0) * unit);
            t.y = static_cast<int>(rec.value("y", 0.0) * unit);
            t.w = rec.contains("width") ? static_cast<int>(unit * rec.at("width").get<double>()) : static_cast<int>(unit);
            t.h = rec.contains("height") ? static_cast<int>(unit * rec.at("height").get<double>()) : static_cast<int>(unit);
            // A flip counts only when it is stored as JSON true; an absent key or any other value
            // leaves it false.
            t.flipX = rec.contains("flipX") && rec.at("flipX") == true;
            t.flipY = rec.contains("flipY") && rec.at("flipY") == true;
            out.emplace_back(id, t);
        }
    }
    return out;
}

// ---------------------------------------------------------------- the lists

struct Expected {
    // Expected size in pixels after unit scaling, compared with Texture's w and h; the flips
    // default to false so plain entries can omit them.
    int w;  // pixels
    int h;
    bool flipX = false;
    bool flipY = false;
};

// The ids of textures.png: everything in ones is a 16 by 16 unflipped tile, and the entries after
// it set larger sizes or flips.
std::map<std::string, Expected> texturesSheetIds() {
    const char* ones[] = {
        "missing", "stone", "stone_slate", "stone_syenite", "stone_gneiss", "stone_bricks_x",
        "stone_basalt_column", "stone_basalt_column_top", "rock", "spikes_floor", "cobblestone",
        "cobblestone_moss", "stone_bricks", "stone_bricks_moss", "wood_pine", "leaves_pine", "planks_pine",
        "wood_birch", "leaves_birch", "planks_birch", "wood_orange", "leaves_orange", "planks_orange",
        "leaves_orange_flower", "flower_orange_tree", "vines_orange", "vines_orange_bottom", "torch", "torch1",
        "dirt", "dirt_gravel", "dirt_grass", "dirt_grass11", "dirt_grass12", "dirt_grass21", "dirt_grass22",
        "bush", "bush_desert", "grass_tall", "grass_medium", "grass_short", "flower_patch_yellow",
        "flower_patch_red", "flower_bulb", "mushrooms", "mushrooms1", "sand", "sand_gravel", "cactus",
        "cactus_cap", "cactus_cap_flower", "cactus_flower", "cactus_branches_left", "cactus_branches_right",
        "cactus_branches_left_and_right", "cactus_connects_right", "cactus_connects_left", "sandstone",
        "bedrock", "coal_ore", "iron_ore", "gold_ore", "diamond_ore", "copper_ore", "vine", "vines",
        "roots_plant1", "roots_plant2", "gravel", "obsidian", "tnt", "sapling_pine", "sapling_birch",
        "sapling_orange", "water", "water1", "water2", "water3", "water4", "lava", "lava1", "lava2", "lava3",
        "lava4", "wool", "stick", "coal", "charcoal", "iron_ingot", "gold_ingot", "copper_ingot", "diamond",
        "cotton", "cotton_drop", "string", "rock_drop", "bucket_empty", "bucket_water", "bucket_lava",
        "chest_battered", "chest_battered_open", "chest", "chest_open", "campfire_drop", "door_wood_pine_drop",
        "door_wood_birch_drop", "door_wood_orange_drop", "bed_drop", "ladder_wood", "coin_copper", "coin_gold",
        "iron_block", "gold_block", "copper_block", "pickaxe_wood", "pickaxe_stone", "pickaxe_iron",
        "pickaxe_diamond", "shovel_wood", "shovel_stone", "shovel_iron", "shovel_diamond", "axe_wood",
        "axe_stone", "axe_iron", "axe_diamond", "sword_wood", "sword_stone", "sword_iron", "sword_diamond",
        "blockSelector1", "blockSelector2", "blockSelector3", "heartFull", "heartHalf", "heartEmpty",
        "airFull", "airHalf", "airEmpty", "break1", "break2", "break3", "break4", "break5", "break6", "break7",
    };
    std::map<std::string, Expected> ids;
    // operator[] assigns, so a repeated name in ones would collapse into one entry rather than
    // raise the count.
    for (const char* id : ones) ids[id] = {16, 16};
    ids["boulder"] = {48, 32};
    ids["spikes_ceiling"] = {16, 16, false, true};
    ids["torch2"] = {16, 16, true, false};
    for (const char* id : {"grass_double", "flower_red_monocot", "cotton_small", "mushroom_tall", "cobweb1"})
        ids[id] = {16, 32};
    ids["cotton_large"] = {32, 32};
    ids["mushrooms2"] = {16, 16, true, false};
    ids["cobweb2"] = {16, 32, true, false};
    ids["cobweb3"] = {16, 32, false, true};
    ids["cobweb4"] = {16, 32, true, true};
    ids["campfire"] = {48, 32};
    ids["campfire_lit"] = {48, 32};
    // Each wood adds two 16 by 32 door ids, door_wood_<wood> and door_wood_<wood>_closed.
    for (const char* wood : {"pine", "birch", "orange"}) {
        ids[std::string("door_wood_") + wood] = {16, 32};
        ids[std::string("door_wood_") + wood + "_closed"] = {16, 32};
    }
    ids["bed"] = {32, 16};
    return ids;
}

// The ids of gui.png with their pixel sizes; that sheet's unit_size is 1, so its JSON values are
// already pixels.
std::map<std::string, Expected> guiIds() {
    std::map<std::string, Expected> ids = {
        {"fireG", {96, 16}}, {"inventoryBox1", {31, 33}}, {"inventoryBox2", {31, 33}},
        {"transparentInventoryBlock", {1, 1}}, {"itemBarGrey", {26, 4}}, {"itemBarGreen", {26, 4}},
        {"itemBarRed", {26, 4}}, {"editFG", {24, 24}}, {"editBG", {24, 24}}, {"inventoryGraphic", {330, 133}},
        {"creativeInventory", {330, 100}}, {"craftingBG", {255, 80}}, {"chestBG", {330, 68}},
        {"campfireBG", {103, 120}}, {"menuBG", {175, 32}}, {"trashClosed", {16, 26}}, {"trashOpen", {16, 26}},
        {"infoOut", {24, 24}}, {"infoOver", {24, 24}}, {"editOut", {21, 23}}, {"editOver", {21, 23}},
        {"menuBarOut", {250, 50}}, {"menuBarOver", {250, 50}}, {"menuBarDown", {250, 50}},
        {"pixelLighting", {64, 16}}, {"bordersOption", {32, 16}}, {"newspaper", {20, 20}},
        {"collapseDown", {16, 16}}, {"collapseUp", {16, 16}}, {"arrowLeft", {16, 16}}, {"arrowRight", {16, 16}},
        {"arrowLeftLong", {32, 16}}, {"arrowRightLong", {32, 16}}, {"discordButton", {32, 32}},
        {"twitterButton", {32, 32}}, {"patreonButton", {32, 32}}, {"redditButton", {32, 32}},
    };
    // Adds nine button pieces, buttonLeft1 through buttonRight3, at 16 by 32, then genIcon1 to
    // genIcon4 at 24 by 24, giving 37 + 9 + 4 = 50 gui ids.
    for (int s = 1; s <= 3; ++s)
        for (const char* piece : {"Left", "Middle", "Right"})
            ids[std::string("button") + piece + std::to_string(s)] = {16, 32};
    for (int n = 1; n <= 4; ++n) ids["genIcon" + std::to_string(n)] = {24, 24};
    return ids;
}

// Maps each sheet file to the ids it must hold, covering the same six files that
// MetaAndImageOrderAreTheBuiltInOnes expects.
std::map<std::string, std::map<std::string, Expected>> expectedByFile() {
    std::map<std::string, std::map<std::string, Expected>> byFile;
    byFile["utility.png"] = {{"black", {16, 16}}};
    byFile["textures.png"] = texturesSheetIds();
    byFile["sky.png"] = {{"sun", {48, 48}}, {"moon1", {32, 32}}, {"moon2", {32, 32}}, {"moon3", {32, 32}},
                         {"cloud1", {240, 32}}, {"cloud2", {240, 32}}, {"cloud3", {240, 16}}};
    byFile["gui.png"] = guiIds();
    // borders.png holds W0 to W15, one per 4-bit side mask checked in the last test.
    for (int m = 0; m < 16; ++m) byFile["borders.png"]["W" + std::to_string(m)] = {16, 16};
    // tarnel.png holds fifteen ids: these fourteen at 16 by 32 plus char41 at 32 by 32.
    for (const char* id : {"char01", "char11", "char21", "char22", "char23", "char24", "char25", "char26",
                           "char31", "char32", "char33", "char34", "char35", "char36"})
        byFile["tarnel.png"][id] = {16, 32};
    byFile["tarnel.png"]["char41"] = {32, 32};
    return byFile;
}

// Reparses textures.json before each test; desc is the raw JSON and textures is the flattened list
// that most tests walk.
class TexturePackAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        desc = readDescription();
        textures = readTextures(desc);
    }
    json desc;
    std::vector<std::pair<std::string, Texture>> textures;
};

// Compares the whole meta object with ==, so an extra or missing key fails as well as a changed
// value.
TEST_F(TexturePackAssetsTest, MetaAndImageOrderAreTheBuiltInOnes) {
    EXPECT_EQ(desc.at("meta"), json({{"name", "Default Stonewick 2 Texture Pack"},
                                     {"namespace", "stonewick_2"},
                                     {"author", "Quenbrook"},
                                     {"game_version", "2.0.8"}}));
    // Expected order of the images array with each unit_size; gui.png alone uses 1.
    const std::vector<std::pair<std::string, int>> order = {
        {"utility.png", 16}, {"textures.png", 16}, {"sky.png", 16},
        {"gui.png", 1},      {"borders.png", 16},  {"tarnel.png", 16}};
    ASSERT_EQ(desc.at("images").size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const auto& meta = desc.at("images")[i].at("meta");
        EXPECT_EQ(meta.at("file"), order[i].first);
        EXPECT_EQ(meta.at("unit_size"), order[i].second) << order[i].first;
    }
}

// Checks both directions: every listed texture must be expected for its file with the right size
// and flips, and every expected id must appear. allIds spans all files, so an id may not repeat
// even across sheets.
TEST_F(TexturePackAssetsTest, EverySheetHoldsExactlyItsIdsWithTheirSizesAndFlips) {
    auto expected = expectedByFile();
    std::map<std::string, std::set<std::string>> seen;
    std::set<std::string> allIds;
    for (const auto& [id, t] : textures) {
        EXPECT_TRUE(allIds.insert(id).second) << "id listed twice: " << id;
        auto file = expected.find(t.file);
        // ASSERT ends the test at the first unknown sheet, since none of its ids has an
        // expectation to compare with.
        ASSERT_NE(file, expected.end()) << "unexpected sheet " << t.file;
        auto e = file->second.find(id);
        if (e == file->second.end()) {
            ADD_FAILURE() << "extra id " << id << " in " << t.file;
            continue;
        }
        seen[t.file].insert(id);
        EXPECT_EQ(t.w, e->second.w) << id;
        EXPECT_EQ(t.h, e->second.h) << id;
        EXPECT_EQ(t.flipX, e->second.flipX) << id;
        EXPECT_EQ(t.flipY, e->second.flipY) << id;
    }
    for (const auto& [file, ids] : expected)
        for (const auto& [id, e] : ids)
            EXPECT_TRUE(seen[file].count(id)) << "missing id " << id << " in " << file;
    // Unique ids per sheet in pack order: utility 1, textures 168, sky 7, gui 50, borders 16,
    // tarnel 15, for 257 in all.
    EXPECT_EQ(allIds.size(), 1u + 168u + 7u + 50u + 16u + 15u);
}

// Each flipped id must point at the same source square as its unflipped sibling; only the flip
// flags, checked above, tell them apart.
TEST_F(TexturePackAssetsTest, FlippedTexturesReuseTheirSiblingsSquare) {
    // operator[] inserts a default Texture at 0,0 for a missing id, so an absent id shows up as a
    // coordinate mismatch rather than a crash.
    std::map<std::string, Texture> byId(textures.begin(), textures.end());
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"torch2", "torch1"},       {"mushrooms2", "mushrooms1"}, {"spikes_ceiling", "spikes_floor"},
        {"cobweb2", "cobweb1"},     {"cobweb3", "cobweb1"},       {"cobweb4", "cobweb1"}};
    for (const auto& [flipped, sibling] : pairs) {
        EXPECT_EQ(byId[flipped].x, byId[sibling].x) << flipped;
        EXPECT_EQ(byId[flipped].y, byId[sibling].y) << flipped;
    }
}

// Decodes every sheet the JSON lists, then checks the size of textures.png and that each scaled
// rectangle lies within its own sheet.
TEST_F(TexturePackAssetsTest, TheBlockSheetIs512By256AndEveryRectangleLiesInsideItsSheet) {
    std::map<std::string, Rgba> sheets;
    for (const auto& image : desc.at("images")) {
        const std::string file = image.at("meta").at("file");
        sheets[file] = readPng(kImages + file);
        ASSERT_GT(sheets[file].width, 0) << file;
    }
    EXPECT_EQ(sheets["textures.png"].width, 512);
    EXPECT_EQ(sheets["textures.png"].height, 256);
    for (const auto& [id, t] : textures) {
        const Rgba& s = sheets[t.file];
        EXPECT_GE(t.x, 0) << id;
        EXPECT_GE(t.y, 0) << id;
        // A rectangle may end exactly at the edge: a 16-wide tile at x 496 ends at 512.
        EXPECT_LE(t.x + t.w, s.width) << id;
        EXPECT_LE(t.y + t.h, s.height) << id;
    }
}

// The atlas builder's placement: a grid of 64 by 64 cells of 16 pixels,
// each texture on whole cells at the first free place in cell order.
TEST_F(TexturePackAssetsTest, AllTexturesFitTheAtlasAndFillTheKnownNumberOfCells) {
    // Occupancy of the 64 by 64 cell grid in row-major order, with cell (cx, cy) at cy * 64 + cx.
    std::vector<bool> used(64 * 64, false);
    int cells = 0;
    for (const auto& [id, t] : textures) {
        // Sizes round up to whole cells: a 31 by 33 inventory box takes 2 by 3 cells, and the 1 by
        // 1 pixel takes one.
        const int w = (t.w + 15) / 16, h = (t.h + 15) / 16;
        bool placed = false;
        // First fit in row-major order: each cell is tried as the top-left corner, corners whose
        // block would run past the right or bottom edge are skipped, and the first corner with all
        // cells free wins.
        for (int k = 0; k < 64 * 64 && !placed; ++k) {
            const int cx = k % 64, cy = k / 64;
            if (cx + w > 64 || cy + h > 64) continue;
            bool free = true;
            for (int dy = 0; dy < h && free; ++dy)
                for (int dx = 0; dx < w && free; ++dx) free = !used[(cy + dy) * 64 + cx + dx];
            if (!free) continue;
            for (int dy = 0; dy < h; ++dy)
                for (int dx = 0; dx < w; ++dx) used[(cy + dy) * 64 + cx + dx] = true;
            placed = true;
        }
        EXPECT_TRUE(placed) << "no atlas place for " << id;
        // Cells are counted even when placement fails, so the total measures what the pack asks
        // for, not what fitted.
        cells += w * h;
    }
    // 1258 of the 4096 cells; resizing any texture across a 16-pixel boundary changes this count.
    EXPECT_EQ(cells, 1258);
}

// The compositing object must hold exactly these thirteen keys, each with its layer ids in this
// order, and every key and layer must name a texture id in the pack.
TEST_F(TexturePackAssetsTest, CompositingIsTheBuiltInListOverExistingIds) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"stone", {"black", "stone"}},
        {"dirt", {"black", "dirt"}},
        {"dirt_gravel", {"dirt", "dirt_gravel"}},
        {"dirt_grass", {"dirt", "dirt_grass"}},
        {"dirt_grass11", {"black", "dirt_grass11"}},
        {"dirt_grass12", {"black", "dirt_grass12"}},
        {"dirt_grass21", {"black", "dirt", "dirt_grass21"}},
        {"dirt_grass22", {"black", "dirt", "dirt_grass22"}},
        {"coal_ore", {"stone", "coal_ore"}},
        {"iron_ore", {"stone", "iron_ore"}},
        {"gold_ore", {"stone", "gold_ore"}},
        {"diamond_ore", {"stone", "diamond_ore"}},
        {"copper_ore", {"stone", "copper_ore"}},
    };
    std::set<std::string> ids;
    for (const auto& [id, t] : textures) ids.insert(id);
    const auto& comp = desc.at("compositing");
    // The size check together with the contains checks below makes the key sets equal.
    ASSERT_EQ(comp.size(), expected.size());
    for (const auto& [key, layers] : expected) {
        ASSERT_TRUE(comp.contains(key)) << key;
        EXPECT_TRUE(ids.count(key)) << key;
        const auto& list = comp.at(key);
        ASSERT_EQ(list.size(), layers.size()) << key;
        for (size_t i = 0; i < layers.size(); ++i) {
            // Layers are compared position by position, so their order matters.
            EXPECT_EQ(list[i].at("id"), layers[i]) << key;
            EXPECT_TRUE(ids.count(list[i].at("id").get<std::string>())) << key;
        }
    }
}

// The sky's underground cover stretches "black" over the whole screen and
// compositing lays blocks on it, so it must be opaque black throughout; the
// border masks must be opaque in the middle and cut only the open sides.
TEST_F(TexturePackAssetsTest, BlackIsOpaqueAndBorderMasksCutOnlyTheirOpenSides) {
    std::map<std::string, Texture> byId(textures.begin(), textures.end());
    const Rgba utility = readPng(kImages + "utility.png");
    const Texture& black = byId["black"];
    for (int y = 0; y < black.h; ++y)
        for (int x = 0; x < black.w; ++x) {
            const std::uint8_t* p = utility.at(black.x + x, black.y + y);
            // The sum of red, green and blue is 0 only when all three are 0; ASSERT stops at the
            // first bad pixel.
            ASSERT_EQ(p[0] + p[1] + p[2], 0) << x << "," << y;
            ASSERT_EQ(p[3], 255) << x << "," << y;
        }

    const Rgba borders = readPng(kImages + "borders.png");
    // Bit 1 is left, 2 below, 4 right and 8 above; for example, W5 (binary 0101) must be cut on
    // the left and right and stay solid below and above.
    for (int m = 0; m < 16; ++m) {
        const Texture& t = byId["W" + std::to_string(m)];
        // Bands are half-open, x0 to x1 by y0 to y1, inside the 16 by 16 tile; any pixel with
        // alpha under 255 counts as cut.
        auto cut = [&](int x0, int y0, int x1, int y1) {  // any clear pixel in the band?
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (borders.alpha(t.x + x, t.y + y) < 255) return true;
            return false;
        };
        // The middle 10 by 10 square, pixels 3 to 12 each way, must stay fully opaque for every
        // mask.
        EXPECT_FALSE(cut(3, 3, 13, 13)) << "W" << m << " must keep the middle";
        // sides without their corners: left, below, right, above
        EXPECT_EQ(cut(0, 3, 3, 13), (m & 1) != 0) << "W" << m << " left";
        EXPECT_EQ(cut(3, 13, 13, 16), (m & 2) != 0) << "W" << m << " below";
        EXPECT_EQ(cut(13, 3, 16, 13), (m & 4) != 0) << "W" << m << " right";
        EXPECT_EQ(cut(3, 0, 13, 3), (m & 8) != 0) << "W" << m << " above";
    }
}

}  // namespace
