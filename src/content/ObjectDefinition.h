#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/Point.h"
#include "orvane/Rectangle.h"
#include "orvane/Value.h"

// The record of one world-object kind: a string-keyed map holding only the
// fields its kind sets. Positions are maps {"x", "y"} and rectangles maps
// {"x", "y", "width", "height"}, in blocks, y upward, relative to the kind's
// reference point `offsetFromOrigin`. `boundingBox` and `collisionBox` are
// lists of entries {"value": [rectangles], "conditions": {data key: integer}}.
class ObjectDefinition {
 public:
  ObjectDefinition();
  explicit ObjectDefinition(orvane::Value record);

  bool has(std::string_view field) const { return record_.has(field); }
  orvane::Value get(std::string_view field) const { return record_.get(field); }
  std::string name() const { return get("name").asString(); }
  const orvane::Value& record() const { return record_; }
  bool same(const ObjectDefinition& other) const { return record_.same(other.record_); }

  // `offsetFromOrigin` and `textureBoundingBox` as engine values; zero when
  // absent.
  orvane::Point offsetFromOrigin() const;
  orvane::Rectangle textureBoundingBox() const { return rectangle(get("textureBoundingBox")); }

  // The rectangles of a box list ("boundingBox" or "collisionBox") that apply
  // to a placed object with this data, every applying entry counted, in list
  // order. An absent list gives none.
  std::vector<orvane::Rectangle> boxes(std::string_view list, const orvane::Value& objectData) const;
  // An entry applies when every key of its conditions has an equal value in
  // the object's data; one without conditions always applies.
  static bool conditionsMet(const orvane::Value& entry, const orvane::Value& objectData);
  static orvane::Rectangle rectangle(const orvane::Value& record);

 private:
  orvane::Value record_;
};
