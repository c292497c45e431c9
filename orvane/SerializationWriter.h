#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "orvane/SerializationError.h"
#include "orvane/Value.h"

namespace orvane {

// Writes one serialization text (see Serializer.h) item by item, for a
// caller that has its data in a form of its own and would otherwise build a
// tree of values only to have it written: a region file's chunk records are
// written straight from the chunks. A text written this way is the one
// Serializer::write gives for the tree the items describe, string table
// included.
//
// The caller opens each container with its element count, writes that many
// elements (a key string and a value per map entry; null runs of an array
// with `nulls`), and closes it. Nesting and element counts are held to the
// same limits as Serializer::write (SerializationError).
class SerializationWriter {
 public:
  // Appends to out, which is cut to the written length when the writer ends.
  explicit SerializationWriter(std::string& out);
  ~SerializationWriter();
  SerializationWriter(const SerializationWriter&) = delete;
  SerializationWriter& operator=(const SerializationWriter&) = delete;

  // Any value, as Serializer::write writes it. Its strings, like those given
  // to `string`, must outlive the writer: the string table refers to them.
  void value(const Value& v);
  void null();
  void integer(std::int32_t n);
  // A string item: a reference to an equal string written before in this
  // text, or the string itself. The characters behind s must not change
  // while the writer lives. Returns the string's index in the text's table,
  // for stringReference.
  std::uint32_t string(std::string_view s);
  // A string written before, by the index `string` gave it.
  void stringReference(std::uint32_t index);

  void beginArray(std::size_t elements);
  // A run of null elements of the array being written: "n" for one, "u" and
  // the count for more.
  void nulls(std::size_t count);
  void endArray();
  void beginMap(std::size_t entries);
  void endMap();

  // Drops everything this writer has written.
  void discard();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace orvane
