#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "orvane/BitmapFont.h"
#include "orvane/Image.h"
#include "orvane/platform/EmbeddedFiles.h"
#include "orvane/platform/Png.h"

namespace orvane::test {

// The text tests' font sheet (tools/make_font_fixture.py): 64 by 128 pixels
// in the engine's default order, so the default grid of 8 columns and 16 rows
// cuts it into 8 by 8 cells. Each character's cell is one opaque colour that
// names it: red 20 + 30 × column, green 20 + 12 × row, blue 255; the spaces'
// cells are transparent. With the default width digits, A and B advance 5,
// a to d advance 4 and the space 3.
inline constexpr const char* kGridFontPath = "tests/fixtures/fonts/grid_font.png";

inline std::shared_ptr<Image> gridFontImage() {
  const platform::EmbeddedFile* file = platform::EmbeddedFiles::find(kGridFontPath);
  if (!file) {
    ADD_FAILURE() << kGridFontPath << " is not embedded";
    return std::make_shared<Image>(64, 128);
  }
  auto image = std::make_shared<Image>();
  image->fromData(platform::Png::decode(file->bytes()));
  return image;
}

inline std::shared_ptr<BitmapFont> gridFont() { return std::make_shared<BitmapFont>(gridFontImage()); }

// The straight colour of the cell at grid column and row, 0xAARRGGBB.
inline constexpr std::uint32_t gridCellColor(int column, int row) {
  return 0xFF000000u | static_cast<std::uint32_t>(20 + 30 * column) << 16 |
         static_cast<std::uint32_t>(20 + 12 * row) << 8 | 0xFFu;
}

}  // namespace orvane::test
