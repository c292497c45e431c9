#pragma once

#include <cstdint>

namespace orvane::pieces {

// One character of a bitmap font: where its cell lies in the font sheet and
// how it sits against the pen. The quad of a glyph starts `frontOffset`
// pixels left of the pen, and the pen then moves right by `backOffset`.
struct BitmapFontGlyph {
  char32_t glyph = 0;
  std::int32_t x = 0;  // left edge of the cell in the sheet, in pixels
  std::int32_t y = 0;  // top edge of the cell
  std::int32_t frontOffset = 1;
  std::int32_t backOffset = 0;
};

}  // namespace orvane::pieces
