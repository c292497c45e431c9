#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace orvane {

// What a reader that reads past the nesting limit left out of a text.
//
// No text the writer makes nests deeper than SerializationLimits::kMaxDepth,
// so a deeper value is an edit, and one such value need not cost the whole
// text: a reader asked to (Unserializer::read with a SerializationLeftOut)
// reads it as missing, null in its list and no entry in its map, and goes on
// with the rest. Whoever owns the text tells it from this.
struct SerializationLeftOut {
  // Containers left out, each with all it held.
  std::size_t count = 0;
  // Where the first stood: the keys and list indices that lead to it from
  // the outermost value, the first few of them, as a line of a log names
  // them ("inventory 3 data …").
  std::string where;
  // Where its text begins.
  std::size_t position = 0;
  // Where text after the outermost value begins: the writer ends a text with
  // its value, so anything there (a second map pasted in, garbage) is an
  // edit the reader leaves out. White space is none: an editor ends a file
  // it saves with a line break. nullopt when the value ends the text.
  std::optional<std::size_t> textAfter;
};

}  // namespace orvane
