/*
 * Turns a Light into its record map and back. serialize writes null for an unset type and for a
 * missing origin, and deserialize reads null back as an empty type and as no origin, so both cases
 * survive a round trip.
 */
#include "world/Light.h"

using orvane::Value;

Value Light::serialize() const {
  Value originRecord;
  if (origin) {
    originRecord = Value::map(
        {{"type", origin->type}, {"x", origin->x}, {"y", origin->y}, {"id", origin->id}});
  }
  return Value::map({{"x", x},
                     {"y", y},
                     {"origin", originRecord},
                     {"type", lightSourceType.empty() ? Value() : Value(lightSourceType)},
                     {"size", lightSourceSize},
                     {"color", lightSourceColor}});
}

Light Light::deserialize(const Value& record) {
  Light light;
  light.x = record.get("x").toNumber();
  light.y = record.get("y").toNumber();
  Value type = record.get("type");
  // A type that is neither a string nor null, such as a number, is kept as its text.
  light.lightSourceType = type.isString() ? type.asString() : (type.isNull() ? std::string() : type.toString());
  Value o = record.get("origin");
  if (o.isMap()) {
    Value originType = o.get("type");
    Value originId = o.get("id");
    light.origin = Origin{originType.isString() ? originType.asString() : originType.toString(), o.get("x").toNumber(),
                          o.get("y").toNumber(), originId.isString() ? originId.asString() : originId.toString()};
  }
  // Absent size and colour read as 0.
  light.lightSourceSize = record.get("size").toInt();
  light.lightSourceColor = record.get("color").toInt();
  return light;
}

