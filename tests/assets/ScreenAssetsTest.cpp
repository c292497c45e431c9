// Checks the font sheet, title, backdrops, star field and start-up logo as the
// game reads them: sizes, how the font is cut into glyphs, and the tables the
// splash screen looks up in its logo sheet.
#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/Fonts.h"
#include "orvane/Utf8.h"

namespace {

struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    uint32_t rgb(int x, int y) const {
        const uint8_t* p = at(x, y);
        return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    uint8_t alpha(int x, int y) const { return at(x, y)[3]; }
};

std::string assetPath(const std::string& name) {
    return std::string(STONEWICK_SOURCE_DIR) + "/assets/images/" + name;
}

// Decodes a PNG to straight RGBA; fails the test with libpng's message when it cannot.
Rgba decode(const std::string& name) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Rgba out;
    const std::string path = assetPath(name);
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << name << ": " << image.message;
        return out;
    }
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        ADD_FAILURE() << name << ": " << image.message;
        png_image_free(&image);
        return Rgba{};
    }
    return out;
}

// ---------------------------------------------------------------- every image

struct ImageExpectation {
    const char* name;
    int width;   // 0: any
    int height;  // 0: any
};

TEST(ScreenAssets, EveryImageDecodesAtTheSizeItsScreenAssumes) {
    const ImageExpectation images[] = {
        {"font_jagged_dreams.png", 0, 0},
        {"header.png", 0, 0},
        // The loading screen scales the backdrop by screen height / 100.
        {"loading_bg.png", 0, 100},
        {"stars.png", 0, 0},
        // The splash screen reads fixed places of a 236 by 50 sheet.
        {"quenbrook.png", 236, 50},
    };
    for (const auto& expected : images) {
        SCOPED_TRACE(expected.name);
        const Rgba image = decode(expected.name);
        ASSERT_GT(image.width, 0);
        ASSERT_GT(image.height, 0);
        if (expected.width != 0) {
            EXPECT_EQ(image.width, expected.width);
        }
        if (expected.height != 0) {
            EXPECT_EQ(image.height, expected.height);
        }
    }
}

TEST(ScreenAssets, StarFieldIsSquareAndTransparentBetweenTheStars) {
    const Rgba stars = decode("stars.png");
    ASSERT_GT(stars.width, 0);
    EXPECT_EQ(stars.width, stars.height) << "the sky stretches it over a square";
    size_t clear = 0;
    for (int y = 0; y < stars.height; ++y)
        for (int x = 0; x < stars.width; ++x) clear += stars.alpha(x, y) == 0;
    EXPECT_GT(clear, static_cast<size_t>(stars.width) * stars.height / 2) << "the day sky must show through";
}

// ---------------------------------------------------------------- the font

constexpr int kColumns = 16;
constexpr int kRows = 14;


// The engine font's default width digits, which seed each glyph's advance.
const std::string kDefaultWidths =
    "3343443343442333333432244455555544444444664524444544442444555555444344343355555516322443455344455446456646644345";

struct CutGlyph {
    char32_t character;
    int x;
    int y;
    int seedAdvance;  // cell width minus the width digit
    int advance;      // the game's table
    int frontOffset;
};

// Cuts the sheet the way the engine's bitmap font does: the rows joined by line
// feeds, one cell per character, a line feed moving to the next grid row.
std::vector<CutGlyph> cutFont(int cellWidth, int cellHeight) {
    // The game's own character order and advances.
    const std::u32string text = orvane::Utf8::decode(Fonts::kCharacters);
    const std::vector<int> advances(Fonts::backOffsets().begin(), Fonts::backOffsets().end());
    std::vector<CutGlyph> glyphs;
    std::set<char32_t> seen;
    int row = 0;
    int column = 0;
    for (size_t p = 0; p < text.size(); ++p) {
        const char32_t ch = text[p];
        if (ch == U'\n') {
            ++row;
            column = 0;
            continue;
        }
        if (column == kColumns) {
            ++row;
            column = 0;
        }
        if (seen.insert(ch).second) {
            const char digit = p < kDefaultWidths.size() ? kDefaultWidths[p] : '0';
            const int width = (digit >= '0' && digit <= '9') ? digit - '0' : 0;
            const int advance = advances.at(glyphs.size());
            glyphs.push_back({ch, cellWidth * column, cellHeight * row, cellWidth - width, advance, ch == U'j' ? 7 : 1});
        }
        ++column;
    }
    return glyphs;
}

std::string describe(char32_t ch) {
    std::ostringstream out;
    out << "U+" << std::hex << std::uppercase << static_cast<uint32_t>(ch);
    if (ch < 128) out << " '" << static_cast<char>(ch) << "'";
    return out.str();
}

TEST(ScreenAssets, FontSheetCutsIntoTheGridWithEveryCharacterInItsCell) {
    const Rgba sheet = decode("font_jagged_dreams.png");
    ASSERT_GT(sheet.width, 0);
    EXPECT_EQ(sheet.width % kColumns, 0) << "cells are cut at whole pixels";
    EXPECT_EQ(sheet.height % kRows, 0);
    const int cellWidth = sheet.width / kColumns;
    const int cellHeight = sheet.height / kRows;
    ASSERT_GT(cellWidth, 9) << "every width digit must leave a positive advance";
    ASSERT_GT(cellHeight, 0);

    const std::vector<CutGlyph> glyphs = cutFont(cellWidth, cellHeight);
    ASSERT_EQ(glyphs.size(), 161u);
    for (const CutGlyph& g : glyphs) {
        SCOPED_TRACE(describe(g.character));
        EXPECT_GT(g.seedAdvance, 0);
        EXPECT_LE(g.x + cellWidth, sheet.width);
        EXPECT_LE(g.y + cellHeight, sheet.height);
    }
    // Spot checks of the walk: row 9 of the order is empty, so the accented
    // capitals start on grid row 9 and the last glyph sits in the last cell.
    EXPECT_EQ(glyphs[0].x, 0);
    EXPECT_EQ(glyphs[0].y, 0);
    const auto a_umlaut = std::find_if(glyphs.begin(), glyphs.end(), [](const CutGlyph& g) { return g.character == U'Ä'; });
    ASSERT_NE(a_umlaut, glyphs.end());
    EXPECT_EQ(a_umlaut->y, 9 * cellHeight);
    EXPECT_EQ(glyphs.back().character, U'ÿ');
    EXPECT_EQ(glyphs.back().x, 15 * cellWidth);
    EXPECT_EQ(glyphs.back().y, 13 * cellHeight);
}

TEST(ScreenAssets, FontGlyphsAreWhiteAndSpacedByTheirAdvances) {
    const Rgba sheet = decode("font_jagged_dreams.png");
    ASSERT_GT(sheet.width, 0);
    const int cellWidth = sheet.width / kColumns;
    const int cellHeight = sheet.height / kRows;

    for (const CutGlyph& g : cutFont(cellWidth, cellHeight)) {
        SCOPED_TRACE(describe(g.character));
        int left = cellWidth, right = -1, top = cellHeight, bottom = -1;
        for (int y = 0; y < cellHeight; ++y) {
            for (int x = 0; x < cellWidth; ++x) {
                if (sheet.alpha(g.x + x, g.y + y) == 0) continue;
                // Text colour multiplies the glyph, so ink must be white.
                EXPECT_EQ(sheet.rgb(g.x + x, g.y + y), 0xFFFFFFu) << "at " << x << "," << y;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (g.character == U' ') {
            EXPECT_EQ(right, -1) << "the space has no ink";
            continue;
        }
        ASSERT_GE(right, 0) << "no ink in the cell";
        // The sheet is sampled with smoothing: a clear border keeps the
        // neighbouring cells out of every glyph.
        EXPECT_GE(left, 1);
        EXPECT_LE(right, cellWidth - 2);
        EXPECT_GE(top, 1);
        EXPECT_LE(bottom, cellHeight - 2);
        // The quad starts frontOffset pixels left of the pen, so cell column
        // frontOffset is the pen. Ink ends two or more pixels before the next
        // pen; only the hook of "j" reaches back under the previous letter.
        const int inkEnd = right - g.frontOffset + 1;
        EXPECT_GE(g.advance - inkEnd, 2) << "crowds the next character";
        EXPECT_LE(g.advance - inkEnd, 6) << "leaves a hole before the next character";
        if (g.character != U'j') {
            EXPECT_GE(left, g.frontOffset) << "starts left of the pen";
        }
    }
}

// ---------------------------------------------------------------- the start-up logo

constexpr int kKeys = 14;
constexpr int kLayerWidth = 70;
constexpr int kLayerHeight = 18;
constexpr int kLayerA = 13;
constexpr int kLayerB = 31;

TEST(ScreenAssets, LogoSheetKeyColoursAreDistinctAndOpaque) {
    const Rgba sheet = decode("quenbrook.png");
    ASSERT_EQ(sheet.width, 236);
    std::set<uint32_t> keys;
    for (int k = 0; k < kKeys; ++k) {
        EXPECT_EQ(sheet.alpha(4 * k, 0), 255) << "key " << k;
        keys.insert(sheet.rgb(4 * k, 0));
    }
    EXPECT_EQ(keys.size(), static_cast<size_t>(kKeys)) << "two keys share a colour, so one index is lost";
}

TEST(ScreenAssets, LogoLayersUseOnlyKeyColours) {
    const Rgba sheet = decode("quenbrook.png");
    ASSERT_EQ(sheet.width, 236);
    std::vector<uint32_t> keys;
    for (int k = 0; k < kKeys; ++k) keys.push_back(sheet.rgb(4 * k, 0));
    auto indexOf = [&](uint32_t colour) {
        return static_cast<int>(std::find(keys.begin(), keys.end(), colour) - keys.begin());
    };
    for (int layerTop : {kLayerA, kLayerB}) {
        SCOPED_TRACE(layerTop == kLayerA ? "layer A" : "layer B");
        std::set<int> used;
        for (int y = layerTop; y < layerTop + kLayerHeight; ++y) {
            for (int x = 0; x < kLayerWidth; ++x) {
                const int k = indexOf(sheet.rgb(x, y));
                EXPECT_LT(k, kKeys) << "pixel " << x << "," << y << " is no key colour";
                EXPECT_EQ(sheet.alpha(x, y), 255) << "pixel " << x << "," << y;
                used.insert(k);
            }
        }
        EXPECT_GE(used.size(), 3u) << "a picture needs more than a colour or two";
    }
}

TEST(ScreenAssets, LogoSwatchesAreSolidAndTheBackgroundIndexIsBlack) {
    const Rgba sheet = decode("quenbrook.png");
    ASSERT_EQ(sheet.width, 236);
    for (int shade = 0; shade < 3; ++shade) {
        for (int k = 0; k < kKeys; ++k) {
            for (int y = 1 + 4 * shade; y < 5 + 4 * shade; ++y)
                for (int x = 4 * k; x < 4 * k + 4; ++x)
                    EXPECT_EQ(sheet.alpha(x, y), 255) << "shade " << shade << " of colour " << k;
        }
        // Every cell shows the last index in all three shades when the cells
        // first appear and again when the logo has dissolved; anything but
        // black would flash a rectangle onto the black screen.
        EXPECT_EQ(sheet.rgb(4 * 13, 1 + 4 * shade), 0u) << "shade " << shade;
    }
}

TEST(ScreenAssets, LogoStripsFadeOverTheirFiveFrames) {
    const Rgba sheet = decode("quenbrook.png");
    ASSERT_EQ(sheet.width, 236);
    struct Strip { int x, width; };
    for (const Strip strip : {Strip{70, 54}, Strip{124, 62}, Strip{186, 50}}) {
        SCOPED_TRACE(strip.x);
        long previous = -1;
        long first = 0;
        for (int frame = 0; frame < 5; ++frame) {
            long ink = 0;
            for (int y = 10 * frame; y < 10 * frame + 10; ++y)
                for (int x = strip.x; x < strip.x + strip.width; ++x) ink += sheet.alpha(x, y);
            if (frame == 0) {
                first = ink;
                EXPECT_GT(ink, 0) << "the fully shown frame is empty";
            } else {
                EXPECT_LE(ink, previous) << "frame " << frame << " is stronger than the one before";
            }
            previous = ink;
        }
        EXPECT_LT(previous, first / 2) << "the last frame is hardly faded";
    }
}

}  // namespace
