// Files written together: a kill after any single change to the folder
// leaves, once the folder is next opened and finished, every file as it was
// or every file as written, never some of each; what is no record of ours
// moves nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "orvane/platform/FileSystem.h"
#include "orvane/platform/FileWriteQueue.h"
#include "support/StorageTestFolder.h"

namespace {

namespace fs = std::filesystem;
using orvane::platform::FileError;
using orvane::platform::FileSystem;
using orvane::platform::FileWriteQueue;
using orvane::platform::UnreadableFile;

using Folder = std::map<std::string, std::string>;

std::string plainRead(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Folder contentOf(const std::string& folder) {
  Folder files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = entry.is_directory() ? "(folder)" : plainRead(entry.path());
  }
  return files;
}

void lay(const std::string& folder, const Folder& files) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const auto& [name, text] : files) std::ofstream(folder + "/" + name, std::ios::binary) << text;
}

// Every change a write makes, with what a file made whole held, so that
// the folder after any prefix of them can be laid again.
struct Recorded {
  std::string what, from, to, text;
};

class FileSystemTogetherTest : public ::testing::Test {
 protected:
  void TearDown() override {
    FileSystem::waitForBackgroundWrites();
    FileSystem::setChangeHook(nullptr);
  }
  std::string folder() const { return storage.root() + "/world"; }
  std::string at(const std::string& name) const { return folder() + "/" + name; }
  std::string record() const { return at("saving"); }

  // Opens the folder as the game does: finishes the moves, then removes
  // the temporary files nothing names.
  void open() {
    FileSystem::finishTogether(record());
    FileSystem::removeTemporaries(folder(), [](std::string_view) { return true; });
  }

  StorageTestFolder storage;
};

TEST_F(FileSystemTogetherTest, AKillAfterAnyChangeLeavesEveryFileOldOrEveryFileNew) {
  const Folder before = {{"data", "old data"}, {"0", "old region 0"}, {"-1", "old region -1"}};
  lay(folder(), before);
  std::vector<Recorded> changes;
  FileSystem::setChangeHook([&changes](const FileSystem::Change& change) {
    Recorded r{change.what, change.path, change.to, {}};
    if (change.what == "written") r.text = plainRead(change.path);
    changes.push_back(r);
  });
  FileSystem::writeTogether(record(), {{at("0"), "new region 0"}, {at("1"), "new region 1"}, {at("data"), "new data"}});
  FileSystem::setChangeHook(nullptr);
  const Folder after = {{"data", "new data"}, {"0", "new region 0"}, {"1", "new region 1"}, {"-1", "old region -1"}};
  EXPECT_EQ(contentOf(folder()), after);
  ASSERT_GE(changes.size(), 9u) << "three files, the record's own write, three moves, the record gone";

  std::size_t old = 0, whole = 0;
  for (std::size_t kill = 0; kill <= changes.size(); ++kill) {
    lay(folder(), before);
    for (std::size_t i = 0; i < kill; ++i) {
      const Recorded& c = changes[i];
      if (c.what == "written") {
        std::ofstream(c.from, std::ios::binary) << c.text;
      } else if (c.what == "moved") {
        fs::rename(c.from, c.to);
      } else {
        fs::remove(c.from);
      }
    }
    open();
    const Folder left = contentOf(folder());
    if (left == before) {
      ++old;
    } else {
      EXPECT_EQ(left, after) << "killed after change " << kill << " of " << changes.size();
      ++whole;
    }
    // Once the record stands, the write has happened.
    const bool recorded = std::any_of(changes.begin(), changes.begin() + static_cast<std::ptrdiff_t>(kill),
                                      [this](const Recorded& c) { return c.what == "moved" && c.to == record(); });
    EXPECT_EQ(left == after, recorded) << "killed after change " << kill;
  }
  EXPECT_GT(old, 3u);
  EXPECT_GT(whole, 3u);
}

TEST_F(FileSystemTogetherTest, AWriteThatCannotPutEveryFileInPlaceChangesNoneOfThem) {
  lay(folder(), {{"data", "old data"}});
  // A folder at one file's place: found before anything is recorded.
  fs::create_directory(at("2"));
  EXPECT_THROW(FileSystem::writeTogether(record(), {{at("data"), "new data"}, {at("2"), "new region"}}), FileError);
  EXPECT_THROW(FileSystem::writeTogetherInBackground(record(), {{at("data"), "new"}, {at("2"), "new"}}), FileError);
  // A text that cannot be made, made where the write runs, after the files
  // before it were written whole.
  const auto cannot = [](std::string&) { throw FileError("Cannot save 3: too large"); };
  EXPECT_THROW(FileSystem::writeTogether(record(), {{at("data"), "new data"}, {at("3"), "", cannot}}), FileError);
  FileSystem::writeTogetherInBackground(record(), {{at("data"), "new data"}, {at("3"), "", cannot}});
  FileSystem::waitForBackgroundWrites();
  EXPECT_EQ(FileWriteQueue::takeFailure(at("data")), "Cannot save 3: too large");
  open();
  EXPECT_EQ(contentOf(folder()), (Folder{{"data", "old data"}, {"2", "(folder)"}}));
  // Files of another folder are no part of one write.
  EXPECT_THROW(FileSystem::writeTogether(record(), {{storage.root() + "/elsewhere", "x"}}), std::invalid_argument);
}

TEST_F(FileSystemTogetherTest, WrittenInTheBackgroundTheyLandInOrderWithTheFilesWrittenAlone) {
  lay(folder(), {});
  FileSystem::writeAtomicInBackground(at("data"), "first");
  // The region's text is made on the writing thread.
  FileSystem::writeTogetherInBackground(record(),
                                        {{at("data"), "second"}, {at("0"), "", [](std::string& text) { text = "region"; }}});
  FileSystem::writeAtomicInBackground(at("0"), "third");
  // A read of any of its files waits for it.
  EXPECT_EQ(FileSystem::readText(at("data")), "second");
  EXPECT_EQ(FileSystem::readText(at("0")), "third");
  EXPECT_FALSE(fs::exists(record()));
}

TEST_F(FileSystemTogetherTest, ARecordTheGameDidNotWriteMovesNothing) {
  const std::string temp = "data.tmp-orvane-0123456789abcdef";
  const std::vector<std::string> records = {
      "garbage\n",
      "orvane moves 1\n" + temp + "\n",  // no end
      "orvane moves 1\n" + temp + "\nend\nmore\n",
      "orvane moves 1\nsub/" + temp + "\nend\n",
      "orvane moves 1\n../" + temp + "\nend\n",
      "orvane moves 1\ndata\nend\n",
      "orvane moves 1\n..tmp-orvane-0123456789abcdef\nend\n",
  };
  for (const std::string& text : records) {
    lay(folder(), {{"data", "old"}, {temp, "new"}, {"saving", text}});
    EXPECT_THROW(FileSystem::finishTogether(record()), UnreadableFile) << text;
    EXPECT_EQ(plainRead(at("data")), "old") << text;
    EXPECT_EQ(plainRead(at(temp)), "new") << text;
  }
  // A record of ours naming a file already moved, or one that is no plain
  // file, moves what is there.
  lay(folder(), {{"data", "new"}, {"saving", "orvane moves 1\n" + temp + "\nend\n"}});
  EXPECT_EQ(FileSystem::finishTogether(record()), std::vector<std::string>());
  EXPECT_FALSE(fs::exists(record()));
  EXPECT_EQ(plainRead(at("data")), "new");
}

}  // namespace
