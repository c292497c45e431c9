/*
 * write fills a fresh string through writeTo, so both share one SerializationWriter path and its
 * discard on failure before rethrowing.
 */
#include "orvane/Serializer.h"

#include "orvane/SerializationWriter.h"

namespace orvane {

std::string Serializer::write(const Value& value) {
  std::string out;
  writeTo(value, out);
  return out;
}

void Serializer::writeTo(const Value& value, std::string& out) {
  SerializationWriter writer(out);
  try {
    writer.value(value);
  } catch (...) {
    // No half-written text reaches the caller.
    writer.discard();
    throw;
  }
}

}  // namespace orvane
