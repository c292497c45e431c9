#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane::platform {

// A failed file operation; the message names the path and the system's reason.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A read that failed; reason() is the why alone, without the path.
class ReadFailure : public FileError {
 public:
  ReadFailure(const std::string& path, std::string reason)
      : FileError("Cannot read " + path + ": " + reason), reason_(std::move(reason)) {}
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

// Something stands at a path that cannot be read as a file: a folder, a
// named pipe, a device, a link that leads round in a loop, a file the
// system will not let the program read, or one larger than the reader
// takes. The message names the path; reason() is the why alone ("it is a
// folder", "Permission denied").
class UnreadableFile : public ReadFailure {
 public:
  using ReadFailure::ReadFailure;
};

// A read that failed for the program's or the system's own reason, which
// says nothing of the file: no file handles or memory left, a transfer the
// system could not finish. The same file may read well a moment later, so
// whoever meets this must neither take the file for a bad one nor make
// anew what it holds. reason() is the why alone ("Too many open files").
class CannotReadNow : public ReadFailure {
 public:
  using ReadFailure::ReadFailure;
};

// Files and folders, and the per-user storage folder every save lives under.
// All operations block; failures throw FileError.
class FileSystem {
 public:
  // The per-user storage folder, absolute and without a trailing slash; it
  // follows XDG_DATA_HOME (…/<company>/<file>) and is made when missing. The
  // names come from the running application's metadata ("company", "file").
  // nullopt when there is none to use: no application names it, the system
  // gives none (it cannot be made: a plain file stands where a folder of its
  // path should), or what stands there is no folder the program may write
  // in. storageFolderProblem() says which. Nothing is ever kept elsewhere
  // instead: every store names its file in this folder (LocalStorage).
  static std::optional<std::string> storageFolder();
  // Why storageFolder() gives none, in words a player can act on (the path
  // and the system's reason); empty when it gives one.
  static std::string storageFolderProblem();
  // Tests may pin the folder (or its absence); nullopt-of-nullopt restores
  // the normal lookup. A folder pinned is used on the same terms as the
  // system's.
  static void overrideStorageFolder(std::optional<std::optional<std::string>> folder);

  // Whether anything stands at path: false only when nothing does. A link
  // that loops, or a path behind a folder that cannot be searched, is there.
  static bool exists(const std::string& path);
  // Whether a folder stands at path. Asked of the disk at once: no queued
  // write makes or removes a folder (over one, it fails), so waiting for
  // them could not change the answer, and a save asks it of every file it
  // writes while the last save may still be on its way.
  static bool isDirectory(const std::string& path);
  // Whether a plain file stands at path, links followed.
  static bool isRegularFile(const std::string& path);
  // When the file was last written, in milliseconds since 1970 UTC.
  static double modificationTime(const std::string& path);
  static std::string readText(const std::string& path);
  // The whole content of the plain file at path (links followed), read
  // without waiting on anything; nullopt when nothing stands there. What
  // stands there but is no plain file of at most maxSize bytes the program
  // may read throws UnreadableFile, and is never read past maxSize + 1
  // bytes, nor opened at all unless it is a plain file: a named pipe would
  // wait for a writer, and a device may have no end. A failure of the
  // program's or the system's own, which says nothing of the file (no file
  // handles or memory left, an I/O error), is tried again a few times within
  // a few tens of milliseconds (an interrupted call at once), and then
  // throws CannotReadNow.
  static std::optional<std::string> readFile(const std::string& path, std::size_t maxSize);
  static std::vector<std::uint8_t> readBytes(const std::string& path);
  // Writes the whole file so that a crash at any moment leaves either the old
  // or the new content: a temporary file in the same folder is written,
  // flushed to disk and renamed over the target, then the folder is synced.
  static void writeAtomic(const std::string& path, std::string_view content);
  // The same, run on a thread of its own (FileWriteQueue) with a copy of the
  // content, so the caller does not wait for the disk. Writes of one path
  // land in the order they were made; every other operation of this class on
  // a path (writeAtomic included) first waits for the writes queued for it,
  // and removeTree and list wait for all. A folder in the file's place is
  // refused here; any other failure is logged on the main thread and goes
  // out of the next writeAtomicInBackground of the path.
  static void writeAtomicInBackground(const std::string& path, std::string_view content);
  // While one lives, writeAtomicInBackground on its thread writes at once, as
  // writeAtomic does (after the writes still queued for the path): a caller
  // that must know how a whole save went before it goes on (leaving a world)
  // learns each file's outcome from its own call. An earlier failure of the
  // path is history then; this write's own outcome replaces it.
  class WritesAtOnce {
   public:
    WritesAtOnce();
    ~WritesAtOnce();
    WritesAtOnce(const WritesAtOnce&) = delete;
    WritesAtOnce& operator=(const WritesAtOnce&) = delete;
  };
  // Files of one folder that land together: a kill at any moment leaves
  // either every one of them as it was or every one as written, never some
  // of each. Each file is written whole to a temporary file of its own
  // (synced, and the folder synced); then one small record beside them,
  // `record`, names the temporary files, written atomically: from that
  // moment the write has happened. Then each temporary file replaces its
  // target, the folder is synced, and the record is deleted. A kill before
  // the record leaves the old files and temporary files that nothing names
  // (removeTemporaries takes them); a kill after it leaves moves that
  // finishTogether completes when the folder is next opened.
  //
  // Every path (record included) must lie in one folder; std::invalid_argument
  // otherwise. Failures throw FileError; a failure before the record was
  // written leaves no trace but the temporary files it could not delete.
  struct FileText {
    std::string path;
    std::string content;
    // When set, the content is made by it where the write runs (for a write
    // in the background, on the writing thread), just before the file's
    // temporary is written: a large text need not hold the caller. What it
    // throws fails the write as the write's own failures do.
    std::function<void(std::string& content)> make = nullptr;
  };
  static void writeTogether(const std::string& record, const std::vector<FileText>& files);
  // The same on the writing thread (FileWriteQueue), as
  // writeAtomicInBackground; WritesAtOnce makes it write at once. A failure
  // goes to the log and to takeFailure of each path; the caller learns of
  // it through FileWriteQueue::afterQueued.
  static void writeTogetherInBackground(const std::string& record, std::vector<FileText> files);
  // Completes the moves of a write together that a kill interrupted after
  // its record was written: each temporary file the record names that is
  // still there replaces its target, the folder is synced and the record
  // deleted. Returns the targets replaced now (none when there is no
  // record). What stands at the record's place and is no record this
  // writes (edited, a folder) throws UnreadableFile and is left as it is;
  // a move that fails throws FileError with the record kept, so that
  // nothing of the write is lost.
  static std::vector<std::string> finishTogether(const std::string& record);
  // For tests: told of every change a write makes to a folder, as it is
  // made (on the thread that makes it): a file made whole ("written", its
  // path), a file moved over another ("moved", from, to), a file deleted
  // ("removed", its path). Empty means none.
  struct Change {
    std::string what;
    std::string path;
    std::string to;
  };
  static void setChangeHook(std::function<void(const Change&)> hook);

  // Whether a WritesAtOnce lives on the calling thread.
  static bool writingAtOnce();
  // Returns once every queued write has landed; the program calls it on its
  // way out.
  static void waitForBackgroundWrites();
  // How many times the calling thread has waited for the disk to sync a
  // file or a folder (each atomic write makes two such waits), for a
  // measure of what holds a frame.
  static std::uint64_t syncsOnThisThread();
  // The name of the target whose temporary file fileName is (a part of
  // fileName); nullopt when fileName is not the name of a temporary file
  // that writeAtomic makes (both without folders). A writer killed before
  // its rename leaves such a file behind. The name is
  // "<target>.tmp-orvane-" and 16 random lowercase hexadecimal digits, so
  // that no file a player names (data.tmp-backup) is taken for one; the
  // shorter names of older versions are left alone, as a player's files.
  static std::optional<std::string_view> temporaryTarget(std::string_view fileName);
  // Deletes the temporary files that interrupted writeAtomic(path, …) calls
  // left beside path, and nothing else; a missing folder holds none. Returns
  // the paths deleted. Only safe while nothing writes path.
  static std::vector<std::string> removeTemporaries(const std::string& path);
  // The same for every target in folder whose name isTarget accepts; the
  // writes still queued for those targets land first.
  static std::vector<std::string> removeTemporaries(const std::string& folder,
                                                    const std::function<bool(std::string_view target)>& isTarget);
  // Called by writeAtomic with the temporary path once it holds the whole
  // content and is about to replace the target (by writeTogether for each
  // file once it is whole, before the record: a throw there fails the write
  // before anything of it counts) (for a write in the
  // background, on the writing thread): tests stop a writer there to leave a
  // real leftover. Empty means none.
  static void setBeforeReplaceHook(std::function<void(const std::string& temporary)> hook);
  static void remove(const std::string& path);
  // Removes a folder and everything in it; a missing folder is not an error.
  static void removeTree(const std::string& path);
  // Creates one folder; an existing folder is not an error.
  static void createDirectory(const std::string& path);
  static std::vector<std::string> list(const std::string& folder);
  static std::string workingDirectory();
  static void setWorkingDirectory(const std::string& path);
  // Moves an unreadable file out of the way ("<path>.corrupt-<time>") so that
  // nothing overwrites it; returns the new path.
  static std::string moveAside(const std::string& path);
  // Keeps a copy of a file beside it ("<path>.<label>-<time>"), written as
  // atomically as any file; returns the copy's path.
  static std::string copyAside(const std::string& path, std::string_view label);
};

}  // namespace orvane::platform
