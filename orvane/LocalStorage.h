#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/SerializationLeftOut.h"
#include "orvane/Value.h"

namespace orvane {

// A named store of one string-keyed map kept in one file under the per-user
// storage folder, written as serialization text (Serializer.h). Game code
// creates a store for a path, reads and changes `data` directly and calls
// `save` to write the whole map back. From its first load on, a store is on
// the running application's exit notification (none without an application)
// and writes `data` once more at exit.
//
// The settings store is LocalStorage("Settings", "Stonewick2"); world and
// region stores pass a whole relative path as the name and "/" as the folder:
// LocalStorage("/Stonewick2/saves/<world>/data", "/").
//
// Opening a store (the constructor) first deletes the temporary files that
// saves of its file killed mid-write left beside it (see
// platform::FileSystem::removeTemporaries), with one log line; nothing else
// in the folder is touched, and a failure to delete is logged, not raised.
//
// What load (and so the constructor) does with the file:
//   - no file: `data` stays as it is (a new store's empty map); the callbacks
//     run. lastLoad() is NoFile.
//   - a file holding a map: `data` becomes that map. lastLoad() is Loaded.
//     A byte order mark before the text (EF BB BF, which some editors put at
//     the start of every file they save) is read past; the next save writes
//     the text without it.
//     A value the file nests deeper than the writer ever does is read as
//     missing, and the rest of the file as it is (Unserializer::read with
//     a SerializationLeftOut): one warning names the file and where the
//     value stood, the file is kept as it stood (keepAsItStood), and
//     leftOut() says what was left out, for an owner that must write the
//     file again.
//     Text after the map (a second map pasted in, garbage; white space is
//     none) is left out the same way: the map is read, one warning names
//     the file and where that text begins, and the file is kept as it
//     stood, since the next save writes the map alone.
//   - anything else at the file's place: a file that cannot be used (torn,
//     edited, not serialization text, a top value that is not a map, larger
//     than kMaxFileSize), and whatever cannot be read as a file at all (a
//     folder, a named pipe, a device, a link that loops, a file the system
//     will not let the program read). Nothing is raised and nothing waits:
//     it is moved aside ("<file>.corrupt-<time>", see movedAsidePath()) so
//     that no later save overwrites it, one "Warning!" line names where it
//     went (see Telling), `data` stays as it is and the callbacks run, as
//     for a missing file. lastLoad() is MovedAside, loadProblem() says why:
//     a caller that must tell an unreadable file from a new one (a world
//     that would be regenerated) asks here.
//   - what cannot even be moved aside: the platform::FileError goes out.
//   - a failure of the program's or the system's own, which says nothing
//     of the file (no file handles left, an I/O error), once the reader's
//     own tries are spent: platform::CannotReadNow goes out, and the file
//     is left as it is. The owner neither takes it for a bad file nor makes
//     its content anew; it tries again later.
//   In both cases the callbacks do not run, and a store that was not yet on
//   the exit notification is not put there, so it never writes over that
//   file.
//
// A store path may not leave the storage folder: a ".." piece or a NUL byte
// is refused with std::invalid_argument naming the path. Without a storage
// folder to use (FileSystem::storageFolder) there is no store: every path is
// refused with a platform::FileError that says why, and nothing is read or
// written anywhere.
//
// Ownership: the exit notification holds the store by address. A store stays
// on it until destroy(), removeSaveOnExitListener() or its own destruction,
// so the owner keeps the object alive as long as it should write at exit.
class LocalStorage {
 public:
  using LoadedCallback = std::function<void(LocalStorage& store)>;
  using DataCallback = std::function<void(const Value& data)>;
  // Turns the file's text into the store's content: what Unserializer::read
  // gives with leftOut, by an owner that keeps part of it in a form of its
  // own. Throws what Unserializer::read throws for the same text.
  using TextReader = std::function<Value(std::string_view text, SerializationLeftOut& leftOut)>;

  enum class LoadResult { NoFile, Loaded, MovedAside };

  // Who says that load moved the file aside, in the one line the event
  // gets: the store ("Warning! Unreadable store <file> (<why>) moved to
  // <copy>"), or its owner, who words it with what follows for the game
  // (from movedAsidePath() and loadProblem()) and must then say it.
  enum class Telling { ByStore, ByOwner };

  // Larger files are never written and never read.
  static constexpr std::size_t kMaxFileSize = std::size_t{256} << 20;

  // Makes fullPath from folder + "/" + name, then loads (with textReader,
  // when given, which stays the store's, as telling does); callbackWhenLoaded
  // has run (once, with the store) when the constructor returns.
  explicit LocalStorage(std::string name = "save", const std::string& folder = "",
                        LoadedCallback callbackWhenLoaded = nullptr, TextReader textReader = nullptr,
                        Telling telling = Telling::ByStore);
  // A store whose file was not read, for what stands at its place and can
  // be neither read nor moved aside: `data` is an empty map, and the store
  // is not on the exit notification. Its owner saves only once moveAside()
  // has taken that out of the way, so it is never written over.
  struct Unread {};
  LocalStorage(Unread, std::string name, const std::string& folder);
  ~LocalStorage();
  LocalStorage(const LocalStorage&) = delete;
  LocalStorage& operator=(const LocalStorage&) = delete;

  // The exit listener: writes `data` (the exit code is not used). A failure
  // is logged rather than raised, so that the stores after this one still
  // write.
  void onExitCallback(int exitCode);
  void removeSaveOnExitListener();
  void callFirstLoadCallback();
  // The absolute file path of a store path under the storage folder:
  // backslashes become slashes, runs of slashes one, "." pieces and a
  // trailing slash go. Throws std::invalid_argument for a path that would
  // leave the folder or names no file, and platform::FileError when there is
  // no storage folder to use.
  static std::string validatePath(const std::string& path);
  // Writes `data` (null writes "n") to fullPath, replacing the file
  // atomically and creating missing folders first. Errors go out (for a
  // store that writes in the background, those of the part done here, and
  // of the last background write of the file when it failed).
  void save();
  // What save() writes, for an owner that writes the file together with
  // others (platform::FileSystem::writeTogether): the text in `text`, with
  // the file's folder made. Throws what save() throws before it writes.
  void textToWrite(std::string& text);
  // The same, made later on any thread (FileSystem::FileText::make), from
  // what textSnapshot takes now: the file's folder is made now, the text and
  // its size check later. Null for a store without textSnapshot.
  std::function<void(std::string& text)> textLater();
  // Why the last save() failed, in the words it threw; empty once a save went
  // through (for a store that writes in the background: once its write was
  // queued).
  const std::string& saveFailure() const { return saveFailure_; }
  // Reads the file (see above); puts the store on the exit notification the
  // first time; runs callbackWhenLoaded once and then callback with `data`.
  // Returns `data`.
  Value load(const DataCallback& callback = nullptr);
  // Takes the store off the exit notification and deletes its file when one
  // exists; `data` stays in memory, and a later save writes the file again.
  LocalStorage& destroy();
  // Creates every missing folder of path.
  static void mkdir(const std::string& path);
  // Moves the store's file out of the way, "<file>.corrupt-<time>", so that
  // no later save overwrites it: load does this with a file it cannot use,
  // and a caller with a file whose content it cannot use. Returns where the
  // file went (movedAsidePath() too), empty when there was no file. Errors go
  // out. Says nothing: the caller tells, in one "Warning!" line naming the
  // copy.
  std::string moveAside();
  // The same for the file of a store that could not be opened at all, named
  // as for the constructor.
  static std::string moveAside(const std::string& name, const std::string& folder);
  // Keeps a copy of the store's file beside it, "<file>.edited-<time>", for
  // a file that reading put right, before a save writes what was read: what
  // the edit held stays at hand. One copy a load, however often it is
  // asked; a failure is logged.
  void keepAsItStood();
  // Keeps a copy of the store's file beside it, "<file>.<label>-<time>",
  // before a save replaces what it holds. Returns where the copy went, empty
  // when there is no file. Errors go out. Says nothing, as moveAside.
  std::string keepCopy(std::string_view label);
  // The map in the file of the store name/folder (named as for the
  // constructor), read without opening the store: nothing is moved aside,
  // written or put on the exit notification. nullopt when there is no file;
  // whatever load would move aside throws platform::FileError saying why,
  // and a failure of the program's own platform::CannotReadNow.
  static std::optional<Value> peek(const std::string& name, const std::string& folder);
  // Deletes what interrupted saves left beside every store in folder (an
  // absolute path, as validatePath gives) whose file name isStore accepts,
  // as opening each of those stores would, with the same log line for each
  // store that had any. A failure is logged, not raised.
  static void removeLeftovers(const std::string& folder, const std::function<bool(std::string_view name)>& isStore);

  LoadResult lastLoad() const { return lastLoad_; }
  // What the last load left out of the file (nothing when its count is 0).
  const SerializationLeftOut& leftOut() const { return leftOut_; }
  // Where the last unreadable file went; empty when none was moved since the
  // last load.
  const std::string& movedAsidePath() const { return movedAsidePath_; }
  // Why the last load moved the file aside ("it is a folder"); empty when it
  // did not.
  const std::string& loadProblem() const { return loadProblem_; }

  std::string name;
  const std::string fullPath;
  Value data;
  LoadedCallback callbackWhenLoaded;
  // Set by the owner of a store whose saves must not hold the frame: save()
  // writes the temporary file and leaves the disk's sync and the rename to
  // platform::FileSystem::writeAtomicInBackground. Reads of the file wait for
  // its writes still queued.
  bool writeInBackground = false;
  // Set by an owner that keeps part of the store's content outside `data`
  // (a region keeps its chunks' records in the chunks): it appends the
  // store's text to `out`, the text Serializer::write would give for the
  // whole content, and save() writes that instead.
  std::function<void(std::string& out)> textWriter;
  // Set by an owner whose text can be made apart from it: takes, on the
  // calling thread, what the text is made from, and gives what appends the
  // text from that alone, on any thread, while the owner changes on.
  std::function<std::function<void(std::string& out)>()> textSnapshot;
  TextReader textReader;

 private:
  // What a store's file holds: exists false when there is none; problem set
  // when what stands there cannot be used. A failure of the program's own
  // throws platform::CannotReadNow.
  struct FileContent {
    bool exists = false;
    Value content;
    // Set for every fault, even one without words: a text can raise an
    // empty string.
    std::optional<std::string> problem;
    SerializationLeftOut leftOut;
  };
  static FileContent readFile(const std::string& path, const TextReader& textReader);

  void removeLeftovers();
  // Runs remove (which deletes leftovers and gives their paths) and logs.
  static void removeLeftoversWith(const std::string& where, const std::function<std::vector<std::string>()>& remove);
  static std::string moveAsideAt(const std::string& path);

  // The work of save(), which keeps what it throws in saveFailure_.
  void write();

  Telling telling_;

  // Says once what the load left out, and keeps the file.
  void tellLeftOut();
  void tellTextAfter();

  LoadResult lastLoad_ = LoadResult::NoFile;
  SerializationLeftOut leftOut_;
  bool keptAsItStood_ = false;
  std::string saveFailure_;
  std::string movedAsidePath_;
  std::string loadProblem_;
};

}  // namespace orvane
