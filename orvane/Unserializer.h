#pragma once

#include <string_view>

#include "orvane/SerializationError.h"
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
  static Value read(std::string_view text);
};

}  // namespace orvane
