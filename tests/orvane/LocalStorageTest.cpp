/*
 * Tests LocalStorage, a store that keeps one Value in a file under a storage folder. The tests
 * cover how store paths map to files, loading and saving, and saves at exit run through the app's
 * onExit notification. They also cover how unreadable or odd files are moved aside or kept, and
 * how leftovers of interrupted saves are removed. Each test runs in a fresh StorageTestFolder, and
 * exitNow's count shows how many stores still have an exit save registered. The crash tests fork a
 * writer that blocks inside a save through FileSystem's before-replace hook; it is then killed,
 * and the parent opens the store to check what is left.
 */
#include "orvane/LocalStorage.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/Log.h"
#include "orvane/SerializationError.h"
#include "orvane/Unserializer.h"
#include "orvane/platform/FileSystem.h"
#include "support/ImmovableFolder.h"
#include "support/NoFileHandles.h"
#include "support/StandIns.h"
#include "support/StorageTestFolder.h"

using orvane::LocalStorage;
using orvane::LogCapture;
using orvane::Value;
using orvane::platform::FileError;
using orvane::platform::FileSystem;

namespace {

// A record whose every part follows from n, so that a mix of two saves shows.
void fillRecord(const Value& data, int n) {
  // Both parts grow with n: for n = 3 the text is 4003 'd' characters. A file half from one save
  // and half from another would show a length or letter that does not match its "n".
  data.set("n", n);
  data.set("text", std::string(static_cast<std::size_t>(4000 + n), static_cast<char>('a' + n % 26)));
}

// Saves the store at storePath over and over, save n holding fillRecord(n).
// Save number stopAt reports "<n> <temporary path>" through fd once it is
// inside its write (the temporary file complete, not yet renamed) and waits
// there to be killed.
[[noreturn]] void saveUntilStopped(const char* storePath, int stopAt, int fd) {
  // saves counts hook calls across the whole loop, and the hook reads n by reference, so the
  // report names the record being written when the writer stops.
  int saves = 0;
  int n = 0;
  // The hook gets the complete temporary file's path before it replaces the store file, so
  // blocking here leaves that file on disk.
  FileSystem::setBeforeReplaceHook([&](const std::string& temporary) {
    if (++saves < stopAt) return;
    std::string report = std::to_string(n) + " " + temporary + "\n";
    // If the report cannot be written whole, the child exits, so the parent's readLine sees the
    // pipe close instead of waiting on a hung writer.
    if (::write(fd, report.data(), report.size()) != static_cast<ssize_t>(report.size())) _exit(2);
    // Only the parent's SIGKILL ends this wait, so the temporary file is never renamed or removed.
    for (;;) ::pause();
  });
  try {
    LocalStorage store(storePath, "/");
    store.removeSaveOnExitListener();
    // This continues from what an earlier round left: with no file, toInt(0) gives 0 and the first
    // record is 1; after record 4 survived, this round writes 5, 6, and so on.
    for (n = store.data.get("n").toInt(0) + 1;; ++n) {
      fillRecord(store.data, n);
      store.save();
    }
  } catch (...) {
  }
  // Reached only when opening or saving threw; no report is sent, so the parent reads an empty
  // line and its assertion fails.
  _exit(1);
}

// One line from fd without its newline; empty when the writer closed it or
// sent nothing for a whole minute (a hung child, not a slow machine).
std::string readLine(int fd) {
  // The line is read one byte at a time so nothing past the newline is taken from the pipe.
  std::string line;
  char c = 0;
  while (line.empty() || line.back() != '\n') {
    pollfd ready{fd, POLLIN, 0};
    // The timeout is 60000 ms; a partly read line is dropped and "" is returned, the same as for a
    // closed pipe.
    if (::poll(&ready, 1, 60000) <= 0 || ::read(fd, &c, 1) != 1) return "";
    line += c;
  }
  line.pop_back();
  return line;
}

// A forked child that is killed and reaped however the test ends, so that a
// failed assertion never leaves it waiting.
class ChildProcess {
 public:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  ~ChildProcess() {
    // A positive pid means the child is not yet reaped; forget and killNow both set -1, so the
    // destructor never waits twice.
    if (pid_ > 0) killNow();
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Reaped by the caller.
  void forget() { pid_ = -1; }
  // Its wait status.
  int killNow() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Marked reaped so the destructor does not signal or wait on a pid the system may have given
    // to another process.
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_;
};

// Each test gets its own StorageTestFolder as the storage folder, so files from one test never
// reach another.
class LocalStorageTest : public ::testing::Test {
 protected:
  // What the exit notification runs at exit, counted.
  int exitNow() { return storage.app.onExit.dispatch(0); }

  // Store paths passed here have no leading slash, so joining with "/" gives a single separator.
  std::string fileOf(const std::string& storePath) { return storage.folder() + "/" + storePath; }

  void writeFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Parent folders are made first, because writeAtomic writes into the file's own folder.
    FileSystem::writeAtomic(path, content);
  }

  // Lists siblings whose names begin with the file's name plus ".corrupt-". For ".../data" it
  // matches "data.corrupt-123" but not "data.edited-1"; rfind at position 0 is a prefix test.
  std::vector<std::string> movedAside(const std::string& path) {
    std::vector<std::string> found;
    std::filesystem::path file(path);
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
      std::string name = entry.path().filename().string();
      if (name.rfind(file.filename().string() + ".corrupt-", 0) == 0) found.push_back(entry.path().string());
    }
    return found;
  }

  StorageTestFolder storage;
};

TEST_F(LocalStorageTest, PathsStayAbsoluteUnderTheStorageFolder) {
  const std::string folder = storage.folder();
  // Every expected file below starts with this folder, so it must be absolute for the results to
  // be absolute.
  ASSERT_EQ(folder.front(), '/');
  struct Case {
    std::string path;
    std::string file;
  } cases[] = {
      {"/Stonewick2/saves/w/data", folder + "/Stonewick2/saves/w/data"},
      {"Stonewick2\\saves//w\\\\data/", folder + "/Stonewick2/saves/w/data"},
      {"Stonewick2/Settings", folder + "/Stonewick2/Settings"},
      {"//Stonewick2/./saves/-3", folder + "/Stonewick2/saves/-3"},
      {"/save", folder + "/save"},
  };
  // Backslashes become slashes, repeated separators and "." parts collapse, a trailing slash is
  // dropped, and a leading slash is optional.
  for (const auto& c : cases) EXPECT_EQ(LocalStorage::validatePath(c.path), c.file) << c.path;

  // A default-constructed store is named "save" and sits at the folder's top.
  LocalStorage plain;
  EXPECT_EQ(plain.name, "save");
  EXPECT_EQ(plain.fullPath, folder + "/save");
  // The second argument is the folder the name is joined under; "/" makes the first argument the
  // whole path.
  LocalStorage settings("Settings", "Stonewick2");
  EXPECT_EQ(settings.fullPath, folder + "/Stonewick2/Settings");
  LocalStorage region("/Stonewick2/saves/My World/-1", "/");
  // Spaces and a leading "-" in a part are kept as they are.
  EXPECT_EQ(region.fullPath, folder + "/Stonewick2/saves/My World/-1");
}

// A game that cannot have its folder once wrote its worlds and settings into
// whatever folder it was started from, and said they were saved.
TEST_F(LocalStorageTest, WithoutAStorageFolderToUseNoStoreOpensAndNothingIsWrittenAnywhere) {
  // A plain file where the system lookup would put the storage folder makes the first case fail.
  const std::string plainFile = storage.root() + "/Quenbrook";
  std::filesystem::remove_all(plainFile);
  writeFile(plainFile, "not a folder");
  const std::string started = FileSystem::workingDirectory();
  const std::string elsewhere = storage.root() + "/started-here";
  std::filesystem::create_directory(elsewhere);
  // The working directory moves to an empty folder, so any write made relative to it shows at the
  // is_empty check below.
  FileSystem::setWorkingDirectory(elsewhere);
  struct Case {
    const char* what;
    // The outer nullopt leaves the system lookup in place, an inner empty optional pins "no
    // folder", and a string pins that folder.
    std::optional<std::optional<std::string>> pinned;
    std::string problem;
  } cases[] = {
      // The system's own lookup: XDG_DATA_HOME/Quenbrook is a plain file.
      {"a plain file on the folder's path", std::nullopt, "Not a directory"},
      {"none at all", std::optional<std::string>(), "no storage folder is set"},
      {"a plain file in the folder's place", plainFile, plainFile + ": it is not a folder"},
      {"a folder that cannot be made", plainFile + "/Stonewick 2", plainFile + "/Stonewick 2: Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileSystem::overrideStorageFolder(c.pinned);
    EXPECT_EQ(FileSystem::storageFolder(), std::nullopt);
    const std::string problem = FileSystem::storageFolderProblem();
    // The problem text holds the case's reason; the error thrown below repeats it after the quoted
    // store path.
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    try {
      LocalStorage::validatePath("/Stonewick2//Settings");
      ADD_FAILURE() << "a path without a folder";
    } catch (const FileError& error) {
      EXPECT_EQ(std::string(error.what()), "No storage folder for \"/Stonewick2//Settings\": " + problem);
    }
    EXPECT_THROW(LocalStorage("Settings", "Stonewick2"), FileError);
    EXPECT_THROW(LocalStorage::peek("/Stonewick2/saves/w/data", "/"), FileError);
    // Every constructor threw before registering a save, so nothing is dispatched at exit.
    EXPECT_EQ(exitNow(), 0) << "no store is left to write at exit";
  }
  // The lookup and the working directory are put back before the checks, so a failed check leaves
  // neither changed for later tests.
  FileSystem::overrideStorageFolder(std::nullopt);
  FileSystem::setWorkingDirectory(started);
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  EXPECT_EQ(FileSystem::readText(plainFile), "not a folder");
  // The same folder once it can be made is used again.
  std::filesystem::remove(plainFile);
  // Once the plain file is gone, the same lookup yields the test folder again with no problem, and
  // it is pinned back for the tests that follow.
  ASSERT_EQ(FileSystem::storageFolder(), storage.folder());
  EXPECT_EQ(FileSystem::storageFolderProblem(), "");
  FileSystem::overrideStorageFolder(std::optional<std::string>(storage.folder()));
}

TEST_F(LocalStorageTest, PathsThatLeaveTheFolderAreRefused) {
  struct Case {
    std::string path;
    std::string message;
  } cases[] = {
      {"/Stonewick2/saves/../../../.bashrc", "Store path leaves the storage folder: \"/Stonewick2/saves/../../../.bashrc\""},
      {"..", "Store path leaves the storage folder: \"..\""},
      {"/saves/..\\..\\x", "Store path leaves the storage folder: \"/saves/..\\..\\x\""},
      {std::string("/saves/a\0/../../x", 17), "Store path holds a NUL character: \"/saves/a\\0/../../x\""},
      {"/", "Store path names no file: \"/\""},
      {"/./", "Store path names no file: \"/./\""},
  };
  // Each refusal is std::invalid_argument with the path quoted as given. Paths that collapse to
  // the folder itself name no file.
  for (const auto& c : cases) {
    try {
      LocalStorage::validatePath(c.path);
      ADD_FAILURE() << "accepted " << c.path;
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  // A world name that climbs out is refused before anything is read or kept.
  EXPECT_THROW(LocalStorage("/Stonewick2/saves/../../../../etc/data", "/"), std::invalid_argument);
  // The refused constructor threw before registering any exit save.
  EXPECT_EQ(exitNow(), 0);
}

TEST_F(LocalStorageTest, SavedDataLoadsIntoANewStore) {
  {
    LocalStorage store("/Stonewick2/saves/w/data", "/");
    store.data.set("seed", 12345);
    store.data.set("name", "my world");
    store.data.set("inventory", Value::array({Value::map({{"type", "stone"}, {"count", 64}}), nullptr}));
    store.save();
  }
  std::string file = fileOf("Stonewick2/saves/w/data");
  // The saved text is fixed byte for byte, spaces in text included, so any change to the writer
  // shows here.
  EXPECT_EQ(FileSystem::readText(file),
            "by4:seedi12345y4:namey10:my%20worldy9:inventoryaby4:typey5:stoney5:counti64hnhh");

  LocalStorage again("/Stonewick2/saves/w/data", "/");
  // A file that reads as a map is reported as Loaded.
  EXPECT_EQ(again.lastLoad(), LocalStorage::LoadResult::Loaded);
  EXPECT_EQ(again.data.get("seed").toInt(), 12345);
  EXPECT_EQ(again.data.get("inventory").at(0).get("type").asString(), "stone");

  // Saving null writes "n", which no longer loads as a store.
  again.data = Value();
  // Replacing data with a null Value makes the next save write just "n".
  again.save();
  EXPECT_EQ(FileSystem::readText(file), "n");
}

TEST_F(LocalStorageTest, CallbacksRunOnceAndLoadRegistersOnce) {
  int firstLoads = 0;
  std::vector<Value> loaded;
  // This callback runs once, on the first load inside the constructor, and is cleared afterwards.
  LocalStorage store("Settings", "Stonewick2", [&](LocalStorage& s) {
    ++firstLoads;
    s.data.set("fromCallback", true);
  });
  EXPECT_EQ(firstLoads, 1);
  EXPECT_FALSE(store.callbackWhenLoaded);
  // Nothing was saved yet, so the first load reports NoFile and data keeps the callback's key.
  EXPECT_EQ(store.lastLoad(), LocalStorage::LoadResult::NoFile);

  // No file yet: a second load keeps what the caller put there.
  store.data.set("kept", 7);
  // With no file, load leaves data as it is; its callback and its result are the very same Value
  // object (same tests identity), not a copy.
  Value result = store.load([&](const Value& data) { loaded.push_back(data); });
  EXPECT_EQ(firstLoads, 1);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_TRUE(loaded[0].same(store.data));
  EXPECT_TRUE(result.same(store.data));
  EXPECT_EQ(store.data.get("kept").toInt(), 7);
  EXPECT_TRUE(store.data.get("fromCallback").toBool());

  // load ran twice but registered one exit save, which writes "kept" for the next store to read.
  EXPECT_EQ(exitNow(), 1);
  EXPECT_EQ(LocalStorage("Settings", "Stonewick2").data.get("kept").toInt(), 7);
}

TEST_F(LocalStorageTest, EveryLiveStoreWritesAtExitInRegistrationOrder) {
  LocalStorage first("/Stonewick2/saves/w/0", "/");
  LocalStorage second("/Stonewick2/saves/w/0", "/");
  first.data.set("who", "first");
  second.data.set("who", "second");
  // Two stores on one path hold separate data.
  EXPECT_FALSE(first.data.same(second.data));
  {
    // A store's exit save ends with it, so w/1 is never written.
    LocalStorage dropped("/Stonewick2/saves/w/1", "/");
    dropped.data.set("who", "dropped");
  }
  // The exit saves run in registration order, so the second store's write is the one left in the
  // file.
  EXPECT_EQ(exitNow(), 2);
  EXPECT_EQ(FileSystem::readText(first.fullPath), "by3:whoy6:secondh");
  EXPECT_FALSE(FileSystem::exists(fileOf("Stonewick2/saves/w/1")));
}

TEST_F(LocalStorageTest, DestroyDeletesTheFileAndTheExitSave) {
  LocalStorage store("/Stonewick2/saves/w/data", "/");
  store.data.set("a", 1);
  store.save();
  ASSERT_TRUE(FileSystem::exists(store.fullPath));

  // destroy returns the store itself, deletes its file, keeps data in memory and drops the exit
  // save.
  EXPECT_EQ(&store.destroy(), &store);
  EXPECT_FALSE(FileSystem::exists(store.fullPath));
  EXPECT_EQ(store.data.get("a").toInt(), 1);
  EXPECT_EQ(exitNow(), 0);
  EXPECT_FALSE(FileSystem::exists(store.fullPath));

  // A save after destroy still writes the file; a second destroy with no file does not throw.
  store.save();
  EXPECT_TRUE(FileSystem::exists(store.fullPath));
  store.destroy();
  EXPECT_NO_THROW(store.destroy());

  LocalStorage readOnly("/Stonewick2/saves/w/data", "/");
  // A store kept only for reading drops its exit save, so it never writes over the file.
  readOnly.removeSaveOnExitListener();
  EXPECT_EQ(exitNow(), 0);
}

TEST_F(LocalStorageTest, UnreadableFilesAreMovedAsideNeverOverwritten) {
  struct Case {
    const char* what;
    std::string content;
  } cases[] = {
      {"empty", ""},
      {"torn", "by4:seedi12345y4:namey8:my%20w"},
      {"not a map", "ai1h"},
      {"a refused item", "by4:seedcy3:Evilgh"},
      {"a raised empty text", "xy0:"},
      {"binary", std::string("\0\x01\xFF", 3)},
  };
  for (const auto& c : cases) {
    std::string file = fileOf("Stonewick2/saves/w/data");
    // The same path is reused, so the file left by the previous round's exit save is overwritten
    // by this round's content.
    writeFile(file, c.content);
    LogCapture log;
    int callbacks = 0;
    {
      LocalStorage store("/Stonewick2/saves/w/data", "/", [&](LocalStorage&) { ++callbacks; });
      // Each content is refused by the reader, so the store starts from an empty map, runs its
      // first-load callback once and reports MovedAside.
      EXPECT_EQ(store.lastLoad(), LocalStorage::LoadResult::MovedAside) << c.what;
      EXPECT_EQ(callbacks, 1) << c.what;
      ASSERT_TRUE(store.data.isMap()) << c.what;
      EXPECT_EQ(store.data.size(), 0u) << c.what;
      EXPECT_FALSE(FileSystem::exists(file)) << c.what;
      ASSERT_FALSE(store.movedAsidePath().empty());
      EXPECT_EQ(FileSystem::readText(store.movedAsidePath()), c.content) << c.what;
      // Exactly one log line is written: the warning naming the file, the problem and where the
      // file went.
      EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
      EXPECT_TRUE(log.contains("Warning! Unreadable store " + file + " (")) << log.text();
      EXPECT_TRUE(log.contains(") moved to " + store.movedAsidePath() + "\n")) << log.text();

      // The exit save writes the (empty) map beside the kept file.
      EXPECT_EQ(exitNow(), 1);
      EXPECT_EQ(FileSystem::readText(file), "bh");
      EXPECT_EQ(FileSystem::readText(store.movedAsidePath()), c.content);
      // The moved file is removed so the next round's moved-aside name cannot collide with it.
      FileSystem::remove(store.movedAsidePath());
    }
  }
}

// One value nested deeper than the writer ever nests costs that value only:
// the rest of the file is read, one warning names the file and where the
// value stood, and the file as it stood is kept beside it, once however
// often the owner asks. Written again, the file reads whole.
TEST_F(LocalStorageTest, AValueNestedTooDeepCostsThatValueOnly) {
  const std::string file = fileOf("Stonewick2/saves/w/data");
  // The 600 opening and 600 closing characters nest one value 600 levels deep, past the 512 levels
  // the warning below names.
  const std::string text = "by4:seedi7y4:deep" + std::string(600, 'a') + std::string(600, 'h') + "y4:namey1:wh";
  writeFile(file, text);
  // Finds the copies kept as the file stood, which are named with "data.edited-" as a prefix.
  auto copies = [&file] {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path())) {
      if (entry.path().filename().string().rfind("data.edited-", 0) == 0) found.push_back(entry.path().string());
    }
    return found;
  };
  LogCapture log;
  {
    LocalStorage store("/Stonewick2/saves/w/data", "/");
    EXPECT_EQ(store.lastLoad(), LocalStorage::LoadResult::Loaded);
    EXPECT_EQ(store.data.get("seed"), Value(7));
    EXPECT_EQ(store.data.get("name"), Value("w"));
    // Only the deep value is left out; "seed" before it and "name" after it are read.
    EXPECT_EQ(store.leftOut().count, 1u);
    // The warning shows where the value stood: its key, the first levels, then an ellipsis.
    EXPECT_TRUE(log.contains("Warning! The value at deep 0 0 0 0 0 0 0 … in " + file +
                             " is nested deeper than 512 levels; read as missing."))
        << log.text();
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_EQ(FileSystem::readText(copies()[0]), text);
    // The value's warning, and the one that names the copy.
    EXPECT_TRUE(log.contains("Warning! The file as it stood is kept as " + copies()[0])) << log.text();
    const std::string& text = log.text();
    std::size_t warnings = 0;
    for (std::size_t at = text.find("Warning!"); at != std::string::npos; at = text.find("Warning!", at + 1)) {
      ++warnings;
    }
    // Exactly two warnings: the left-out value and the copy.
    EXPECT_EQ(warnings, 2u) << log.text();
    // Asking again after the load makes no second copy.
    store.keepAsItStood();
    EXPECT_EQ(copies().size(), 1u) << "one copy a load";
    // This save writes the file without the deep value, so the next load warns of nothing.
    store.save();
  }
  log.clear();
  LocalStorage again("/Stonewick2/saves/w/data", "/");
  EXPECT_EQ(again.leftOut().count, 0u);
  EXPECT_FALSE(log.contains("Warning!")) << log.text();
  EXPECT_EQ(copies().size(), 1u);
  EXPECT_EQ(again.data.get("name"), Value("w"));
}

// The next save writes the map alone: what followed it in the file is warned
// and kept. An editor's final line break is no such text.
TEST_F(LocalStorageTest, TextAfterTheMapIsWarnedAndTheFileKeptAsItStood) {
  // Whitespace after the map is not text. Otherwise the position is that of the first byte that is
  // not whitespace: with the map's 11 characters, "\n garbage" gives 13.
  const std::string file = fileOf("Stonewick2/saves/w/data");
  const std::string map = "by4:seedi7h";
  struct Case {
    std::string after;
    std::optional<std::size_t> textAt;
  } cases[] = {
      {"", std::nullopt},
      {"\n", std::nullopt},
      {" \r\n\t\n", std::nullopt},
      {"by4:seedi9h", map.size()},
      {"\n garbage", map.size() + 2},
      {"\x1b[2J", map.size()},
      {std::string("\0", 1), map.size()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.after));
    // The whole folder is cleared so copies from earlier cases are not counted.
    std::filesystem::remove_all(std::filesystem::path(file).parent_path());
    writeFile(file, map + c.after);
    LogCapture log;
    {
      LocalStorage store("/Stonewick2/saves/w/data", "/");
      EXPECT_EQ(store.lastLoad(), LocalStorage::LoadResult::Loaded);
      EXPECT_EQ(store.data.get("seed"), Value(7)) << "the first map is the value";
      EXPECT_EQ(store.leftOut().textAfter, c.textAt);
      store.save();
    }
    // Whatever followed the map, the save writes the map alone.
    EXPECT_EQ(FileSystem::readText(file), map);
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path())) {
      if (entry.path().filename().string().rfind("data.edited-", 0) == 0) kept.push_back(entry.path().string());
    }
    if (!c.textAt) {
      EXPECT_EQ(log.text(), "");
      EXPECT_TRUE(kept.empty());
      continue;
    }
    EXPECT_TRUE(log.contains("Warning! " + file + " holds text after its value, from position " +
                             std::to_string(*c.textAt) + "; it is left out.\n"))
        << log.text();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(FileSystem::readText(kept[0]), map + c.after);
    EXPECT_TRUE(log.contains("Warning! The file as it stood is kept as " + kept[0])) << log.text();
    log.clear();
    LocalStorage again("/Stonewick2/saves/w/data", "/");
    // The saved file holds only the map, so reopening logs nothing and makes no new copy.
    EXPECT_EQ(log.text(), "") << "the file saved holds the map alone";
    again.removeSaveOnExitListener();
  }
}

TEST_F(LocalStorageTest, MovingAsideKeepsTheFileOutOfTheWayOfLaterSaves) {
  // A store whose content its reader refuses moves its own file.
  LocalStorage store("/Stonewick2/saves/w/data", "/");
  // With no file there is nothing to move, so "" comes back and movedAsidePath stays empty.
  EXPECT_EQ(store.moveAside(), "");
  EXPECT_TRUE(store.movedAsidePath().empty());
  store.data.set("kind", "unusable");
  store.save();
  // The store's own moveAside moves the current file and returns the new name, which
  // movedAsidePath then reports.
  std::string moved = store.moveAside();
  EXPECT_EQ(moved, store.movedAsidePath());
  EXPECT_EQ(movedAside(store.fullPath), std::vector<std::string>{moved});
  EXPECT_EQ(FileSystem::readText(moved), "by4:kindy8:unusableh");
  store.data.set("kind", "fresh");
  store.save();
  // A later save makes a new file at the path and leaves the moved copy as it was.
  EXPECT_EQ(FileSystem::readText(moved), "by4:kindy8:unusableh");

  // What no store can open goes by its store path, whatever it is.
  std::string blocked = fileOf("Stonewick2/saves/w/0");
  std::filesystem::create_directories(blocked + "/inside");
  // The static form moves whatever stands at the path, here a folder with its contents, and
  // returns where it went.
  std::string blockedMoved = LocalStorage::moveAside("Stonewick2/saves/w/0", "/");
  EXPECT_EQ(movedAside(blocked), std::vector<std::string>{blockedMoved});
  EXPECT_TRUE(FileSystem::isDirectory(blockedMoved + "/inside"));
  EXPECT_FALSE(FileSystem::exists(blocked));
  // The same file given as name and folder is now gone, so nothing moves and "" comes back.
  EXPECT_EQ(LocalStorage::moveAside("0", "Stonewick2/saves/w"), "");
  // A path that climbs out is refused here too.
  EXPECT_THROW(LocalStorage::moveAside("../../x", "/"), std::invalid_argument);
}

TEST_F(LocalStorageTest, OpeningAStoreRemovesOnlyWhatItsOwnInterruptedSavesLeft) {
  const std::string folder = fileOf("Stonewick2/saves/w");
  // The store's own file must stay, and its "seed" must load, while the leftovers around it are
  // judged.
  writeFile(folder + "/data", "by4:seedi7h");
  struct Case {
    std::string name;
    bool removed;
  } cases[] = {
      {"data.tmp-orvane-0123456789abcdef", true},
      {"data.tmp-orvane-ffffffffffffffff", true},
      {"data.tmp-orvane-0000000000000000", true},
      {"data.tmp-orvane-0123456789abcde", false},
      {"data.tmp-orvane-0123456789abcdef0", false},
      {"data.tmp-orvane-0123456789ABCDEF", false},
      {"data.tmp-orvane-0123456789abcdeg", false},
      {"data.tmp-orvane-01234567-9abcdef", false},
      {"data.tmp-orvane-0123456789abcd\xc3\xa9", false},
      {"data.TMP-orvane-0123456789abcdef", false},
      {"0.tmp-orvane-0123456789abcdef", false},
      {"xdata.tmp-orvane-0123456789abcdef", false},
      {"ata.tmp-orvane-0123456789abcdef", false},
      {"data.corrupt-123", false},
      {"data.corrupt-123.tmp-orvane-0123456789abcdef", false},
      // A player's own files, and what older versions left, which no name
      // tells from a player's: six letters of any case.
      {"data.tmp-backup", false},
      {"data.tmp-ABCDEF", false},
      {"data.tmp-a1B2c3", false},
  };
  // Only names made of "data.tmp-orvane-" plus exactly 16 lowercase hex digits are removed. Wrong
  // lengths, capitals, non-hex characters and other base names stay.
  for (const auto& c : cases) writeFile(folder + "/" + c.name, "leftover");
  // Named like a leftover but not a file mkstemp makes: never followed or
  // emptied.
  std::filesystem::create_directories(folder + "/data.tmp-orvane-00000000000000ff/inside");
  std::string precious = fileOf("precious");
  writeFile(precious, "keep");
  // A symlink with a leftover's name is kept, and its target is not emptied through it.
  std::filesystem::create_symlink(precious, folder + "/data.tmp-orvane-0000000000000aaa");

  LogCapture log;
  LocalStorage store("/Stonewick2/saves/w/data", "/");
  EXPECT_EQ(store.data.get("seed").toInt(), 7);
  for (const auto& c : cases) EXPECT_EQ(FileSystem::exists(folder + "/" + c.name), !c.removed) << c.name;
  EXPECT_TRUE(FileSystem::isDirectory(folder + "/data.tmp-orvane-00000000000000ff/inside"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder + "/data.tmp-orvane-0000000000000aaa"));
  EXPECT_EQ(FileSystem::readText(precious), "keep");

  const std::string& lines = log.text();
  // All removals go into one log line, listing every removed path.
  ASSERT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
  EXPECT_TRUE(log.contains("Removed what interrupted saves of " + store.fullPath + " left")) << lines;
  for (const auto& c : cases) {
    if (c.removed) {
      EXPECT_TRUE(log.contains(folder + "/" + c.name)) << c.name << ": " << lines;
    }
  }

  // Nothing left to remove: nothing to say.
  log.clear();
  LocalStorage again("/Stonewick2/saves/w/data", "/");
  // Reopening finds nothing to remove and logs nothing.
  EXPECT_EQ(log.text(), "");
}

TEST_F(LocalStorageTest, OpeningAfterAWriterWasKilledInsideASaveRemovesItsLeftover) {
  const char* const storePath = "/Stonewick2/saves/w/0";
  // Round 1 stops in the first save ever, before any file exists; rounds 2 and 3 continue from the
  // file the round before left.
  for (int stopAt : {1, 2, 3}) {
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(report[0]);
      saveUntilStopped(storePath, stopAt, report[1]);
    }
    ChildProcess child(pid);
    ::close(report[1]);
    std::string line = readLine(report[0]);
    ::close(report[0]);
    std::size_t space = line.find(' ');
    ASSERT_NE(space, std::string::npos) << "the writer reported \"" << line << "\"";
    const int n = std::stoi(line.substr(0, space));
    const std::string temporary = line.substr(space + 1);
    // The names the writer makes are the names the cleaner looks for.
    const std::string name = std::filesystem::path(temporary).filename().string();
    // temporaryTarget reads the store file name back from a temporary name, here "0", so the
    // writer's names and the cleaner's match.
    EXPECT_EQ(FileSystem::temporaryTarget(name), std::optional<std::string_view>("0")) << temporary;

    int status = child.killNow();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // The kill must leave the temporary file, or the cleanup below would test nothing.
    ASSERT_TRUE(FileSystem::exists(temporary)) << "the kill left no leftover";

    LogCapture log;
    LocalStorage store(storePath, "/");
    // The exit save is dropped so the file checked in the next round is the one the killed writer
    // left.
    store.removeSaveOnExitListener();
    EXPECT_FALSE(FileSystem::exists(temporary));
    EXPECT_TRUE(log.contains("Removed what interrupted saves of " + store.fullPath + " left: " + temporary + "\n"))
        << log.text();
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(store.fullPath).parent_path())) {
      // No name with ".tmp-" may stay beside the store.
      EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
    // The old content or the new one, whole; before the first save, no file.
    ASSERT_NE(store.lastLoad(), LocalStorage::LoadResult::MovedAside);
    // In round 1 no file is expected, counted as 0; the default of -1 fails the check if a loaded
    // map has no "n".
    const int loaded = store.lastLoad() == LocalStorage::LoadResult::Loaded ? store.data.get("n").toInt(-1) : 0;
    // The killed save held record n, so the file holds either the one before, n - 1, or n itself.
    EXPECT_TRUE(loaded == n - 1 || loaded == n) << "saved " << loaded << " while writing " << n;
    if (loaded > 0) {
      Value expected = Value::map();
      fillRecord(expected, loaded);
      // A whole-record match shows the file is not a mix of two saves.
      EXPECT_EQ(store.data, expected);
    }
  }
}

// Nothing is opened that would wait (a named pipe), nor read past what a
// save can hold (a device): whatever stands there goes aside as it is, and
// the store goes on as for any file it cannot use.
TEST_F(LocalStorageTest, WhateverStandsAtTheFilesPlaceAndIsNoFileToReadIsMovedAside) {
  const std::string file = fileOf("Stonewick2/saves/w/0");
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  for (const StandIn& c : standins::all()) {
    SCOPED_TRACE(c.what);
    // ByStore logs the warning itself; ByOwner leaves telling to the owner and logs nothing.
    for (LocalStorage::Telling telling : {LocalStorage::Telling::ByStore, LocalStorage::Telling::ByOwner}) {
      if (!c.make(file)) break;  // none such here
      std::optional<LocalStorage> store;
      int callbacks = 0;
      {
        LogCapture log;
        store.emplace("/Stonewick2/saves/w/0", "/", [&](LocalStorage&) { ++callbacks; }, nullptr, telling);
        if (telling == LocalStorage::Telling::ByStore) {
          // Only the text after the first ": " is compared, as the start of the log line differs
          // from run to run.
          EXPECT_EQ(log.text().substr(log.text().find(": ") + 2), "Warning! Unreadable store " + file + " (" +
                                                                      store->loadProblem() + ") moved to " +
                                                                      store->movedAsidePath() + "\n");
        } else {
          EXPECT_EQ(log.text(), "") << "the owner tells";
        }
      }
      EXPECT_EQ(store->lastLoad(), LocalStorage::LoadResult::MovedAside);
      EXPECT_NE(store->loadProblem().find(c.reason), std::string::npos) << store->loadProblem();
      EXPECT_EQ(callbacks, 1);
      EXPECT_EQ(store->data, Value::map());
      // symlink_status also counts a dangling symlink, so this shows the path is truly clear.
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
      EXPECT_TRUE(c.keptAsItWas(store->movedAsidePath()));
      EXPECT_EQ(exitNow(), 1);
      EXPECT_EQ(FileSystem::readText(file), "bh");
      store.reset();
      std::filesystem::remove_all(file);
    }
    // Read without opening: nothing is moved, and the why goes out.
    if (c.make(file)) {
      try {
        LocalStorage::peek("/Stonewick2/saves/w/0", "/");
        ADD_FAILURE() << "peeked into";
      } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
      }
      EXPECT_TRUE(c.keptAsItWas(file));
      std::filesystem::remove_all(file);
    }
    for (const std::string& moved : movedAside(file)) std::filesystem::remove_all(moved);
  }
}

// What cannot even be moved aside stays, and nothing is ever written over it.
TEST_F(LocalStorageTest, WhatCannotBeMovedAsideIsRaisedAndNeverWritten) {
  const std::string path = fileOf("Stonewick2/saves/w/data");
  // A folder stands where the store's file should be, and its parent is held so the folder cannot
  // be renamed.
  std::filesystem::create_directories(path);
  ImmovableFolder immovable(fileOf("Stonewick2/saves/w"));
  // Where the file system cannot hold the folder, the case cannot be set up and is skipped.
  if (!immovable.held()) GTEST_SKIP() << "this file system keeps no folder from being changed";
  int callbacks = 0;
  try {
    LocalStorage store("/Stonewick2/saves/w/data", "/", [&](LocalStorage&) { ++callbacks; });
    ADD_FAILURE() << "a folder was opened as a store";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("Cannot move aside " + path), std::string::npos) << error.what();
  }
  immovable.release();
  // The constructor threw before its first-load callback and before registering an exit save.
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(exitNow(), 0);
  EXPECT_TRUE(FileSystem::isDirectory(path));
  // The folder stays in place and no moved copy exists.
  EXPECT_TRUE(movedAside(path).empty());
}

// Out of file handles, the program cannot tell a good file from a bad one:
// the file stays where it is, and the failure goes out.
TEST_F(LocalStorageTest, AFileIsNotMovedAsideWhenTheProgramHasNoFileHandlesLeft) {
  // When the check itself needs a file handle, it could not run under the limit, so the test is
  // skipped.
  if (NoFileHandles::checkerNeedsHandles) GTEST_SKIP() << NoFileHandles::whyNot;
  const std::string file = fileOf("Stonewick2/saves/w/data");
  writeFile(file, "by4:seedi7h");
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The lowest free descriptor is the first the limit refuses.
    const int next = ::open("/dev/null", O_RDONLY);
    if (next < 0) _exit(12);
    ::close(next);
    // With the limit equal to the lowest free descriptor, every further open fails with EMFILE: if
    // descriptors 0 to 2 are open, next is 3 and only 0 to 2 stay usable.
    const rlimit limit{static_cast<rlim_t>(next), static_cast<rlim_t>(next)};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(12);
    try {
      LocalStorage store("/Stonewick2/saves/w/data", "/");
      _exit(10);
    } catch (const orvane::platform::CannotReadNow& error) {
      // CannotReadNow means the file could not be judged, and its reason must be EMFILE's message;
      // any other FileError exits 13.
      _exit(error.reason() == std::strerror(EMFILE) ? 0 : 11);
    } catch (const FileError&) {
      _exit(13);
    }
  }
  ChildProcess child(pid);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // The child was reaped above, so the guard must not signal or wait on its pid again.
  child.forget();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "10: opened, 11: another reason, 12: no limit set, 13: not told from a fault of the file";
  // The good file stays where it was, unchanged, and no moved copy exists.
  EXPECT_EQ(FileSystem::readText(file), "by4:seedi7h");
  EXPECT_TRUE(movedAside(file).empty());
}

// Some editors start every file they save with a byte order mark.
TEST_F(LocalStorageTest, AByteOrderMarkIsReadPastAndNotWrittenBack) {
  // This is the UTF-8 byte order mark.
  const std::string bom = "\xEF\xBB\xBF";
  const std::string file = fileOf("Stonewick2/saves/w/data");
  // Each round uses either the store's own reader or one given by the owner.
  for (bool ownReader : {false, true}) {
    SCOPED_TRACE(ownReader ? "the owner's reader" : "the store's reader");
    writeFile(file, bom + "by4:seedi7h");
    // peek reads past the mark as well.
    EXPECT_EQ(LocalStorage::peek("/Stonewick2/saves/w/data", "/")->get("seed").toInt(), 7);
    std::string given;
    LocalStorage::TextReader reader = nullptr;
    if (ownReader) {
      reader = [&](std::string_view text, orvane::SerializationLeftOut& leftOut) {
        given = text;
        return orvane::Unserializer::read(text, &leftOut);
      };
    }
    LogCapture log;
    LocalStorage store("/Stonewick2/saves/w/data", "/", nullptr, reader);
    EXPECT_EQ(store.lastLoad(), LocalStorage::LoadResult::Loaded);
    EXPECT_EQ(store.data.get("seed").toInt(), 7);
    if (ownReader) {
      // The owner's reader is given the text without the mark.
      EXPECT_EQ(given, "by4:seedi7h");
    }
    EXPECT_EQ(log.text(), "");
    store.save();
    // Saving writes the text without the mark.
    EXPECT_EQ(FileSystem::readText(file), "by4:seedi7h");
    store.removeSaveOnExitListener();
  }
  // Only one, and only at the start.
  for (const std::string& text : {bom + bom + "bh", "b" + bom + "h"}) {
    writeFile(file, text);
    LocalStorage store("/Stonewick2/saves/w/data", "/");
    EXPECT_EQ(store.lastLoad(), LocalStorage::LoadResult::MovedAside) << text;
    store.removeSaveOnExitListener();
    FileSystem::remove(store.movedAsidePath());
  }
}

TEST_F(LocalStorageTest, AFailedSaveLeavesTheOldFileAndSaysWhyUntilASaveGoesThrough) {
  LocalStorage store("/Stonewick2/saves/w/data", "/");
  store.data.set("good", true);
  store.save();
  EXPECT_EQ(store.saveFailure(), "");
  Value loop = Value::array();
  // An array that holds itself makes saving throw SerializationError.
  loop.push(loop);
  store.data.set("loop", loop);
  std::string thrown;
  try {
    store.save();
  } catch (const orvane::SerializationError& error) {
    thrown = error.what();
  }
  EXPECT_NE(thrown, "");
  // saveFailure keeps the thrown message, and the file still holds the last good save.
  EXPECT_EQ(store.saveFailure(), thrown);
  EXPECT_EQ(FileSystem::readText(store.fullPath), "by4:goodth");
  // Clearing the array breaks the loop it holds on itself, so the next save goes through and
  // clears saveFailure.
  loop.asArray().clear();
  store.data.remove("loop");
  store.save();
  EXPECT_EQ(store.saveFailure(), "");
}

TEST_F(LocalStorageTest, AFailingExitSaveIsLoggedAndTheOthersStillWrite) {
  LocalStorage broken("/Stonewick2/saves/w/0", "/");
  Value loop = Value::array();
  loop.push(loop);
  broken.data.set("loop", loop);
  LocalStorage fine("/Stonewick2/saves/w/1", "/");
  fine.data.set("ok", true);

  LogCapture log;
  // The count is 2 because the failing save is counted with the one that wrote.
  EXPECT_EQ(exitNow(), 2);
  // The failure is logged and does not stop the later store's exit save.
  EXPECT_TRUE(log.contains("Cannot save " + broken.fullPath + " at exit")) << log.text();
  EXPECT_EQ(FileSystem::readText(fine.fullPath), "by2:okth");
  loop.asArray().clear();
}

TEST_F(LocalStorageTest, AThrowingFirstLoadCallbackLeavesNoListener) {
  EXPECT_THROW(LocalStorage("Settings", "Stonewick2", [](LocalStorage&) { throw std::runtime_error("boom"); }),
               std::runtime_error);
  EXPECT_EQ(exitNow(), 0);
}

TEST_F(LocalStorageTest, MkdirCreatesEveryMissingFolder) {
  std::string deep = storage.root() + "/a/./b//c";
  // The path holds "." and a doubled slash; every missing folder along it is made.
  LocalStorage::mkdir(deep);
  EXPECT_TRUE(FileSystem::isDirectory(storage.root() + "/a/b/c"));
  // Calling again on folders that already exist does not throw.
  EXPECT_NO_THROW(LocalStorage::mkdir(deep));
}

}  // namespace
