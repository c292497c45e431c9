#include "orvane/Unserializer.h"

#include "orvane/SerializationReader.h"

namespace orvane {

Value Unserializer::read(std::string_view text) { return SerializationReader(text).value(); }

}  // namespace orvane
