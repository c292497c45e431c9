/*
 * Wires leftOut into a SerializationReader before reading one value; textAfter is recorded only if
 * reading returns without throwing.
 */
#include "orvane/Unserializer.h"

#include "orvane/SerializationReader.h"

namespace orvane {

Value Unserializer::read(std::string_view text, SerializationLeftOut* leftOut) {
  SerializationReader reader(text);
  reader.tellLeftOut(leftOut);
  Value value = reader.value();
  if (leftOut) leftOut->textAfter = reader.textAfter();
  return value;
}

}  // namespace orvane
