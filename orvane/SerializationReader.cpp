#include "orvane/SerializationReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "orvane/SerializationLimits.h"
#include "orvane/SerializationText.h"
#include "orvane/UrlEncoding.h"

namespace orvane {
namespace {

using Text = SerializationText;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

class SerializationReader::Impl {
 public:
  explicit Impl(std::string_view text) : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

  // One value; depth counts the containers around it.
  Value value(int depth) {
    const char tag = takeTag();
    if (opens(tag)) {
      if (depth >= SerializationLimits::kMaxDepth && leftOut_) {
        leaveOut(tag);
        return Value();
      }
      return container(tag, depth + 1);
    }
    if (tag == 'x') raise(depth + 1);
    return scalar(tag);
  }

  char takeTag() {
    if (p_ >= end_) invalidChar();
    return *p_++;
  }

  static bool opens(char tag) { return tag == 'a' || tag == 'l' || tag == 'b' || tag == 'o' || tag == 'q'; }

  Value container(char tag, int depth) {
    switch (tag) {
      case 'a': return array(depth);
      case 'l': return list(depth);
      case 'b': return map(depth);
      case 'o': return record(depth);
      default: return intMap(depth);
    }
  }

  // Every item but the containers and "x".
  Value scalar(char tag) {
    switch (tag) {
      case 'n': return Value();
      case 't': return Value(true);
      case 'f': return Value(false);
      case 'z': return Value(0);
      case 'i': return integer();
      case 'd': return Value(floatRule());
      case 'k': return Value(std::numeric_limits<double>::quiet_NaN());
      case 'm': return Value(-std::numeric_limits<double>::infinity());
      case 'p': return Value(std::numeric_limits<double>::infinity());
      case 'y': return stringItem();
      case 'R': return stringReference();
      case 'v': return date();
      case 's': return bytes();
      case 'c': unsupported("class instance");
      case 'C': unsupported("custom object");
      case 'w':
      case 'j': unsupported("enumeration value");
      case 'A': unsupported("class reference");
      case 'B': unsupported("enumeration reference");
      case 'r': unsupported("object reference");
      case 'M': unsupported("object-keyed map");
      default: --p_; invalidChar();
    }
  }

 // private to the reader: the item readers below use these
  std::size_t position(const char* at) const { return static_cast<std::size_t>(at - begin_); }
  // Where the item whose tag was just taken begins.
  std::size_t itemPosition() const { return position(p_) - 1; }

  [[noreturn]] void fail(const std::string& message) { throw SerializationError(message); }
  [[noreturn]] void failAt(const std::string& message, std::size_t at) {
    fail(message + " at position " + std::to_string(at));
  }

  [[noreturn]] void invalidChar() {
    std::string shown;
    if (p_ < end_) {
      const auto* c = reinterpret_cast<const unsigned char*>(p_);
      std::size_t n = UrlEncoding::utf8SequenceLength(c, reinterpret_cast<const unsigned char*>(end_));
      shown = n ? std::string(p_, n) : std::string(UrlEncoding::kReplacement);
    }
    failAt("Invalid char " + shown, position(p_));
  }

  [[noreturn]] void unsupported(const char* what) {
    failAt(std::string("Unsupported ") + what + " (" + p_[-1] + ")", itemPosition());
  }

  void enter(int depth) {
    if (depth > SerializationLimits::kMaxDepth) tooDeep();
  }
  [[noreturn]] void tooDeep() {
    failAt("Nesting deeper than " + std::to_string(SerializationLimits::kMaxDepth) + " levels", itemPosition());
  }

  void addElements(std::size_t n, std::size_t at) {
    if (n > SerializationLimits::kMaxElements - elements_) {
      failAt("Too many elements (more than " + std::to_string(SerializationLimits::kMaxElements) + ")", at);
    }
    elements_ += n;
  }

  // An optional leading "-", then decimal digits; no digits read as 0.
  // Anything past 2^40 in size is reported as an overflow (every use wants at
  // most 32 bits) while the digits are still consumed.
  std::int64_t digits(bool& overflow) {
    overflow = false;
    bool negative = p_ < end_ && *p_ == '-';
    if (negative) ++p_;
    std::int64_t n = 0;
    for (; p_ < end_ && isDigit(*p_); ++p_) {
      if (n < (std::int64_t{1} << 40)) {
        n = n * 10 + (*p_ - '0');
      } else {
        overflow = true;
      }
    }
    return negative ? -n : n;
  }

  // A count or an index: the digit rule, -1 for anything negative or too
  // large.
  std::int64_t size() {
    bool overflow;
    std::int64_t n = digits(overflow);
    return overflow || n < 0 ? -1 : n;
  }

  // The digit rule reads the digits as they are: more than 32 bits hold read
  // as the number written (a double, the nearest infinity for hundreds of
  // digits), and whoever reads the field judges it against its own bounds.
  // The game itself writes none, so nothing it saved reads differently.
  Value integer() {
    const char* start = p_;
    bool overflow;
    std::int64_t n = digits(overflow);
    if (!overflow && n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max()) {
      return Value(static_cast<std::int32_t>(n));
    }
    double written = 0;
    const auto [end, error] = std::from_chars(start, p_, written);
    if (error == std::errc::result_out_of_range || end != p_) {
      written = *start == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    return Value(written);
  }

  // The longest run of + , - . / digits e E; its longest valid decimal
  // prefix, or NaN when it has none.
  double floatRule() {
    const char* start = p_;
    while (p_ < end_ && ((*p_ >= '+' && *p_ <= '9') || *p_ == 'e' || *p_ == 'E')) ++p_;
    const char* s = start;
    bool negative = false;
    if (s < p_ && (*s == '-' || *s == '+')) {
      negative = *s == '-';
      ++s;
    }
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    if (s == p_ || *s == '-' || *s == '+') return nan;
    double d = 0;
    auto result = std::from_chars(s, p_, d, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument) return nan;
    if (result.ec == std::errc::result_out_of_range) {
      // from_chars gives no value past the double range; strtod gives the
      // infinity or the zero (the prefix is a plain decimal number, so the
      // locale does not come into it).
      std::string prefix(s, result.ptr);
      d = std::strtod(prefix.c_str(), nullptr);
    }
    return negative ? -d : d;
  }

  // Length, ":" and at least that many characters, else the message.
  std::size_t lengthPrefix(const char* message) {
    std::int64_t n = size();
    if (n < 0 || p_ >= end_ || *p_ != ':' || n > end_ - p_ - 1) fail(message);
    ++p_;
    return static_cast<std::size_t>(n);
  }

  Value stringItem() {
    std::size_t length = lengthPrefix("Invalid string length");
    Value s(decode(p_, p_ + length));
    p_ += length;
    strings_.push_back(s);
    return s;
  }

  static std::string decode(const char* a, const char* b) {
    return UrlEncoding::decode(std::string_view(a, static_cast<std::size_t>(b - a)));
  }

  const Value& referencedString() {
    std::int64_t index = size();
    if (index < 0 || static_cast<std::size_t>(index) >= strings_.size()) fail("Invalid string reference");
    return strings_[static_cast<std::size_t>(index)];
  }
  Value stringReference() { return referencedString(); }

  // Elements gather on one stack shared by every array being read, and each
  // array is made once at its closing "h" with its exact size: no vector
  // grows element by element.
  Value finishArray(std::size_t mark) {
    Value result = Value::array(ValueArray(std::make_move_iterator(stack_.begin() + static_cast<std::ptrdiff_t>(mark)),
                                           std::make_move_iterator(stack_.end())));
    stack_.resize(mark);
    return result;
  }

  // A container being read, for naming the place of a value left out: the
  // key of the entry being read (null while the key itself is), or the
  // integer key; a list's index comes from the element stack.
  struct Frame {
    char kind;
    std::size_t mark;
    const std::string* key = nullptr;
    std::int64_t index = 0;
  };
  // The frame of a container for as long as it is read.
  class Level {
   public:
    Level(Impl& reader, char kind) : frames_(reader.frames_), at_(frames_.size()) {
      frames_.push_back(Frame{kind, reader.stack_.size()});
    }
    ~Level() { frames_.pop_back(); }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    Frame& frame() { return frames_[at_]; }

   private:
    std::vector<Frame>& frames_;
    std::size_t at_;
  };

  bool tookLeftOut() { return std::exchange(justLeftOut_, false); }
  // Whether a value was left out anywhere below the entry just read: the
  // innermost map entry around it is then left out whole, so that what
  // reads on holds no half of a value (a stack's data cut to arrays of
  // nothing is still warned of as no map). Taken by that entry only.
  bool tookCut() { return std::exchange(cutBelow_, false); }

  // "u" and a count: the count, taken as that many elements.
  std::size_t nullRun() {
    const std::size_t at = position(p_++);
    const std::int64_t count = size();
    if (count < 0) failAt("Invalid null run", at);
    addElements(static_cast<std::size_t>(count), at);
    return static_cast<std::size_t>(count);
  }

  Value array(int depth) {
    enter(depth);
    const Level level(*this, 'a');
    std::size_t mark = stack_.size();
    for (;;) {
      if (p_ < end_ && *p_ == 'h') {
        ++p_;
        return finishArray(mark);
      }
      if (p_ < end_ && *p_ == 'u') {
        const std::size_t count = nullRun();
        stack_.resize(stack_.size() + count);
        continue;
      }
      addElements(1, position(p_));
      Value item = value(depth);
      // Left out, it is a null in its place: the places after it keep
      // their indices.
      justLeftOut_ = false;
      stack_.push_back(std::move(item));
    }
  }

  Value list(int depth) {
    enter(depth);
    const Level level(*this, 'a');
    std::size_t mark = stack_.size();
    while (!(p_ < end_ && *p_ == 'h')) {
      addElements(1, position(p_));
      Value item = value(depth);
      justLeftOut_ = false;
      stack_.push_back(std::move(item));
    }
    ++p_;
    return finishArray(mark);
  }

  Value map(int depth) {
    enter(depth);
    Level level(*this, 'b');
    Value result = Value::map();
    while (!(p_ < end_ && *p_ == 'h')) {
      addElements(1, position(p_));
      level.frame().key = nullptr;
      std::string key = mapKey(depth);
      const bool keyLeftOut = tookLeftOut();
      level.frame().key = &key;
      Value item = value(depth);
      const bool cut = tookCut();
      if (tookLeftOut() || keyLeftOut || cut) continue;
      SerializationReader::setKey(result, std::move(key), std::move(item), overwritten_);
    }
    ++p_;
    return result;
  }

  // A key of a string-keyed map; a key of another kind becomes its text.
  // Keys are mostly references to strings read before, taken without a
  // handle of their own.
  std::string mapKey(int depth) {
    if (p_ < end_ && *p_ == 'R') {
      ++p_;
      return referencedString().asString();
    }
    Value key = value(depth);
    return key.isString() ? key.asString() : key.toString();
  }

  Value record(int depth) {
    enter(depth);
    Level level(*this, 'o');
    Value result = Value::map();
    ValueMap& fields = result.asMap();
    for (;;) {
      if (p_ >= end_) fail("Invalid object");
      if (*p_ == 'g') {
        ++p_;
        return result;
      }
      addElements(1, position(p_));
      level.frame().key = nullptr;
      Value key = value(depth);
      if (!key.isString()) fail("Invalid object key");
      level.frame().key = &key.asString();
      Value item = value(depth);
      const bool cut = tookCut();
      if (tookLeftOut() || cut) continue;
      fields.set(key.asString(), std::move(item));
    }
  }

  // The key of an integer-keyed map's entry, after its ":", taken as an
  // element.
  std::int32_t intKey() {
    const std::size_t at = position(p_);
    bool overflow;
    const std::int64_t key = digits(overflow);
    if (overflow || key < std::numeric_limits<std::int32_t>::min() || key > std::numeric_limits<std::int32_t>::max()) {
      failAt("Integer out of range", at);
    }
    addElements(1, at);
    return static_cast<std::int32_t>(key);
  }

  Value intMap(int depth) {
    enter(depth);
    Level level(*this, 'q');
    Value result = Value::intMap();
    ValueIntMap& entries = result.asIntMap();
    for (;;) {
      if (p_ >= end_) fail("Invalid IntMap format");
      char c = *p_++;
      if (c == 'h') return result;
      if (c != ':') fail("Invalid IntMap format");
      const std::int32_t key = intKey();
      level.frame().index = key;
      Value item = value(depth);
      const bool cut = tookCut();
      if (tookLeftOut() || cut) continue;
      entries.set(key, std::move(item));
    }
  }

  // A container nested past the limit, its tag just taken, read past and
  // told to the owner of the reading.
  void leaveOut(char tag) {
    const std::size_t at = itemPosition();
    skip(tag);
    justLeftOut_ = true;
    cutBelow_ = true;
    if (leftOut_->count++ > 0) return;
    leftOut_->where = where();
    leftOut_->position = at;
  }

  // Reads past a container whose tag was just taken without building it, as
  // `value` would read it with no nesting limit: its strings join the table
  // (the text refers to them later by index), its elements count, and
  // whatever `value` refuses is refused. The containers open are followed
  // in a string of their own, a character a level, not on the call stack:
  // the text may nest as deep as it is long. A map's state is "b" before a
  // key and "B" before its value, a record's "o" and "O".
  void skip(char tag) {
    std::string open(1, tag);
    while (!open.empty()) {
      char& state = open.back();
      switch (state) {
        case 'a':
        case 'l':
        case 'b':
          if (p_ < end_ && *p_ == 'h') {
            ++p_;
            open.pop_back();
            continue;
          }
          if (state == 'a' && p_ < end_ && *p_ == 'u') {
            nullRun();
            continue;
          }
          addElements(1, position(p_));
          if (state == 'b') state = 'B';
          break;
        case 'B':
          state = 'b';
          break;
        case 'o':
          if (p_ >= end_) fail("Invalid object");
          if (*p_ == 'g') {
            ++p_;
            open.pop_back();
            continue;
          }
          addElements(1, position(p_));
          if (*p_ != 'y' && *p_ != 'R') fail("Invalid object key");
          state = 'O';
          break;
        case 'O':
          state = 'o';
          break;
        default: {
          if (p_ >= end_) fail("Invalid IntMap format");
          const char c = *p_++;
          if (c == 'h') {
            open.pop_back();
            continue;
          }
          if (c != ':') fail("Invalid IntMap format");
          intKey();
          break;
        }
      }
      skipItem(open);
    }
  }

  // One item of a container being skipped: a container is entered.
  void skipItem(std::string& open) {
    const char tag = takeTag();
    if (opens(tag)) {
      open.push_back(tag);
    } else if (tag == 'x') {
      // Its value would be nested too deep to raise.
      tooDeep();
    } else {
      scalar(tag);
    }
  }

  // The place of the value being read, as keys and indices from the
  // outermost container, the first few.
  std::string where() const {
    static constexpr std::size_t kShownLevels = 8;
    std::string line;
    for (std::size_t k = 0; k < frames_.size() && k < kShownLevels; ++k) {
      const Frame& frame = frames_[k];
      if (k > 0) line += ' ';
      if (frame.kind == 'a') {
        const std::size_t next = k + 1 < frames_.size() ? frames_[k + 1].mark : stack_.size();
        line += std::to_string(next - frame.mark);
      } else if (frame.kind == 'q') {
        line += std::to_string(frame.index);
      } else {
        line += frame.key ? shownKey(*frame.key) : "(a key)";
      }
    }
    if (frames_.size() > kShownLevels) line += " …";
    return line;
  }

  // A key as a line of a log shows it: short, and without the characters
  // that would break the line.
  static std::string shownKey(const std::string& key) {
    static constexpr std::size_t kLongest = 40;
    if (key.empty()) return "\"\"";
    std::size_t length = std::min(key.size(), kLongest);
    // Not inside a character: the text's strings are whole UTF-8.
    while (length < key.size() && (static_cast<unsigned char>(key[length]) & 0xC0) == 0x80) --length;
    std::string shown = key.substr(0, length);
    for (char& c : shown) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    return length < key.size() ? shown + "…" : shown;
  }

  Value date() {
    std::size_t at = itemPosition();
    double milliseconds;
    if (end_ - p_ >= 5 && isDigit(p_[0]) && isDigit(p_[1]) && isDigit(p_[2]) && isDigit(p_[3]) && p_[4] == '-') {
      milliseconds = localDate(at);
    } else {
      milliseconds = floatRule();
    }
    // NaN and the infinities are no point in time, and no text could carry
    // them back out.
    if (!std::isfinite(milliseconds)) failAt("Invalid date", at);
    return Value::date(milliseconds);
  }

  // "YYYY-MM-DD HH:MM:SS" in local time, as milliseconds since 1970.
  double localDate(std::size_t at) {
    static constexpr char kShape[] = "0000-00-00 00:00:00";
    constexpr std::ptrdiff_t kLength = sizeof kShape - 1;
    if (end_ - p_ < kLength) failAt("Invalid date", at);
    for (std::ptrdiff_t i = 0; i < kLength; ++i) {
      bool ok = kShape[i] == '0' ? isDigit(p_[i]) : p_[i] == kShape[i];
      if (!ok) failAt("Invalid date", at);
    }
    auto field = [&](int from, int count) {
      int n = 0;
      for (int i = 0; i < count; ++i) n = n * 10 + (p_[from + i] - '0');
      return n;
    };
    std::tm local{};
    local.tm_year = field(0, 4) - 1900;
    local.tm_mon = field(5, 2) - 1;
    local.tm_mday = field(8, 2);
    local.tm_hour = field(11, 2);
    local.tm_min = field(14, 2);
    local.tm_sec = field(17, 2);
    local.tm_isdst = -1;
    p_ += kLength;
    return static_cast<double>(std::mktime(&local)) * 1000.0;
  }

  Value bytes() {
    std::size_t at = itemPosition();
    std::size_t length = lengthPrefix("Invalid bytes length");
    const auto* chars = reinterpret_cast<const unsigned char*>(p_);
    std::size_t full = length / 4;
    std::size_t rest = length % 4;
    Bytes data(full * 3 + (rest >= 2 ? rest - 1 : 0));
    std::uint8_t* out = data.data();
    auto sextet = [&](std::size_t i) -> std::uint32_t {
      std::int8_t v = Text::kBase64Values[chars[i]];
      if (v < 0) failAt("Invalid bytes data", at);
      return static_cast<std::uint32_t>(v);
    };
    for (std::size_t g = 0; g < full; ++g) {
      std::size_t i = g * 4;
      std::uint32_t group = (sextet(i) << 18) | (sextet(i + 1) << 12) | (sextet(i + 2) << 6) | sextet(i + 3);
      *out++ = static_cast<std::uint8_t>(group >> 16);
      *out++ = static_cast<std::uint8_t>(group >> 8);
      *out++ = static_cast<std::uint8_t>(group);
    }
    std::size_t i = full * 4;
    if (rest >= 2) {
      std::uint32_t group = (sextet(i) << 18) | (sextet(i + 1) << 12) | (rest == 3 ? sextet(i + 2) << 6 : 0);
      *out++ = static_cast<std::uint8_t>(group >> 16);
      if (rest == 3) *out++ = static_cast<std::uint8_t>(group >> 8);
    } else if (rest == 1) {
      sextet(i);
    }
    p_ += length;
    return Value::bytes(std::move(data));
  }

  [[noreturn]] void raise(int depth) {
    enter(depth);
    Value raised = value(depth);
    throw SerializationError(raised.toString(), raised);
  }

  const char* begin_;
  const char* p_;
  const char* end_;
  std::vector<Value> strings_;
  std::vector<Value> stack_;
  std::size_t elements_ = 0;
  // Containers entered through the item readers.
  int depth_ = 0;
  std::vector<SerializationReader::Overwritten>* overwritten_ = nullptr;
  // Null: a value nested too deep refuses the text.
  SerializationLeftOut* leftOut_ = nullptr;
  // The value just read was left out.
  bool justLeftOut_ = false;
  // A value was left out since the innermost map entry began (tookCut).
  bool cutBelow_ = false;
  std::vector<Frame> frames_;
};

SerializationReader::SerializationReader(std::string_view text) : impl_(std::make_unique<Impl>(text)) {}

SerializationReader::~SerializationReader() = default;

Value SerializationReader::value() {
  Value read = impl_->value(impl_->depth_);
  impl_->justLeftOut_ = false;
  impl_->cutBelow_ = false;
  return read;
}

std::string SerializationReader::key() {
  std::string read = impl_->mapKey(impl_->depth_);
  impl_->justLeftOut_ = false;
  impl_->cutBelow_ = false;
  return read;
}

char SerializationReader::peek() const { return impl_->p_ < impl_->end_ ? *impl_->p_ : '\0'; }

std::optional<std::size_t> SerializationReader::textAfter() const {
  for (const char* at = impl_->p_; at < impl_->end_; ++at) {
    if (*at != ' ' && *at != '\t' && *at != '\n' && *at != '\r') return impl_->position(at);
  }
  return std::nullopt;
}

bool SerializationReader::begin(char tag) {
  if (peek() != tag || impl_->depth_ + 1 > SerializationLimits::kMaxDepth) return false;
  ++impl_->p_;
  ++impl_->depth_;
  return true;
}

bool SerializationReader::beginMap() { return begin('b'); }

bool SerializationReader::beginArray() { return begin('a'); }

bool SerializationReader::end() {
  if (peek() != 'h' || impl_->depth_ == 0) return false;
  ++impl_->p_;
  --impl_->depth_;
  return true;
}

bool SerializationReader::null() {
  if (peek() != 'n') return false;
  ++impl_->p_;
  return true;
}

bool SerializationReader::nulls(std::size_t& count) {
  count = 1;
  if (null()) return true;
  if (peek() != 'u') return false;
  const char* at = impl_->p_++;
  std::int64_t n = impl_->size();
  if (n < 0) {
    impl_->p_ = at;
    return false;
  }
  count = static_cast<std::size_t>(n);
  return true;
}

bool SerializationReader::integer(std::int32_t& out) {
  if (peek() == 'z') {
    ++impl_->p_;
    out = 0;
    return true;
  }
  if (peek() != 'i') return false;
  const char* at = impl_->p_++;
  bool overflow;
  std::int64_t n = impl_->digits(overflow);
  if (overflow || n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) {
    impl_->p_ = at;
    return false;
  }
  out = static_cast<std::int32_t>(n);
  return true;
}

bool SerializationReader::string(std::uint32_t& index) {
  Impl& r = *impl_;
  const char* at = r.p_;
  if (peek() == 'R') {
    // A reference, most items of a region file: its digits read here.
    const char* p = at + 1;
    std::uint64_t n = 0;
    const char* digits = p;
    while (p < r.end_ && *p >= '0' && *p <= '9' && p - digits < 10) n = n * 10 + static_cast<std::uint64_t>(*p++ - '0');
    if (p == digits || (p < r.end_ && *p >= '0' && *p <= '9') || n >= r.strings_.size()) return false;
    r.p_ = p;
    index = static_cast<std::uint32_t>(n);
    return true;
  }
  if (peek() != 'y') return false;
  ++r.p_;
  std::int64_t n = r.size();
  if (n < 0 || r.p_ >= r.end_ || *r.p_ != ':' || n > r.end_ - r.p_ - 1) {
    r.p_ = at;
    return false;
  }
  ++r.p_;
  r.strings_.emplace_back(Impl::decode(r.p_, r.p_ + n));
  r.p_ += n;
  index = static_cast<std::uint32_t>(r.strings_.size() - 1);
  return true;
}

const Value& SerializationReader::stringAt(std::uint32_t index) const { return impl_->strings_.at(index); }

std::vector<Value> SerializationReader::takeStrings() { return std::move(impl_->strings_); }

bool SerializationReader::count(std::size_t elements) {
  if (elements > SerializationLimits::kMaxElements - impl_->elements_) return false;
  impl_->elements_ += elements;
  return true;
}

void SerializationReader::tellOverwritten(std::vector<Overwritten>* into) { impl_->overwritten_ = into; }

void SerializationReader::tellLeftOut(SerializationLeftOut* into) { impl_->leftOut_ = into; }

void SerializationReader::setKey(const Value& map, std::string key, Value value, std::vector<Overwritten>* into) {
  ValueMap& entries = map.asMap();
  if (into) {
    if (Value* held = entries.find(key)) {
      into->push_back({map, std::move(key), std::move(*held)});
      *held = std::move(value);
      return;
    }
  }
  entries.set(std::move(key), std::move(value));
}

SerializationReader::Mark SerializationReader::mark() const {
  return Mark{static_cast<std::size_t>(impl_->p_ - impl_->begin_), impl_->strings_.size(), impl_->elements_,
              impl_->depth_};
}

void SerializationReader::reset(const Mark& mark) {
  impl_->p_ = impl_->begin_ + mark.position;
  impl_->strings_.resize(mark.strings);
  impl_->elements_ = mark.elements;
  impl_->depth_ = mark.depth;
  impl_->justLeftOut_ = false;
  impl_->cutBelow_ = false;
}

}  // namespace orvane

