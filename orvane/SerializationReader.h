#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/SerializationError.h"
#include "orvane/SerializationLeftOut.h"
#include "orvane/Value.h"

namespace orvane {

// Reads one serialization text (see Unserializer.h) item by item, for a
// caller that keeps part of what it reads in a form of its own: a region
// file's chunk records are read without building their cell lists.
//
// `value` reads a whole value as Unserializer::read does, with this text's
// string table, nesting and element count. The item readers below take the
// next item only when it is of their kind and well formed, and say so; on
// false nothing was taken. A caller that meets anything it does not expect
// returns to a mark and reads that part with `value`, which then accepts or
// refuses it exactly as Unserializer::read would. Elements and nesting are
// counted as Unserializer::read counts them: the caller counts the elements
// it reads itself (`count`), one for each array element or map entry and n
// for a run of n nulls.
class SerializationReader {
 public:
  explicit SerializationReader(std::string_view text);
  ~SerializationReader();
  SerializationReader(const SerializationReader&) = delete;
  SerializationReader& operator=(const SerializationReader&) = delete;

  // One whole value. Throws SerializationError.
  Value value();
  // A key of a string-keyed map, as Unserializer::read takes it (a key of
  // another kind becomes its text). Throws SerializationError.
  std::string key();

  // The tag of the next item; 0 at the end of the text.
  char peek() const;
  // Where the text goes on past the reader's place with anything but white
  // space (spaces, tabs, line breaks); nullopt when nothing else follows.
  // Asked once the outermost value is read (SerializationLeftOut::textAfter).
  std::optional<std::size_t> textAfter() const;
  // "b" or "a": enters the container. False past the nesting limit.
  bool beginMap();
  bool beginArray();
  // "h": leaves the innermost container entered here.
  bool end();
  bool null();
  // "n" (one null) or "u" and a count, inside an array.
  bool nulls(std::size_t& count);
  // "z" or "i" and a 32-bit integer.
  bool integer(std::int32_t& out);
  // A string item, "y" or "R": its index in the text's string table.
  bool string(std::uint32_t& index);
  const Value& stringAt(std::uint32_t index) const;
  // The string table, taken out when the reading is done.
  std::vector<Value> takeStrings();
  // Adds to the element count; false (and nothing added) past the limit.
  bool count(std::size_t elements);

  // A key a string-keyed map of the text gives more than once: the map keeps
  // the last value, as Unserializer::read leaves it, and the values before
  // it are told here in the order the text gives them.
  struct Overwritten {
    Value map;
    std::string key;
    Value earlier;
  };
  // From now on, `value` tells every overwritten key to `into` (null: none
  // is told, the default). For a reader whose file format never repeats a
  // key and that must tell which copy came first.
  void tellOverwritten(std::vector<Overwritten>* into);
  // From now on, `value` reads a container nested past
  // SerializationLimits::kMaxDepth as missing, a null in its list and no
  // entry in its map, and tells it to `into`, instead of refusing the text
  // (null, the default). The place it names starts where `value` was
  // called: the containers entered with the item readers are not in it.
  void tellLeftOut(SerializationLeftOut* into);
  // Sets a key of a string-keyed map as the reader does: a key given again
  // keeps the last value, and the value it replaces is told to `into` when
  // that is not null.
  static void setKey(const Value& map, std::string key, Value value, std::vector<Overwritten>* into);

  // Where the reader stands, with its tables and counts, to return to.
  struct Mark {
    std::size_t position;
    std::size_t strings;
    std::size_t elements;
    int depth;
  };
  Mark mark() const;
  void reset(const Mark& mark);

  class Impl;

 private:
  bool begin(char tag);
  std::unique_ptr<Impl> impl_;
};

}  // namespace orvane
