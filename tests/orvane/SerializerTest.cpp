/*
 * Tests the text format that Serializer writes and that Unserializer and SerializationReader read.
 * It covers golden texts for every kind of item in both directions, float output that must equal
 * printf's %.15g, loose inputs the reader accepts, exact error messages with positions, and the
 * depth and element limits from SerializationLimits. Texts are built from 'a' to open an array and
 * 'h' to close it. When a SerializationLeftOut is passed in, values nested past the depth limit
 * are skipped, counted and located instead of failing the read. The tests check that skipped text
 * is taken and refused exactly as ordinary reading would take or refuse it.
 */
#include "orvane/Serializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "orvane/SerializationLeftOut.h"
#include "orvane/SerializationLimits.h"
#include "orvane/SerializationReader.h"
#include "orvane/SerializationText.h"
#include "orvane/Unserializer.h"

using orvane::Bytes;
using orvane::SerializationError;
using orvane::SerializationLeftOut;
using orvane::SerializationReader;
using orvane::SerializationLimits;
using orvane::Serializer;
using orvane::Unserializer;
using orvane::Value;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Deep equality that also holds for NaN and tells integers from doubles apart
// only by value, as the format does.
bool sameTree(const Value& a, const Value& b) {
  // Numbers are compared by value before types are compared, so i5 equals d5 and any NaN equals
  // any NaN.
  if (a.isNumber() && b.isNumber()) {
    double x = a.toNumber(), y = b.toNumber();
    return (std::isnan(x) && std::isnan(y)) || x == y;
  }
  // Outside numbers, differing types never match.
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Value::Type::Array:
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (!sameTree(a.at(i), b.at(i))) return false;
      }
      return true;
    case Value::Type::Map: {
      if (a.size() != b.size()) return false;
      auto ia = a.asMap().begin();
      // Both maps are walked in step, so the keys must also come in the same iteration order, not
      // just form the same set.
      for (const auto& [key, value] : b.asMap()) {
        if (ia->first != key || !sameTree(ia->second, value)) return false;
        ++ia;
      }
      return true;
    }
    case Value::Type::IntMap: {
      if (a.size() != b.size()) return false;
      auto ia = a.asIntMap().begin();
      for (const auto& [key, value] : b.asIntMap()) {
        if (ia->first != key || !sameTree(ia->second, value)) return false;
        ++ia;
      }
      return true;
    }
    case Value::Type::Date: {
      // Dates are compared by milliseconds with the same NaN rule as numbers.
      double x = a.dateMilliseconds(), y = b.dateMilliseconds();
      return (std::isnan(x) && std::isnan(y)) || x == y;
    }
    // All remaining types fall back to Value's own operator==.
    default: return a == b;
  }
}

// The message is returned as a string so tables can compare it directly; "(no error)" makes a text
// that unexpectedly reads show up as a mismatch.
std::string errorOf(std::string_view text) {
  try {
    Unserializer::read(text);
  } catch (const SerializationError& error) {
    return error.what();
  }
  return "(no error)";
}

std::string writeErrorOf(const Value& value) {
  try {
    Serializer::write(value);
  } catch (const SerializationError& error) {
    return error.what();
  }
  return "(no error)";
}

Value intMap(std::initializer_list<std::pair<std::int32_t, Value>> entries) {
  Value map = Value::intMap();
  for (const auto& [key, value] : entries) map.asIntMap().set(key, value);
  return map;
}

// Arrays nested n deep around an empty one.
std::string nestedArrays(int n) {
  // For example, nestedArrays(3) is "aaahhh": three openers, then three closers around the
  // innermost empty array.
  return std::string(static_cast<std::size_t>(n), 'a') + std::string(static_cast<std::size_t>(n), 'h');
}

// inner inside n arrays: its outermost container is at level n + 1.
std::string nested(int n, std::string_view inner) {
  const auto levels = static_cast<std::size_t>(n);
  // For example, nested(2, "n") is "aanhh".
  return std::string(levels, 'a') + std::string(inner) + std::string(levels, 'h');
}

}  // namespace

TEST(Serializer, GoldenTextsBothWays) {
  struct Case {
    const char* what;
    Value value;
    std::string text;
  } cases[] = {
      // The documented examples.
      {"map with escapes", Value::map({{"name", "ab cd"}, {"n", 3}}), "by4:namey7:ab%20cdy1:ni3h"},
      {"repeated value", Value::map({{"a", "x"}, {"b", "x"}}), "by1:ay1:xy1:bR1h"},
      {"null runs", Value::array({1, nullptr, nullptr, nullptr, 2.5, nullptr}), "ai1u3d2.5nh"},
      {"bytes", Value::bytes({0, 1, 2}), "s4:AAEC"},
      // Scalars.
      {"null", Value(), "n"},
      {"true", Value(true), "t"},
      {"false", Value(false), "f"},
      {"zero", Value(0), "z"},
      {"integer", Value(7), "i7"},
      {"negative integer", Value(-7), "i-7"},
      {"largest integer", Value(std::numeric_limits<std::int32_t>::max()), "i2147483647"},
      {"smallest integer", Value(std::numeric_limits<std::int32_t>::min()), "i-2147483648"},
      // Floats.
      {"half", Value(0.5), "d0.5"},
      {"tenth", Value(0.1), "d0.1"},
      {"whole 300", Value(300.0), "d300"},
      {"whole 256", Value(256.0), "d256"},
      {"whole -2", Value(-2.0), "d-2"},
      {"whole 5", Value(5.0), "i5"},
      {"whole 255", Value(255.0), "i255"},
      {"whole -1", Value(-1.0), "i-1"},
      {"negative fraction", Value(-1.5), "d-1.5"},
      {"large", Value(1e20), "d1e+20"},
      {"small", Value(1.5e-7), "d1.5e-07"},
      {"fifteen digits exactly", Value(123456789012345000.0), "d1.23456789012345e+17"},
      {"beyond int32", Value(4294967296.0), "d4294967296"},
      {"NaN", Value(kNaN), "k"},
      {"minus infinity", Value(-kInf), "m"},
      {"infinity", Value(kInf), "p"},
      // Strings.
      {"empty string", Value(""), "y0:"},
      {"kept characters", Value("Az09!'()*-._"), "y12:Az09!'()*-._"},
      {"escaped characters", Value("a b%:/+\n"), "y20:a%20b%25%3A%2F%2B%0A"},
      {"non-ASCII", Value("é→"), "y15:%C3%A9%E2%86%92"},
      {"NUL inside", Value(std::string("a\0b", 3)), "y5:a%00b"},
      // Containers.
      {"empty map", Value::map(), "bh"},
      {"empty array", Value::array(), "ah"},
      {"one null", Value::array({nullptr}), "anh"},
      {"two nulls", Value::array({nullptr, nullptr}), "au2h"},
      {"trailing null", Value::array({1, nullptr}), "ai1nh"},
      {"leading null", Value::array({nullptr, 1}), "ani1h"},
      {"runs between", Value::array({nullptr, nullptr, nullptr, "x", nullptr, nullptr}), "au3y1:xu2h"},
      {"integer-keyed map", intMap({{1, "a"}, {-5, nullptr}, {0, true}}), "q:1y1:a:-5n:0th"},
      {"nested", Value::map({{"list", Value::array({Value::map({{"k", Value::array()}})})}}), "by4:listaby1:kahhhh"},
      // Strings are numbered by first appearance, keys and values together.
      {"references across keys and values",
       Value::map({{"a", "b"}, {"b", "a"}, {"c", Value::array({"a", "c", ""})}, {"", ""}}),
       "by1:ay1:bR1R0y1:caR0R2y0:hR3R3h"},
      // Byte arrays: partial groups and the two extra characters.
      {"no bytes", Value::bytes({}), "s0:"},
      {"one byte", Value::bytes({0xFF}), "s2::w"},
      {"two bytes", Value::bytes({0, 1}), "s3:AAE"},
      {"62 and 63", Value::bytes({0xFB, 0xFF, 0xFF}), "s4:%:::"},
      // Dates.
      {"present-day date", Value::date(1700000000123.0), "v1700000000123"},
      {"epoch", Value::date(0), "v0"},
      {"date before 1970", Value::date(-1.5), "v-1.5"},
  };
  // Each case is checked both ways: the written text must match exactly, and reading the text back
  // must give an equal tree.
  for (const auto& c : cases) {
    EXPECT_EQ(Serializer::write(c.value), c.text) << c.what;
    Value back;
    // ASSERT stops at the first text that fails to read, so sameTree is never called on an empty
    // `back`.
    ASSERT_NO_THROW(back = Unserializer::read(c.text)) << c.what;
    EXPECT_TRUE(sameTree(back, c.value)) << c.what << ": read back as " << back.toString();
  }
}

TEST(Serializer, FloatsPastFifteenDigitsAreRounded) {
  // Only 15 significant digits are written. 1/3 stops at fifteen 3s, and 0.1 + 0.2 prints as 0.3
  // because its difference lies past the fifteenth digit.
  EXPECT_EQ(Serializer::write(1.0 / 3.0), "d0.333333333333333");
  EXPECT_EQ(Serializer::write(123456789012345678.0), "d1.23456789012346e+17");
  EXPECT_EQ(Serializer::write(0.1 + 0.2), "d0.3");
}

TEST(Serializer, RawWholeDoublesAreWrittenAsIntegers) {
  // In these cases a whole double from -1 to 255 takes the integer form, while 256 and -2 stay
  // floats. Negative zero writes as "z", the same as zero.
  EXPECT_EQ(Serializer::write(Value::rawDouble(5.0)), "i5");
  EXPECT_EQ(Serializer::write(Value::rawDouble(0.0)), "z");
  EXPECT_EQ(Serializer::write(Value::rawDouble(-0.0)), "z");
  EXPECT_EQ(Serializer::write(Value::rawDouble(-1.0)), "i-1");
  EXPECT_EQ(Serializer::write(Value::rawDouble(255.0)), "i255");
  EXPECT_EQ(Serializer::write(Value::rawDouble(256.0)), "d256");
  EXPECT_EQ(Serializer::write(Value::rawDouble(-2.0)), "d-2");
}

TEST(Serializer, FloatFormIsPrintfFifteenDigits) {
  // A fixed seed makes the 200000 samples the same on every run.
  std::mt19937_64 random(20240601);
  std::uniform_real_distribution<double> exponent(-330, 310);
  for (int i = 0; i < 200000; ++i) {
    double d;
    // Every third sample is an arbitrary bit pattern. The rest are powers of ten spread over the
    // whole exponent range, with alternating signs.
    if (i % 3 == 0) {
      // Any bit pattern, subnormals included.
      std::uint64_t bits = random();
      std::memcpy(&d, &bits, sizeof d);
    } else {
      d = std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
    }
    // NaN and the infinities are skipped because the writer gives them their own letters (k, m, p)
    // instead of digits.
    if (!std::isfinite(d)) continue;
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.15g", d);
    char actual[64];
    *orvane::SerializationText::formatFloat(d, actual) = '\0';
    ASSERT_STREQ(actual, expected);
    // The reader gives back the number the digits denote.
    Value back = Unserializer::read(std::string("d") + actual);
    // Reading "d" plus the digits must give exactly the double that strtod gives for the same
    // digits.
    ASSERT_EQ(back.toNumber(), std::strtod(expected, nullptr)) << expected;
  }
}

TEST(Serializer, ReaderAcceptsWhatTheWriterNeverWrites) {
  struct Case {
    std::string text;
    Value value;
  } cases[] = {
      {"y3:a+b", "a b"},
      {"y6:%c3%a9", "é"},
      {"y2:a%", "a%"},
      {"y3:a%4", "a%4"},
      {"y3:%zz", std::string(1, '\0')},
      {"y3:%G1", std::string(1, '\x01')},
      {"y2:\xC3\xA9", "é"},
      {"y3:%FF", "\xEF\xBF\xBD"},
      {"y9:%C3%28%ED", "\xEF\xBF\xBD(\xEF\xBF\xBD"},
      {"lzi1h", Value::array({0, 1})},
      {"oy1:xi4y1:yi-7g", Value::map({{"x", 4}, {"y", -7}})},
      {"og", Value::map()},
      {"bi5y1:ah", Value::map({{"5", "a"}})},
      {"bi5y1:ai5y1:bh", Value::map({{"5", "b"}})},
      {"q:5i1:-3nh", intMap({{5, 1}, {-3, nullptr}})},
      {"auh", Value::array()},
      {"au0i1h", Value::array({1})},
      {"i", 0},
      {"i-", 0},
      {"i007", 7},
      {"i5tail", 5},
      // Past 32 bits: the number written, for the field's own bound to judge.
      {"i2147483648", 2147483648.0},
      {"i-2147483649", -2147483649.0},
      {"i3000000000", 3000000000.0},
      {"ai99999999999999999999999h", Value::array({1e23})},
      {"i" + std::string(400, '9'), kInf},
      {"i-" + std::string(400, '9'), -kInf},
      {"d1e400", kInf},
      {"d-1e400", -kInf},
      {"d1e-400", 0},
      {"d4.9e-324", 4.9e-324},
      {"d.5", 0.5},
      {"d5.", 5},
      {"d+2.5", 2.5},
      {"d1.5e", 1.5},
      {"d1,5", 1},
      {"d1.2.3", 1.2},
      {"d--1", kNaN},
      {"d-", kNaN},
      {"d", kNaN},
      {"ad1ezh", Value::array({1, 0})},
      {"v1700000000000", Value::date(1700000000000.0)},
  };
  // Every text must read without throwing and match the given tree. For example, "i5tail" shows
  // the reader stops after the number and ignores the rest at top level, and "d--1" shows that
  // unreadable float digits give NaN rather than an error.
  for (const auto& c : cases) {
    Value back;
    ASSERT_NO_THROW(back = Unserializer::read(c.text)) << c.text;
    EXPECT_TRUE(sameTree(back, c.value)) << c.text << " read as " << back.toString();
  }
}

TEST(Serializer, ReaderTakesLocalDateTexts) {
  std::optional<std::string> previous;
  // Local date texts depend on the time zone. TZ is forced to UTC and restored before any ASSERT,
  // so a failing check cannot leave the process in the wrong zone.
  if (const char* tz = std::getenv("TZ")) previous = tz;
  setenv("TZ", "UTC", 1);
  tzset();
  Value date = Unserializer::read("v2024-01-02 03:04:05");
  Value inArray = Unserializer::read("av2024-01-02 03:04:05i7h");
  if (previous) {
    setenv("TZ", previous->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  ASSERT_TRUE(date.isDate());
  // In UTC, 2024-01-02 03:04:05 is 1704164645000 ms. The array case shows the date text ends where
  // the next item, i7, begins.
  EXPECT_EQ(date.dateMilliseconds(), 1704164645000.0);
  EXPECT_EQ(inArray.size(), 2u);
  EXPECT_EQ(inArray.at(1).toInt(), 7);
}

TEST(Serializer, ReaderErrorMessages) {
  // Positions count bytes from the start of the text. At the end of input the reported character
  // is empty, as in "ai1" failing at 3.
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"", "Invalid char  at position 0"},
      {"h", "Invalid char h at position 0"},
      {"ai1", "Invalid char  at position 3"},
      {"by1:a", "Invalid char  at position 5"},
      {"by1:ai1", "Invalid char  at position 7"},
      {"lz", "Invalid char  at position 2"},
      {"aui1g", "Invalid char g at position 4"},
      {"\xC3\xA9", "Invalid char \xC3\xA9 at position 0"},
      {"\xFF", "Invalid char \xEF\xBF\xBD at position 0"},
      {"y5:abc", "Invalid string length"},
      {"y3abc", "Invalid string length"},
      {"y-1:", "Invalid string length"},
      {"y99999999999999999999:", "Invalid string length"},
      {"R0", "Invalid string reference"},
      {"ay1:aR1h", "Invalid string reference"},
      {"ay1:aR-1h", "Invalid string reference"},
      {"s5:AAEC", "Invalid bytes length"},
      {"s4AAEC", "Invalid bytes length"},
      {"q", "Invalid IntMap format"},
      {"q:1z", "Invalid IntMap format"},
      {"q:1zx", "Invalid IntMap format"},
      {"o", "Invalid object"},
      {"oy1:az", "Invalid object"},
      {"oi5zg", "Invalid object key"},
      {"xy4:boom", "boom"},
      // Items a stored file never holds are refused, not resolved.
      {"cy3:Foog", "Unsupported class instance (c) at position 0"},
      {"Cy3:Foog", "Unsupported custom object (C) at position 0"},
      {"wy3:Fooy1:A:0", "Unsupported enumeration value (w) at position 0"},
      {"jy3:Foo:0:0", "Unsupported enumeration value (j) at position 0"},
      {"Ay3:Foo", "Unsupported class reference (A) at position 0"},
      {"By3:Foo", "Unsupported enumeration reference (B) at position 0"},
      {"ar0h", "Unsupported object reference (r) at position 1"},
      {"by1:aMhh", "Unsupported object-keyed map (M) at position 5"},
      // Numbers and sizes a file cannot be trusted with.
      {"q:2147483648zh", "Integer out of range at position 2"},
      {"au-1h", "Invalid null run at position 1"},
      {"au8388609h", "Too many elements (more than 8388608) at position 1"},
      {"au99999999999999999999h", "Invalid null run at position 1"},
      {"aau8388607hnh", "Too many elements (more than 8388608) at position 11"},
      {"s4:AA!C", "Invalid bytes data at position 0"},
      {"s2:A=", "Invalid bytes data at position 0"},
      {"v2024-01-02", "Invalid date at position 0"},
      {"v2024-01-02T03:04:05", "Invalid date at position 0"},
      {"avh", "Invalid date at position 1"},
      {"v1e400", "Invalid date at position 0"},
      {nestedArrays(513), "Nesting deeper than 512 levels at position 512"},
      {std::string(513, 'x') + "z", "Nesting deeper than 512 levels at position 512"},
      {std::string(300, 'b') + "i1", "Invalid char  at position 302"},
  };
  // Whole messages are compared. Only the first 40 characters of each text are shown on failure,
  // because the nesting texts run to hundreds of characters.
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.text), c.message) << c.text.substr(0, 40);
}

TEST(Serializer, RaisedValueTravelsWithTheError) {
  try {
    // An 'x' item raises the value that follows it, and the error carries that value through
    // raised().
    Unserializer::read("xby4:codei42h");
    FAIL() << "no error";
  } catch (const SerializationError& error) {
    EXPECT_EQ(error.raised().get("code").toInt(), 42);
  }
  // An error that was not raised from text carries a null value.
  EXPECT_TRUE(SerializationError("plain").raised().isNull());
}

TEST(Serializer, NestingUpToTheLimitReadsAndWrites) {
  // Exactly kMaxDepth levels read and write back unchanged. Wrapping that value in one more array
  // makes the writer refuse it.
  Value deep = Unserializer::read(nestedArrays(SerializationLimits::kMaxDepth));
  EXPECT_EQ(Serializer::write(deep), nestedArrays(SerializationLimits::kMaxDepth));

  Value tooDeep = Value::array({deep});
  EXPECT_EQ(writeErrorOf(tooDeep), "Cannot serialize: containers nested deeper than 512 levels");
}

// A reader that leaves out what is nested too deep reads the rest as it
// stands. Each text below reads as the same text with the innermost map
// entry around what goes past the limit taken out would: no half of a value
// is left for what reads on (a stack's data cut down to lists of nothing).
TEST(Serializer, AValueNestedPastTheLimitIsLeftOutAndTheRestIsRead) {
  constexpr int kLimit = SerializationLimits::kMaxDepth;
  // A player's inventory, its slot 3's data nested down to the limit, with
  // last as the container at the last level.
  auto inventory = [](std::string_view last) {
    // Levels: the outer map is 1, the inventory array 2 and slot 3's map 3, then kLimit - 4 arrays
    // take levels 4 to kLimit - 1. So `last` opens at exactly kLimit, and any container inside it
    // goes past the limit.
    return "by9:inventoryaznnby4:data" + nested(kLimit - 4, last) + "hhh";
  };
  const std::string deep = "ay1:xh";
  // Inside any container, deepDown puts `deep` one level past the limit.
  const std::string deepDown = nested(kLimit - 1, deep), nullDown = nested(kLimit - 1, "n");
  const struct {
    const char* what;
    std::string text;
    std::string readAs;  // a text within the limit
    std::string where;
  } cases[] = {
      {"lists all the way take the map entry they stand in", inventory("az" + deep + "i5h"),
       "by9:inventoryaznnbhhh", "inventory 3 data 0 0 0 0 0 …"},
      {"a map loses the entry", inventory("by1:k" + deep + "y1:ji7h"), inventory("by1:ji7h"),
       "inventory 3 data 0 0 0 0 0 …"},
      {"a record loses the field", inventory("oy1:k" + deep + "y1:jzg"), inventory("by1:jzh"),
       "inventory 3 data 0 0 0 0 0 …"},
      {"an integer-keyed map loses the entry", inventory("q:5" + deep + ":6zh"), inventory("q:6zh"),
       "inventory 3 data 0 0 0 0 0 …"},
      {"a key nested too deep takes its entry", inventory("b" + deep + "zy1:jzh"), inventory("by1:jzh"),
       "inventory 3 data 0 0 0 0 0 …"},
      {"names an integer key", "q:-7" + deepDown + "h", "qh", "-7 0 0 0 0 0 0 0 …"},
      {"names an empty key", "by0:" + deepDown + "h", "bh", "\"\" 0 0 0 0 0 0 0 …"},
      {"names a key without what would break a line", "by5:a%0Ab" + deepDown + "h", "bh", "a?b 0 0 0 0 0 0 0 …"},
      {"names a long key by its first characters", "by90:" + std::string(90, 'k') + deepDown + "h", "bh",
       std::string(40, 'k') + "… 0 0 0 0 0 0 0 …"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SerializationLeftOut leftOut;
    // Each case checks four things: the tree matches readAs by written text, one value is counted,
    // the path names where it sat (cut after eight steps with "…"), and the position is where
    // `deep` starts in the text.
    const Value read = Unserializer::read(c.text, &leftOut);
    EXPECT_EQ(Serializer::write(read), Serializer::write(Unserializer::read(c.readAs)));
    EXPECT_EQ(leftOut.count, 1u);
    EXPECT_EQ(leftOut.where, c.where);
    EXPECT_EQ(leftOut.position, c.text.find(deep));
    // Without a leftOut the text is refused, as it always was.
    EXPECT_EQ(errorOf(c.text).rfind("Nesting deeper than 512 levels at position ", 0), 0u) << errorOf(c.text);
  }

  // A key holding what goes past the limit takes its entry too.
  SerializationLeftOut inKey;
  // Here the map's key is itself the array chain, so the whole entry goes and the path starts with
  // "(a key)".
  const Value read = Unserializer::read("b" + deepDown + "zh", &inKey);
  EXPECT_EQ(read.asMap().keys(), std::vector<std::string>{});
  EXPECT_EQ(inKey.where, "(a key) 0 0 0 0 0 0 0 …");
}

TEST(Serializer, ReadingPastTheLimitCountsEveryValueLeftOutAndNamesTheFirst) {
  constexpr int kLimit = SerializationLimits::kMaxDepth;
  // Up to the limit, nothing is left out.
  SerializationLeftOut none;
  EXPECT_EQ(Serializer::write(Unserializer::read(nestedArrays(kLimit), &none)), nestedArrays(kLimit));
  EXPECT_EQ(none.count, 0u);
  EXPECT_EQ(none.where, "");

  SerializationLeftOut two;
  // Two entries each hold an array past the limit, so both are left out and the map reads as "bh".
  // The count is 2, but `where` and `position` name only the first one. Its text starts after the
  // 5 characters of "by1:a" and the kLimit - 1 openers.
  const std::string text = "by1:a" + nested(kLimit - 1, "aazhh") + "y1:b" + nested(kLimit - 1, "bh") + "h";
  const Value read = Unserializer::read(text, &two);
  EXPECT_EQ(Serializer::write(read), "bh");
  EXPECT_EQ(two.count, 2u);
  EXPECT_EQ(two.where, "a 0 0 0 0 0 0 0 …");
  EXPECT_EQ(two.position, std::size_t{5} + kLimit - 1);

  // A key the item readers take, left out, costs only its own entry.
  SerializationLeftOut key;
  const std::string keyed = std::string(kLimit - 1, 'a') + "bahzh" + "by1:kzh";
  SerializationReader reader(keyed);
  reader.tellLeftOut(&key);
  // The arrays are opened by hand up to level kLimit - 1, so the map opens at kLimit and its array
  // key would be one level past the limit.
  for (int level = 1; level < kLimit; ++level) ASSERT_TRUE(reader.beginArray());
  ASSERT_TRUE(reader.beginMap());
  // key() leaves out the array key, yet the entry's value can still be read through integer. Only
  // that entry is lost, and end() closes the map normally.
  reader.key();
  std::int32_t zero = 1;
  EXPECT_TRUE(reader.integer(zero));
  ASSERT_TRUE(reader.end());
  // The arrays opened above are never closed. The next value() reads the text after the map,
  // "by1:kzh", as a fresh value.
  EXPECT_EQ(Serializer::write(reader.value()), "by1:kzh");
  EXPECT_EQ(key.count, 1u);

  // Whatever nests as deep as the text is long costs no more stack than a
  // shallow value: the sanitizer build's stack would not hold a reader that
  // called itself a million levels down.
  SerializationLeftOut million;
  // A million levels must be skipped without recursion. Only the "k" entry goes, and "j" still
  // reads after it.
  const Value far = Unserializer::read("by1:k" + nestedArrays(1000000) + "y1:jzh", &million);
  EXPECT_EQ(Serializer::write(far), "by1:jzh");
  EXPECT_EQ(million.count, 1u);
}

// What is left out is read as carefully as the rest: the reader builds none
// of it, yet it takes exactly the text, the strings and the elements the
// reader would take for it, and refuses what the reader refuses. Every cut
// and many changed characters of a value holding every kind of item are read
// both ways: plainly at the top, and left out at the limit.
TEST(Serializer, WhatIsLeftOutIsReadAsTheReaderReadsIt) {
  constexpr int kLimit = SerializationLimits::kMaxDepth;
  struct Outcome {
    std::string error;
    std::size_t length = 0;
    std::size_t elements = 0;
    std::vector<Value> strings;
    bool operator==(const Outcome&) const = default;
  };
  // The value at depth levels down, read with the item readers' help.
  auto readAt = [](const std::string& value, int depth, std::size_t& leftOut) {
    // The value is put under `depth` array openers, and beginArray is called once per opener, so
    // at kLimit any container the value opens lies past the limit.
    const std::string text = std::string(static_cast<std::size_t>(depth), 'a') + value;
    SerializationReader reader(text);
    SerializationLeftOut told;
    reader.tellLeftOut(&told);
    for (int level = 0; level < depth; ++level) reader.beginArray();
    Outcome outcome;
    try {
      reader.value();
      // length counts only the value's own characters, without the opener prefix. Together with
      // the element count and the string table, this shows whether skipping consumed exactly what
      // reading would.
      outcome.length = reader.mark().position - static_cast<std::size_t>(depth);
      outcome.elements = reader.mark().elements;
      outcome.strings = reader.takeStrings();
    } catch (const SerializationError& error) {
      outcome.error = "refused";
    }
    leftOut = told.count;
    return outcome;
  };
  const std::string value =
      "antfzi-5i123456d1.5d-1e+20kmpy5:a%20bR0v1700000000000.5v2024-01-02 03:04:05s4:AAECs3:AAE"
      "by1:kzR0i1R1au3i1hhau2ntlzhhoy1:ri1R0ay1:shgq:5z:-2n:1lhhlby0:bhhhbazhi1hhz";
  std::size_t leftOut = 0;
  const Outcome whole = readAt(value, 0, leftOut);
  ASSERT_EQ(whole.error, "") << "the value itself reads";
  // The value is one array, and the trailing "z" lies outside it, so a read stops one character
  // before the end.
  ASSERT_EQ(whole.length, value.size() - 1) << "all but its last character";
  auto check = [&](const std::string& changed, const std::string& how) {
    std::size_t plainLeftOut = 0, deepLeftOut = 0;
    const Outcome plain = readAt(changed, 0, plainLeftOut);
    const Outcome deep = readAt(changed, kLimit, deepLeftOut);
    // At the top nothing is deep enough to leave out.
    EXPECT_EQ(plainLeftOut, 0u);
    // Only a text starting with a container letter opens a level past the limit when placed at
    // kLimit. So exactly one value is left out then, and none for scalars.
    const bool container = !changed.empty() && std::string_view("albqo").find(changed[0]) != std::string_view::npos;
    if (plain.error.empty()) {
      EXPECT_EQ(deepLeftOut, container ? 1u : 0u) << how;
    }
    // The skipped read must match the plain read in everything, including refusing the same broken
    // texts.
    if (deep == plain) return true;
    ADD_FAILURE() << how << ": " << changed << "\nplain: " << plain.error << " " << plain.length << " "
                  << plain.elements << " " << plain.strings.size() << "\nleft out: " << deep.error << " "
                  << deep.length << " " << deep.elements << " " << deep.strings.size();
    return false;
  };
  // Every prefix is checked, from the empty text to the whole value, so each way of ending early
  // is read both ways.
  for (std::size_t cut = 0; cut <= value.size(); ++cut) {
    if (!check(value.substr(0, cut), "cut at " + std::to_string(cut))) return;
  }
  for (std::size_t at = 0; at < value.size(); ++at) {
    // Every position is overwritten with each character from a set of item letters, separators and
    // digits, to produce wrong lengths, references and closers.
    for (char c : std::string_view("nhgu:R9-yablqoxcs")) {
      std::string changed = value;
      changed[at] = c;
      if (!check(changed, std::string("with ") + c + " at " + std::to_string(at))) return;
    }
  }
}

TEST(Serializer, ARaiseIsNeverLeftOut) {
  // A text that raises an error is refused however deep, as a whole.
  SerializationLeftOut leftOut;
  // The raise is refused with a leftOut too: in a chain of raises past the limit, directly past
  // the limit, and inside containers that go past it.
  for (const std::string& text : {std::string(513, 'x') + "z", nested(512, "xz"), nested(511, "aaxzhh")}) {
    EXPECT_THROW(Unserializer::read(text, &leftOut), SerializationError) << text.substr(500, 20);
  }
  EXPECT_THROW(Unserializer::read(nested(511, "xaz"), &leftOut), SerializationError);
}

TEST(Serializer, WriterRefusesWhatCouldNotBeReadBack) {
  // A container that holds itself would otherwise recurse without end.
  Value loop = Value::array();
  loop.push(Value::map({{"self", loop}}));
  EXPECT_EQ(writeErrorOf(loop), "Cannot serialize: containers nested deeper than 512 levels");
  loop.asArray().clear();

  // Dates that are NaN or infinite are refused with a message that names the value, even inside an
  // array.
  EXPECT_EQ(writeErrorOf(Value::array({Value::date(kNaN)})), "Cannot serialize date NaN");
  EXPECT_EQ(writeErrorOf(Value::date(kInf)), "Cannot serialize date Infinity");

  Value many = Value::array();
  // resize fills the array with kMaxElements nulls, which are written as a single null run. One
  // more element makes the writer refuse.
  many.asArray().resize(SerializationLimits::kMaxElements);
  EXPECT_EQ(Serializer::write(many), "au8388608h");
  many.push(nullptr);
  EXPECT_EQ(writeErrorOf(many), "Cannot serialize: more than 8388608 elements");

  // A failed write leaves the caller's buffer as it was.
  std::string out = "kept";
  // writeTo fails partway through this value, yet `out` keeps its earlier contents.
  EXPECT_THROW(Serializer::writeTo(Value::array({Value::date(kNaN)}), out), SerializationError);
  EXPECT_EQ(out, "kept");
}

TEST(Serializer, TreesSurviveWriteAndRead) {
  Value chunk = Value::map({{"r", Value::array({0, 3, 17})},
                            {"b", Value::array({nullptr, Value::array({"AAE=", nullptr, "AQI="})})},
                            {"l", nullptr},
                            {"e", Value::map({{"drop-7", Value::map({{"type", "drop"}, {"id", "drop-7"}})}})}});
  Value region = Value::map({{"version", 1},
                             {"registry", Value::array({"air", "stone", "dirt", "grass", "coal_ore"})},
                             {"generated", true},
                             {"genStage", 100.0},
                             {"startHeight", 203},
                             {"seed", -123456789},
                             {"time", 0.30000000000000004},
                             {"pack", Value::bytes({1, 2, 3, 4, 5, 250})},
                             {"saved", Value::date(1717171717171.0)},
                             {"slots", intMap({{0, "stone"}, {39, nullptr}})},
                             {"worldChunks", Value::map({{"-3", Value::map({{"24", chunk}, {"25", chunk}})}})}});
  std::string text = Serializer::write(region);
  Value back = Unserializer::read(text);
  // Writing the tree that was read back gives the same text again, so the format is stable across
  // a round trip.
  EXPECT_EQ(Serializer::write(back), text);
  // Everything but the float past fifteen digits comes back exactly.
  EXPECT_NEAR(back.get("time").toNumber(), 0.3, 1e-15);
  // "time" differs from the original only past 15 digits. The original value is put back before
  // the exact tree comparison.
  back.set("time", region.get("time"));
  EXPECT_TRUE(sameTree(back, region));
}
