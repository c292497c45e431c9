/*
 * Judges a file's stored values one field at a time, writes each unsound one's replacement back
 * into its record, and logs and counts one warning for it. The static helpers show values in
 * warnings and accept a whole number only in the exact text the game writes. Each typed getter of
 * a Record first asks missing about an absent key, then judges the stored value, and on a fault
 * calls replace, which warns and then sets the field. number and numberAt share judgeNumber; whole
 * judges on its own so that it can round or cut fractions.
 */
#include "world/SaveReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "orvane/LocalStorage.h"
#include "orvane/Log.h"

using orvane::Value;

std::string SaveReader::shown(const Value& v) {
  // A list of millions would be millions of characters in one line.
  constexpr std::size_t kLongest = 80;
  // Over 8 entries, a list or map is named by its count alone, so its contents are never written
  // out.
  if (v.isArray() && v.size() > 8) return "a list of " + std::to_string(v.size()) + " entries";
  if (v.isMap() && v.size() > 8) return "a map of " + std::to_string(v.size()) + " entries";
  std::string text = v.isString() ? v.asString() : v.toString();
  if (text.size() > kLongest) text = text.substr(0, kLongest) + "…";
  return v.isString() ? "\"" + text + "\"" : text;
}

bool SaveReader::numberWithin(const Value& v, double min, double max) {
  return v.isNumber() && v.toNumber() >= min && v.toNumber() <= max;
}

std::optional<std::int32_t> SaveReader::wholeNumberText(std::string_view text) {
  std::int32_t n = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no leading plus or space and fails past the 32-bit range, as "3000000000"
  // does.
  auto [stop, error] = std::from_chars(text.data(), end, n);
  // Only the form the game writes: a text that reads as a number in a form
  // of its own ("007", "-0") would come back as another text.
  if (error != std::errc() || stop != end || std::to_string(n) != text) return std::nullopt;
  return n;
}

std::optional<std::int32_t> SaveReader::wholeNumber(const Value& v) {
  if (v.isString()) return wholeNumberText(v.asString());
  if (!v.isNumber()) return std::nullopt;
  const double d = v.toNumber();
  constexpr double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
  // The negated test also turns away not-a-number; 2.5 fails the whole test, while 4242.0 reads as
  // 4242.
  if (!(d >= kLow && d <= kHigh) || d != std::trunc(d)) return std::nullopt;
  return static_cast<std::int32_t>(d);
}

void SaveReader::warn(std::string_view whose, std::string_view key, const Value* stored, std::string_view what,
                      std::string_view readAs) {
  ++warnings_;
  std::string line = "Warning! The " + std::string(whose) + " " + std::string(key);
  // With no stored value the sentence ends "is missing" and what goes unused.
  line += stored ? " " + shown(*stored) + " " + std::string(what) : std::string(" is missing");
  ORVANE_LOG(line + "; " + std::string(readAs) + ".");
}

void SaveReader::note(std::string_view whose, std::string_view key, std::string_view what) {
  ++warnings_;
  ORVANE_LOG("Warning! The " + std::string(whose) + " " + std::string(key) + " " + std::string(what) + ".");
}

void SaveReader::keepAsItStood(orvane::LocalStorage& store) { store.keepAsItStood(); }

namespace {

// Whether a stored value is a real number: not a flag, a text, null or
// not-a-number, and not infinite, which no field of a world can follow.
bool realNumber(const Value& v) { return v.isNumber() && std::isfinite(v.toNumber()); }
// An infinity is a number, out of every range; not-a-number is none.
bool notANumber(const Value& v) { return !v.isNumber() || std::isnan(v.toNumber()); }

// Sound, but not as the game writes it: the next save writes the number.
constexpr const char* kWrittenAsText = "is a number written as text";

}  // namespace

void SaveReader::Record::replace(std::string_view key, const Value* stored, std::string_view what, const Value& as) {
  // The warning comes first so that it shows the value as stored; afterwards the record holds what
  // was read.
  reader_.warn(whose_, key, stored, what, "read as " + shown(as));
  record_.set(std::string(key), as);
}

void SaveReader::Record::mend(std::string_view key, std::string_view what, const Value& as) {
  const Value stored = record_.get(key);
  // A key the record lacks passes null, so the warning reads "is missing" whatever what says.
  replace(key, record_.has(key) ? &stored : nullptr, what, as);
}

void SaveReader::Record::drop(std::string_view key, std::string_view what, std::string_view instead) {
  const Value stored = record_.get(key);
  reader_.warn(whose_, key, record_.has(key) ? &stored : nullptr, what, instead);
  record_.remove(key);
}

bool SaveReader::Record::missing(std::string_view key, Absent absent, const Value& fresh) {
  // With Keep this still returns true, so the caller answers fresh while the field stays absent.
  if (record_.has(key)) return false;
  if (absent == Absent::Warn) {
    replace(key, nullptr, "", fresh);
  } else if (absent == Absent::Fresh) {
    record_.set(std::string(key), fresh);
  }
  return true;
}

std::optional<std::int32_t> SaveReader::Record::writtenNumber(const Value& stored) const {
  // Only a WholeNumbers record reads texts as numbers; elsewhere a text is judged not a number.
  if (texts_ != Texts::WholeNumbers || !stored.isString()) return std::nullopt;
  return wholeNumberText(stored.asString());
}

std::optional<SaveReader::Record::Judged> SaveReader::Record::judgeNumber(const Value& stored, double min, double max,
                                                                        const Value& fresh, Beyond beyond) const {
  if (std::optional<std::int32_t> written = writtenNumber(stored)) {
    const Value number(*written);
    // The text's number is judged as any number would be: out of range, that judgement stands; in
    // range, "250" still becomes 250, told as written as text.
    std::optional<Judged> judged = judgeNumber(number, min, max, fresh, beyond);
    return judged ? judged : Judged{kWrittenAsText, number};
  }
  // An infinity is told as out of range, yet reads as fresh even under Nearest.
  if (!realNumber(stored)) return Judged{notANumber(stored) ? "is not a number" : "is out of range", fresh};
  const double v = stored.toNumber();
  if (v >= min && v <= max) return std::nullopt;
  // Only Nearest clamps here (150 in [0, 100] reads as 100); Cut reads as fresh.
  return Judged{"is out of range", beyond == Beyond::Nearest ? Value(std::clamp(v, min, max)) : fresh};
}

double SaveReader::Record::number(std::string_view key, double min, double max, const Value& fresh, Absent absent,
                                  Beyond beyond) {
  // Under Keep the field stays absent, but the caller gets fresh's number, or 0 when fresh is
  // none.
  if (missing(key, absent, fresh)) return fresh.toNumber(0);
  const Value stored = record_.get(key);
  const std::optional<Judged> judged = judgeNumber(stored, min, max, fresh, beyond);
  if (!judged) return stored.toNumber();
  replace(key, &stored, judged->what, judged->as);
  return judged->as.toNumber(0);
}

double SaveReader::Record::numberAt(std::string_view key, std::size_t index, double min, double max,
                                    const Value& fresh, Beyond beyond) {
  const Value list = record_.get(key);
  const Value stored = list.at(index);
  const std::optional<Judged> judged = judgeNumber(stored, min, max, fresh, beyond);
  if (!judged) return stored.toNumber();
  // The warning names the entry as "<key> <index>", as in "fuelTimers 2".
  reader_.warn(whose_, std::string(key) + " " + std::to_string(index), &stored, judged->what,
               "read as " + shown(judged->as));
  list.asArray()[index] = judged->as;
  return judged->as.toNumber(0);
}

std::int32_t SaveReader::Record::whole(std::string_view key, std::int32_t min, std::int32_t max, std::int32_t fresh,
                                       Absent absent, Beyond beyond) {
  if (missing(key, absent, fresh)) return fresh;
  const Value stored = record_.get(key);
  const std::optional<std::int32_t> written = writtenNumber(stored);
  // A text is judged as the number it writes, while warnings still show the text as stored.
  const Value number = written ? Value(*written) : stored;
  if (!realNumber(number)) {
    replace(key, &stored, notANumber(number) ? "is not a number" : "is out of range", fresh);
    return fresh;
  }
  const double v = number.toNumber();
  const bool whole = v == std::trunc(v);
  if (whole && v >= min && v <= max) {
    // A sound number written as text is still replaced, so the next save writes a number.
    if (written) replace(key, &stored, kWrittenAsText, number);
    return static_cast<std::int32_t>(v);
  }
  std::int32_t as = fresh;
  // Nearest rounds, then clamps: 12.7 in [0, 10] reads as 10. Cut keeps the whole part only within
  // range: -12.7 in [-20, 0] reads as -12.
  if (beyond == Beyond::Nearest) {
    as = static_cast<std::int32_t>(std::clamp(std::round(v), static_cast<double>(min), static_cast<double>(max)));
  } else if (beyond == Beyond::Cut && std::trunc(v) >= min && std::trunc(v) <= max) {
    as = static_cast<std::int32_t>(std::trunc(v));
  }
  // A fraction is told as not whole even within range, as 3.5 in [0, 10] is.
  replace(key, &stored, whole ? "is out of range" : "is not a whole number", as);
  return as;
}

std::string SaveReader::Record::text(std::string_view key, std::initializer_list<std::string_view> known,
                                     const std::string& fresh, Absent absent) {
  if (missing(key, absent, fresh)) return fresh;
  const Value stored = record_.get(key);
  if (!stored.isString()) {
    replace(key, &stored, "is not a text", fresh);
    return fresh;
  }
  if (known.size() == 0 || std::find(known.begin(), known.end(), stored.asString()) != known.end()) {
    return stored.asString();
  }
  replace(key, &stored, "is not one the game knows", fresh);
  return fresh;
}

bool SaveReader::Record::flag(std::string_view key, bool fresh, Absent absent) {
  if (missing(key, absent, fresh)) return fresh;
  const Value stored = record_.get(key);
  // Only a stored flag counts: the number 1 or the text "true" reads as fresh.
  if (stored.isBool()) return stored.toBool();
  replace(key, &stored, "is not a flag", fresh);
  return fresh;
}

bool SaveReader::Record::mapOrNothing(std::string_view key, std::string_view readAs) {
  if (!record_.has(key)) return false;
  const Value stored = record_.get(key);
  if (stored.isMap()) return true;
  // A null stays in place, unwarned, and counts as no map.
  if (stored.isNull()) return false;
  drop(key, "is not a map", readAs);
  return false;
}
