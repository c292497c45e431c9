// Reads any bytes as serialization text. Whatever reads must write, read back
// to the same tree and write again to the same text.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "orvane/Serializer.h"
#include "orvane/Unserializer.h"

using orvane::SerializationError;
using orvane::Serializer;
using orvane::Unserializer;
using orvane::Value;
using fuzz::fault;

namespace {

// Equal as far as the text can tell: numbers by their written form (the text
// keeps fifteen digits), everything else exactly and in order.
bool sameAsWritten(const Value& a, const Value& b) {
  if ((a.isNumber() && b.isNumber()) || (a.isDate() && b.isDate())) return Serializer::write(a) == Serializer::write(b);
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Value::Type::Array: {
      const auto& x = a.asArray();
      const auto& y = b.asArray();
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i) {
        if (!sameAsWritten(x[i], y[i])) return false;
      }
      return true;
    }
    case Value::Type::Map: {
      if (a.size() != b.size()) return false;
      auto it = b.asMap().begin();
      for (const auto& [key, value] : a.asMap()) {
        if (it->first != key || !sameAsWritten(value, it->second)) return false;
        ++it;
      }
      return true;
    }
    case Value::Type::IntMap: {
      if (a.size() != b.size()) return false;
      auto it = b.asIntMap().begin();
      for (const auto& [key, value] : a.asIntMap()) {
        if (it->first != key || !sameAsWritten(value, it->second)) return false;
        ++it;
      }
      return true;
    }
    default: return a == b;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = fuzz::text(data, size);
  Value first;
  try {
    first = Unserializer::read(text);
  } catch (const SerializationError&) {
    return 0;
  }
  std::string written;
  try {
    written = Serializer::write(first);
  } catch (const SerializationError& error) {
    fault("a value that was read cannot be written:", error.what());
  }
  Value second;
  try {
    second = Unserializer::read(written);
  } catch (const SerializationError& error) {
    fault("written text does not read back:", error.what());
  }
  if (!sameAsWritten(first, second)) fault("read back differently:", written.substr(0, 200));
  if (Serializer::write(second) != written) fault("second write differs:", written.substr(0, 200));
  return 0;
}
