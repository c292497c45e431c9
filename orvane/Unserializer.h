#pragma once

#include <string_view>

#include "orvane/SerializationError.h"
#include "orvane/SerializationLeftOut.h"
#include "orvane/Value.h"

namespace orvane {

// Reads one value of the type-tagged serialization text (see Serializer.h)
// from the start of a text; characters after that first value are ignored.
//
// Beside what the writer writes it accepts "l" lists (read as arrays), "o"
// records (read as string-keyed maps), dates in the local "YYYY-MM-DD
// HH:MM:SS" form, "+" in strings as a space, and "x", which raises the value
// that follows as the error.
//
// Texts come from files that can be edited or shared, so the reader only
// builds plain values: items that would name classes, enumerations or
// self-reading objects (c, C, w, j, A, B) and object references and
// object-keyed maps (r, M), which the writer never writes, are refused. Nesting
// and element counts are bounded (SerializationLimits), lengths are checked
// against the text before anything is allocated, integers must fit 32 bits,
// and strings come out as valid UTF-8.
class Unserializer {
 public:
  // Throws SerializationError with the message of the first fault, for
  // example "Invalid char h at position 7" or "Invalid string length".
  //
  // With leftOut, a container nested past the nesting limit is no fault:
  // it is read as missing (a null in its list, no entry in its map), the
  // rest of the text is read, and leftOut tells what was left out. The text
  // of what is left out is read as carefully as the rest, without building
  // it; a fault in it still refuses the text. leftOut also tells where
  // text after the value begins, which is never read.
  static Value read(std::string_view text, SerializationLeftOut* leftOut = nullptr);
};

}  // namespace orvane
