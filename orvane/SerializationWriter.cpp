#include "orvane/SerializationWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "orvane/SerializationLimits.h"
#include "orvane/SerializationText.h"

namespace orvane {
namespace {

using Text = SerializationText;

// Every distinct string of one text, by content, with its index in order of
// first appearance. Open addressing over views of the strings themselves: the
// tree is not changed while it is written, so the views stay valid, and a
// region file's few thousand strings cost no allocation each.
class StringTable {
 public:
  StringTable() : slots_(kInitialSlots) {}

  std::size_t size() const { return count_; }

  // The index of an equal string written before, or -1 after giving s the
  // next index.
  std::int64_t findOrAdd(std::string_view s) {
    return findOrAddHashed(s, Text::hashBytes(s.data(), s.size()));
  }
  std::int64_t findOrAddHashed(std::string_view s, std::uint64_t hash) {
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (!slot.data) {
        slot = Slot{s.data(), s.size(), hash, static_cast<std::uint32_t>(count_)};
        // An empty string still needs a non-null marker.
        if (!slot.data) slot.data = "";
        if (++count_ * 2 > slots_.size()) grow();
        return -1;
      }
      if (slot.hash == hash && slot.size == s.size() && (s.empty() || std::memcmp(slot.data, s.data(), s.size()) == 0)) {
        return slot.index;
      }
    }
  }

 private:
  static constexpr std::size_t kInitialSlots = 64;
  struct Slot {
    const char* data = nullptr;
    std::size_t size = 0;
    std::uint64_t hash = 0;
    std::uint32_t index = 0;
  };

  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (!slot.data) continue;
      std::size_t i = slot.hash & mask;
      while (slots_[i].data) i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

// Appends into the caller's string through a raw cursor: the string is grown
// ahead of the cursor and cut to the written length at the end, so that a
// character costs a store instead of a capacity check and a call.
class Output {
 public:
  explicit Output(std::string& out) : out_(out), start_(out.size()) { reset(start_); }
  ~Output() { out_.resize(static_cast<std::size_t>(cursor_ - out_.data())); }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Room for n more characters; the returned cursor is advanced with advance.
  char* room(std::size_t n) {
    if (static_cast<std::size_t>(end_ - cursor_) < n) grow(n);
    return cursor_;
  }
  void advance(char* to) { cursor_ = to; }
  void put(char c) { *room(1) = c, ++cursor_; }
  // Drops everything written through this output.
  void discard() { cursor_ = out_.data() + start_; }

 private:
  void grow(std::size_t n) {
    std::size_t used = static_cast<std::size_t>(cursor_ - out_.data());
    reset(used, std::max(out_.size() * 2, used + n + 256));
  }
  void reset(std::size_t used, std::size_t size = 0) {
    out_.resize(std::max(size, used + 256));
    cursor_ = out_.data() + used;
    end_ = out_.data() + out_.size();
  }

  std::string& out_;
  std::size_t start_;
  char* cursor_ = nullptr;
  char* end_ = nullptr;
};

}  // namespace

// The writer proper. `level` counts the containers around an item, the
// outermost one being level 1.
class SerializationWriter::Impl {
 public:
  explicit Impl(std::string& out) : out_(out) {}

  void value(const Value& v, int level) {
    switch (v.type()) {
      case Value::Type::Null: out_.put('n'); return;
      case Value::Type::Bool: out_.put(v.toBool() ? 't' : 'f'); return;
      case Value::Type::Int: integer(v.toInt()); return;
      case Value::Type::Double: number(v.toNumber()); return;
      case Value::Type::String: string(v.asString()); return;
      case Value::Type::Date: date(v.dateMilliseconds()); return;
      case Value::Type::Bytes: bytes(v.asBytes()); return;
      case Value::Type::Array: enter(level); array(v.asArray(), level); return;
      case Value::Type::Map: enter(level); map(v.asMap(), level); return;
      case Value::Type::IntMap: enter(level); intMap(v.asIntMap(), level); return;
    }
    // Not a kind the format knows; a container is never named here, so the
    // text form cannot recurse through a tree that holds itself.
    throw SerializationError("Cannot serialize " + v.toString());
  }

  void enter(int level) {
    if (level > SerializationLimits::kMaxDepth) {
      throw SerializationError("Cannot serialize: containers nested deeper than " +
                               std::to_string(SerializationLimits::kMaxDepth) + " levels");
    }
  }

  void count(std::size_t elements) {
    elements_ += elements;
    if (elements_ > SerializationLimits::kMaxElements) {
      throw SerializationError("Cannot serialize: more than " + std::to_string(SerializationLimits::kMaxElements) +
                               " elements");
    }
  }

  // A tag followed by a decimal number.
  void tagged(char tag, std::int64_t n) {
    char* w = out_.room(24);
    *w++ = tag;
    out_.advance(std::to_chars(w, w + 23, n).ptr);
  }

  void integer(std::int32_t n) {
    if (n == 0) {
      out_.put('z');
    } else {
      tagged('i', n);
    }
  }

  void number(double d) {
    if (std::isnan(d)) {
      out_.put('k');
    } else if (std::isinf(d)) {
      out_.put(d < 0 ? 'm' : 'p');
    } else if (d >= -1 && d <= 255 && d == std::floor(d)) {
      integer(static_cast<std::int32_t>(d));
    } else {
      taggedFloat('d', d);
    }
  }

  void taggedFloat(char tag, double d) {
    char* w = out_.room(40);
    *w++ = tag;
    out_.advance(Text::formatFloat(d, w));
  }

  void date(double milliseconds) {
    // "v" takes the digits of a float, so NaN and the infinities have no
    // form the reader would give back.
    if (!std::isfinite(milliseconds)) throw SerializationError("Cannot serialize date " + Value(milliseconds).toString());
    taggedFloat('v', milliseconds);
  }

  std::uint32_t string(std::string_view s) {
    std::int64_t index = strings_.findOrAdd(s);
    if (index >= 0) {
      reference(static_cast<std::uint32_t>(index));
      return static_cast<std::uint32_t>(index);
    }
    std::size_t escapes = 0;
    for (unsigned char c : s) escapes += Text::kKeptInStrings[c] ? 0 : 1;
    std::size_t length = s.size() + 2 * escapes;
    tagged('y', static_cast<std::int64_t>(length));
    char* w = out_.room(length + 1);
    *w++ = ':';
    if (escapes == 0) {
      if (!s.empty()) std::memcpy(w, s.data(), s.size());
      out_.advance(w + s.size());
    } else {
      for (unsigned char c : s) {
        if (Text::kKeptInStrings[c]) {
          *w++ = static_cast<char>(c);
        } else {
          w[0] = '%';
          w[1] = Text::kHexDigits[c >> 4];
          w[2] = Text::kHexDigits[c & 15];
          w += 3;
        }
      }
      out_.advance(w);
    }
    return static_cast<std::uint32_t>(strings_.size() - 1);
  }

  // "R" and the index: the text of each is made once, as the same few
  // strings are referred to thousands of times in a region's file.
  void reference(std::uint32_t index) {
    if (index >= references_.size()) references_.resize(std::max<std::size_t>(index + 1, references_.size() * 2));
    Token& token = references_[index];
    if (token.length == 0) {
      token.text[0] = 'R';
      token.length = static_cast<std::uint8_t>(std::to_chars(token.text + 1, token.text + sizeof token.text, index).ptr -
                                               token.text);
    }
    char* w = out_.room(sizeof token.text);
    std::memcpy(w, token.text, sizeof token.text);
    out_.advance(w + token.length);
  }

  void nulls(std::size_t count) {
    if (count == 1) {
      out_.put('n');
    } else if (count > 1) {
      tagged('u', static_cast<std::int64_t>(count));
    }
  }

  void array(const ValueArray& items, int level) {
    count(items.size());
    out_.put('a');
    std::size_t run = 0;
    for (const Value& item : items) {
      if (item.isNull()) {
        ++run;
        continue;
      }
      nulls(run);
      run = 0;
      value(item, level + 1);
    }
    nulls(run);
    out_.put('h');
  }

  void map(const ValueMap& entries, int level) {
    count(entries.size());
    out_.put('b');
    for (const auto& [key, item] : entries) {
      string(key);
      value(item, level + 1);
    }
    out_.put('h');
  }

  void intMap(const ValueIntMap& entries, int level) {
    count(entries.size());
    out_.put('q');
    for (const auto& [key, item] : entries) {
      tagged(':', key);
      value(item, level + 1);
    }
    out_.put('h');
  }

  void bytes(const Bytes& data) {
    std::size_t length = Text::base64Length(data.size());
    tagged('s', static_cast<std::int64_t>(length));
    char* w = out_.room(length + 1);
    *w++ = ':';
    Text::encodeBase64(data.data(), data.size(), w);
    out_.advance(w + length);
  }

  struct Token {
    std::uint8_t length = 0;
    char text[15];
  };

  Output out_;
  StringTable strings_;
  std::vector<Token> references_;
  std::size_t elements_ = 0;
  // Containers opened by the caller and not yet closed.
  int depth_ = 0;
};

SerializationWriter::SerializationWriter(std::string& out) : impl_(std::make_unique<Impl>(out)) {}

SerializationWriter::~SerializationWriter() = default;

void SerializationWriter::value(const Value& v) { impl_->value(v, impl_->depth_ + 1); }

void SerializationWriter::null() { impl_->out_.put('n'); }

void SerializationWriter::integer(std::int32_t n) { impl_->integer(n); }

std::uint32_t SerializationWriter::string(std::string_view s) { return impl_->string(s); }

void SerializationWriter::stringReference(std::uint32_t index) { impl_->reference(index); }

void SerializationWriter::beginArray(std::size_t elements) {
  impl_->enter(impl_->depth_ + 1);
  impl_->count(elements);
  ++impl_->depth_;
  impl_->out_.put('a');
}

void SerializationWriter::nulls(std::size_t count) { impl_->nulls(count); }

void SerializationWriter::endArray() {
  --impl_->depth_;
  impl_->out_.put('h');
}

void SerializationWriter::beginMap(std::size_t entries) {
  impl_->enter(impl_->depth_ + 1);
  impl_->count(entries);
  ++impl_->depth_;
  impl_->out_.put('b');
}

void SerializationWriter::endMap() {
  --impl_->depth_;
  impl_->out_.put('h');
}

void SerializationWriter::discard() { impl_->out_.discard(); }

}  // namespace orvane
