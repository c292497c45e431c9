#pragma once

#include <cstdint>

namespace orvane {

// How a text entity places its lines. RIGHT is laid out as LEFT: the caller
// moves right-aligned text by its width.
enum class TextAlignment : std::int32_t { LEFT = 0, CENTER = 1, RIGHT = 2 };

}  // namespace orvane
