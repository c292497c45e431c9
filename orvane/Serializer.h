#pragma once

#include <string>

#include "orvane/SerializationError.h"
#include "orvane/Value.h"

namespace orvane {

// Writes a value as the type-tagged serialization text that every save file
// holds: one line of printable ASCII, each value introduced by a one-letter
// tag.
//
//   null "n"   true "t"   false "f"   0 "z"   other integers "i<decimal>"
//   doubles "d<%.15g>", NaN "k", -inf "m", +inf "p"; a whole double from -1
//   to 255 is written as the integer
//   strings "y<length>:<escaped>", or "R<index>" for a string (key or value)
//   already written in the same text
//   arrays "a ... h" with null runs as "n" (one) or "u<count>"
//   string-keyed maps "b <key><value> ... h"
//   integer-keyed maps "q :<key><value> ... h"
//   byte arrays "s<length>:<base64 with % and :>"
//   dates "v<milliseconds since 1970>"
//
// A tree nested deeper than SerializationLimits::kMaxDepth (a container that
// holds itself included) or with more elements than kMaxElements is refused,
// as is a date that is not finite: the reader would not give them back.
class Serializer {
 public:
  // Throws SerializationError, naming what could not be written.
  static std::string write(const Value& value);
  // The same, appended to out (a caller that writes often can keep the
  // buffer); on failure out is left as it was.
  static void writeTo(const Value& value, std::string& out);
};

}  // namespace orvane
