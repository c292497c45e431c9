#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/Item.h"
#include "orvane/Value.h"

namespace orvane {
class LocalStorage;
}

// Reads the records of a world's files as the game itself could have written
// them. Save files are outside input: a player may edit them by hand, and a
// value the game could not have written may kill the player, lose a chest or
// stop every later save. Each such value is put right in the record itself,
// so that play and the next save see only sound values, with one warning in
// one form:
//
//   Warning! The <whose> <key> <value> is not a number; read as <fresh>.
//
// (or "is out of range", "is not a whole number", "is missing", "is not one
// the game knows", "is a number written as text"). A sound value stays
// exactly as stored, its int or double type included. Where a Record is told
// so, a whole number written as text is that number, put right into one.
// The reader counts what it put right, so that the owner of the file can
// keep the file as it stood before its first save. The world list is read
// by it too (SaveFileMeta::read).
class SaveReader {
 public:
  // What a missing field reads as.
  enum class Absent {
    Warn,    // the fresh value, set in the record, with a warning
    Fresh,   // the fresh value, set in the record, without a word: fields
             // older saves lack
    Keep,    // nothing: the field stays missing, as the game's own records
             // may leave it
  };
  // What a number outside its range reads as.
  enum class Beyond {
    Fresh,    // the fresh value
    Nearest,  // the nearest bound (a fraction of a whole number, the nearest
              // whole one)
    Cut,      // for a whole number, a fraction its whole part (12.7 is 12,
              // -12.7 is -12) when that is within range; else the fresh value
  };

  // A stored value as a warning shows it: text in quotes, so that "100" the
  // text is told from 100 the number.
  static std::string shown(const orvane::Value& v);
  // Whether v is a real number (not a flag, a text or not-a-number) within
  // [min, max].
  static bool numberWithin(const orvane::Value& v, double min, double max);
  // A 32-bit whole number, stored as a number or written as text the way
  // numbers are written ("4242", "-7"; not "+7", "007", "1e3", "4242abc"
  // or " 7"); nullopt for anything else.
  static std::optional<std::int32_t> wholeNumber(const orvane::Value& v);
  static std::optional<std::int32_t> wholeNumberText(std::string_view text);

  // The one form of a warning. stored null: the field is missing. what: "is
  // out of range" and the like. readAs ends the sentence ("read as 100").
  void warn(std::string_view whose, std::string_view key, const orvane::Value* stored, std::string_view what,
            std::string_view readAs);
  // A warning in a form of its own: "Warning! The <whose> <key> <what>."
  void note(std::string_view whose, std::string_view key, std::string_view what);
  // Counts a warning logged in a form of the caller's own.
  void countOne() { ++warnings_; }
  // Warnings given so far.
  std::size_t warnings() const { return warnings_; }

  // A stack a record held that finds no slot as it is read (a list's slots
  // all taken): it is dropped at (x, y) once the file is read, so that
  // nothing the file held is lost.
  struct Spilled {
    Item stack;
    double x = 0;
    double y = 0;
  };
  void spill(Item stack, double x, double y) { spilled_.push_back({std::move(stack), x, y}); }
  // The stacks spilled so far, no longer held here.
  std::vector<Spilled> takeSpilled() { return std::exchange(spilled_, {}); }

  // Keeps a copy of the store's file as it stood ("<file>.edited-<time>"),
  // for a file that reading put right: its next save writes what was read,
  // and what the edit held stays at hand. A failure is logged. One copy a
  // load: a store that kept one itself (a value nested too deep) keeps no
  // second (LocalStorage::keepAsItStood).
  static void keepAsItStood(orvane::LocalStorage& store);

  // One record of a file, as a warning names it ("player's", "world's",
  // "region 0 chest object12's").
  class Record {
   public:
    // What a text under a number's key is.
    enum class Texts {
      NotNumbers,    // not a number, whatever it says: the world's files,
                     // which the game writes with numbers only
      WholeNumbers,  // a whole number written as text ("4242") is that
                     // number, put right into one: the world list, which
                     // a player edits by hand more than any other file
    };
    Record(SaveReader& reader, orvane::Value record, std::string whose, Texts texts = Texts::NotNumbers)
        : reader_(reader), record_(std::move(record)), whose_(std::move(whose)), texts_(texts) {}

    // A number within [min, max]; returns it as read.
    double number(std::string_view key, double min, double max, const orvane::Value& fresh,
                  Absent absent = Absent::Warn, Beyond beyond = Beyond::Fresh);
    // The same of the entry at index of the record's list under key (a
    // campfire's timers), named "<key> <index>" in a warning.
    double numberAt(std::string_view key, std::size_t index, double min, double max, const orvane::Value& fresh,
                    Beyond beyond = Beyond::Fresh);
    // A whole number within [min, max]; returns it as read.
    std::int32_t whole(std::string_view key, std::int32_t min, std::int32_t max, std::int32_t fresh,
                       Absent absent = Absent::Warn, Beyond beyond = Beyond::Fresh);
    // A text among known (any text when known is empty); returns it as read.
    std::string text(std::string_view key, std::initializer_list<std::string_view> known, const std::string& fresh,
                      Absent absent = Absent::Warn);
    // A flag; returns it as read.
    bool flag(std::string_view key, bool fresh, Absent absent = Absent::Warn);
    // A string-keyed map or nothing: anything else is taken out (read as
    // none). Returns whether a map is there.
    bool mapOrNothing(std::string_view key, std::string_view readAs);
    // Takes a field out, with a warning saying what comes instead.
    void drop(std::string_view key, std::string_view what, std::string_view instead);
    // Puts a field right as the caller judged it.
    void mend(std::string_view key, std::string_view what, const orvane::Value& as);

    const orvane::Value& record() const { return record_; }
    const std::string& whose() const { return whose_; }
    SaveReader& reader() { return reader_; }

   private:
    // What a stored number reads as, when it is no number within [min, max]:
    // what is wrong with it, and the value put in its place.
    struct Judged {
      const char* what;
      orvane::Value as;
    };
    std::optional<Judged> judgeNumber(const orvane::Value& stored, double min, double max,
                                      const orvane::Value& fresh, Beyond beyond) const;
    // The whole number a text stored under a number's key is, as texts_ says.
    std::optional<std::int32_t> writtenNumber(const orvane::Value& stored) const;
    // True when the record lacks key, which is then as absent says.
    bool missing(std::string_view key, Absent absent, const orvane::Value& fresh);
    void replace(std::string_view key, const orvane::Value* stored, std::string_view what, const orvane::Value& as);

    SaveReader& reader_;
    orvane::Value record_;
    std::string whose_;
    Texts texts_;
  };

 private:
  std::size_t warnings_ = 0;
  std::vector<Spilled> spilled_;
};
