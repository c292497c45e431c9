#include "orvane/platform/FileSystem.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "orvane/platform/Application.h"
#include "orvane/platform/FileWriteQueue.h"

namespace orvane::platform {
namespace {

namespace fs = std::filesystem;

std::optional<std::optional<std::string>>& storageOverride() {
  static std::optional<std::optional<std::string>> value;
  return value;
}

[[noreturn]] void fail(const std::string& what, const std::string& path, int error = errno) {
  throw FileError(what + " " + path + ": " + std::strerror(error));
}

std::function<void(const std::string&)>& beforeReplaceHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

std::function<void(const FileSystem::Change&)>& changeHook() {
  static std::function<void(const FileSystem::Change&)> hook;
  return hook;
}

void changed(const char* what, const std::string& path, const std::string& to = {}) {
  if (changeHook()) changeHook()(FileSystem::Change{what, path, to});
}

// A temporary file's name: the target's name, this marker, and random
// digits of this alphabet. mkstemp's six letters of any case were once the
// random part, and "backup" is six letters: a player's data.tmp-backup was
// taken for a leftover and deleted.
constexpr std::string_view kTemporaryMarker = ".tmp-orvane-";
constexpr std::size_t kTemporaryRandomLength = 16;
constexpr std::string_view kTemporaryAlphabet = "0123456789abcdef";

bool isTemporaryCharacter(char c) { return kTemporaryAlphabet.find(c) != std::string_view::npos; }

// Creates a file of a fresh temporary name beside path, open for writing
// and readable by its owner alone until it is whole; sets temp to its name.
// Returns the descriptor, or -1 with errno set.
int createTemporary(const std::string& path, std::string& temp) {
  thread_local std::mt19937_64 random = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  // A name already taken (a leftover, or a process forked with the same
  // random state) is only drawn again.
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = path + std::string(kTemporaryMarker);
    for (std::size_t i = 0; i < kTemporaryRandomLength; ++i) {
      temp += kTemporaryAlphabet[random() % kTemporaryAlphabet.size()];
    }
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Failures of the program or the system, which say nothing of what stands
// at a path: the same file may read well a moment later, and must not be
// moved aside as unreadable, nor what it holds made anew.
bool ownFailure(int error) {
  return error == EMFILE || error == ENFILE || error == ENOMEM || error == ENOBUFS || error == EAGAIN ||
         error == EWOULDBLOCK || error == EINTR || error == EIO;
}

[[noreturn]] void unreadable(const std::string& path, int error) {
  if (ownFailure(error)) throw CannotReadNow(path, std::strerror(error));
  throw UnreadableFile(path, std::strerror(error));
}

// Runs a system call again as long as a signal interrupts it.
template <typename Call>
auto uninterrupted(Call call) {
  for (;;) {
    auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

std::string notAFile(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
  if (S_ISSOCK(mode)) return "it is a socket";
  return "it is not a file";
}

std::string tooLarge(std::uintmax_t size, std::size_t maxSize) {
  return std::to_string(size) + " bytes is more than " + std::to_string(maxSize);
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { ::close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

 private:
  int fd_;
};

std::string parentOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void writeAll(int fd, std::string_view content, const std::string& path) {
  const char* p = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("Cannot write", path);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace

namespace {

struct StorageLookUp {
  std::optional<std::string> folder;
  std::string problem;
};

// The folder only when the program can keep its files there: writes into
// one it may not use would fail one by one, each with a reason of its own,
// long after the player was told anything.
StorageLookUp usable(std::string folder) {
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0) return {std::nullopt, folder + ": " + std::strerror(errno)};
  if (!S_ISDIR(st.st_mode)) return {std::nullopt, folder + ": it is not a folder"};
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return {std::nullopt, folder + ": " + std::strerror(errno)};
  return {std::move(folder), {}};
}

StorageLookUp lookUpStorageFolder() {
  if (storageOverride()) {
    if (!*storageOverride()) return {std::nullopt, "no storage folder is set"};
    return usable(**storageOverride());
  }
  Application* app = Application::current();
  if (!app) return {std::nullopt, "no application names a storage folder"};
  std::string company = app->metaString("company");
  std::string file = app->metaString("file");
  if (company.empty() || file.empty()) return {std::nullopt, "the application names no storage folder"};
  char* pref = SDL_GetPrefPath(company.c_str(), file.c_str());
  if (!pref) return {std::nullopt, SDL_GetError()};
  std::string folder(pref);
  SDL_free(pref);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return usable(std::move(folder));
}

}  // namespace

std::optional<std::string> FileSystem::storageFolder() { return lookUpStorageFolder().folder; }

std::string FileSystem::storageFolderProblem() { return lookUpStorageFolder().problem; }

void FileSystem::overrideStorageFolder(std::optional<std::optional<std::string>> folder) {
  storageOverride() = std::move(folder);
}

bool FileSystem::exists(const std::string& path) {
  FileWriteQueue::waitFor(path);
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return true;
  // Only absence is absence. A link that leads round in a loop, or a file
  // behind a folder that may not be searched, is there all the same: taken
  // as missing, it would be written over as a new file, and whoever reads it
  // would never hear why it could not be read.
  return errno != ENOENT && errno != ENOTDIR;
}

bool FileSystem::isDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileSystem::isRegularFile(const std::string& path) {
  FileWriteQueue::waitFor(path);
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

double FileSystem::modificationTime(const std::string& path) {
  FileWriteQueue::waitFor(path);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) fail("Cannot read the time of", path);
  return static_cast<double>(st.st_mtim.tv_sec) * 1000.0 + static_cast<double>(st.st_mtim.tv_nsec / 1000000);
}

std::string FileSystem::readText(const std::string& path) {
  FileWriteQueue::waitFor(path);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail("Cannot open", path);
  std::string content;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) content.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      ::close(fd);
      fail("Cannot read", path, error);
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return content;
}

namespace {

// One attempt of FileSystem::readFile.
std::optional<std::string> readFileOnce(const std::string& path, std::size_t maxSize) {
  struct stat st;
  if (uninterrupted([&] { return ::stat(path.c_str(), &st); }) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    unreadable(path, errno);
  }
  if (!S_ISREG(st.st_mode)) throw UnreadableFile(path, notAFile(st.st_mode));
  if (static_cast<std::uintmax_t>(st.st_size) > maxSize) throw UnreadableFile(path, tooLarge(st.st_size, maxSize));
  // Without waiting: a named pipe put in the file's place since it was
  // looked at would hold the open until a writer came.
  const int fd = uninterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY); });
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    unreadable(path, errno);
  }
  Descriptor file(fd);
  if (::fstat(fd, &st) != 0) unreadable(path, errno);
  if (!S_ISREG(st.st_mode)) throw UnreadableFile(path, notAFile(st.st_mode));
  std::string content;
  content.reserve(std::min<std::uintmax_t>(static_cast<std::uintmax_t>(st.st_size), maxSize));
  char buffer[65536];
  // One byte past the bound tells a file that grew past it from one that
  // ends there.
  while (content.size() <= maxSize) {
    const std::size_t want = std::min(sizeof buffer, maxSize + 1 - content.size());
    const ssize_t n = uninterrupted([&] { return ::read(fd, buffer, want); });
    if (n < 0) unreadable(path, errno);
    if (n == 0) return content;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  throw UnreadableFile(path, "more than " + std::to_string(maxSize) + " bytes");
}

}  // namespace

std::optional<std::string> FileSystem::readFile(const std::string& path, std::size_t maxSize) {
  FileWriteQueue::waitFor(path);
  // Handles or memory another part of the program holds for a moment are
  // often free again a moment later; a wait longer than this would hold the
  // frame, and the caller tries again later in its own time.
  constexpr std::chrono::milliseconds kPauses[] = {std::chrono::milliseconds(5), std::chrono::milliseconds(10),
                                                   std::chrono::milliseconds(20)};
  for (const std::chrono::milliseconds pause : kPauses) {
    try {
      return readFileOnce(path, maxSize);
    } catch (const CannotReadNow&) {
      std::this_thread::sleep_for(pause);
    }
  }
  return readFileOnce(path, maxSize);
}

std::vector<std::uint8_t> FileSystem::readBytes(const std::string& path) {
  std::string text = readText(path);
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

namespace {

thread_local std::uint64_t syncs = 0;

int syncNow(int fd) {
  ++syncs;
  return ::fsync(fd);
}

void syncFolder(const std::string& folder) {
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    syncNow(dir);
    ::close(dir);
  }
}

// The atomic write itself, without waiting for queued writes of the path.
// A temporary file beside path holding the whole content, synced and
// closed; its name is returned. A failure deletes it.
std::string writeTemporary(const std::string& path, std::string_view content,
                           const std::function<void(const std::string&)>& beforeReplace) {
  std::string temp;
  int fd = createTemporary(path, temp);
  if (fd < 0) fail("Cannot create", temp);
  try {
    writeAll(fd, content, temp);
    if (syncNow(fd) != 0) fail("Cannot sync", temp);
    // Made private until whole; saves are ordinary user files.
    ::fchmod(fd, 0644);
    if (beforeReplace) beforeReplace(temp);
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    int error = errno;
    ::unlink(temp.c_str());
    fail("Cannot close", temp, error);
  }
  changed("written", temp);
  return temp;
}

void writeAtomicNow(const std::string& path, std::string_view content,
                    const std::function<void(const std::string&)>& beforeReplace) {
  std::string folder = parentOf(path);
  const std::string temp = writeTemporary(path, content, beforeReplace);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int error = errno;
    ::unlink(temp.c_str());
    fail("Cannot replace", path, error);
  }
  changed("moved", temp, path);
  syncFolder(folder);
}

}  // namespace

void FileSystem::writeAtomic(const std::string& path, std::string_view content) {
  FileWriteQueue::waitFor(path);
  writeAtomicNow(path, content, beforeReplaceHook());
}

namespace {

// How many WritesAtOnce live on this thread.
thread_local int writesAtOnce = 0;

}  // namespace

FileSystem::WritesAtOnce::WritesAtOnce() { ++writesAtOnce; }

FileSystem::WritesAtOnce::~WritesAtOnce() { --writesAtOnce; }

bool FileSystem::writingAtOnce() { return writesAtOnce > 0; }

void FileSystem::writeAtomicInBackground(const std::string& path, std::string_view content) {
  if (writesAtOnce > 0) {
    FileWriteQueue::waitFor(path);
    FileWriteQueue::takeFailure(path);
    writeAtomicNow(path, content, beforeReplaceHook());
    return;
  }
  if (std::optional<std::string> failure = FileWriteQueue::takeFailure(path)) throw FileError(*failure);
  // A folder where the file should go can never be replaced: said now, while
  // the caller can still keep what it meant to write.
  if (isDirectory(path)) fail("Cannot replace", path, EISDIR);
  FileWriteQueue::push(path, [path, text = std::string(content), hook = beforeReplaceHook()] {
    writeAtomicNow(path, text, hook);
  });
}

void FileSystem::waitForBackgroundWrites() { FileWriteQueue::waitForAll(); }

std::uint64_t FileSystem::syncsOnThisThread() { return syncs; }

std::optional<std::string_view> FileSystem::temporaryTarget(std::string_view fileName) {
  constexpr std::size_t kSuffixLength = kTemporaryMarker.size() + kTemporaryRandomLength;
  if (fileName.size() <= kSuffixLength) return std::nullopt;
  std::string_view target = fileName.substr(0, fileName.size() - kSuffixLength);
  std::string_view suffix = fileName.substr(target.size());
  if (suffix.substr(0, kTemporaryMarker.size()) != kTemporaryMarker) return std::nullopt;
  for (char c : suffix.substr(kTemporaryMarker.size())) {
    if (!isTemporaryCharacter(c)) return std::nullopt;
  }
  return target;
}

std::vector<std::string> FileSystem::removeTemporaries(const std::string& path) {
  FileWriteQueue::waitFor(path);
  std::string target = path.substr(path.find_last_of('/') + 1);
  return removeTemporaries(parentOf(path), [&](std::string_view name) { return name == target; });
}

std::vector<std::string> FileSystem::removeTemporaries(const std::string& folder,
                                                       const std::function<bool(std::string_view target)>& isTarget) {
  std::vector<std::string> removed;
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error == std::errc::no_such_file_or_directory) return removed;
  for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
    std::string name = entries->path().filename().string();
    std::optional<std::string_view> target = temporaryTarget(name);
    if (!target || !isTarget(*target)) continue;
    std::string temp = folder + "/" + name;
    // A write still queued for the target owns its temporary file; once it
    // has landed, that file is gone.
    FileWriteQueue::waitFor(folder + "/" + std::string(*target));
    // Writes only make plain files; a folder or a link of that name is not
    // a leftover of ours.
    struct stat st;
    if (::lstat(temp.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(temp.c_str()) != 0) {
      if (errno != ENOENT) fail("Cannot delete", temp);
      continue;
    }
    changed("removed", temp);
    removed.push_back(temp);
  }
  if (error) throw FileError("Cannot list " + folder + ": " + error.message());
  return removed;
}

void FileSystem::setBeforeReplaceHook(std::function<void(const std::string& temporary)> hook) {
  beforeReplaceHook() = std::move(hook);
}

void FileSystem::remove(const std::string& path) {
  FileWriteQueue::waitFor(path);
  if (::unlink(path.c_str()) != 0) fail("Cannot delete", path);
  changed("removed", path);
}

void FileSystem::removeTree(const std::string& path) {
  FileWriteQueue::waitForAll();
  std::error_code error;
  fs::remove_all(path, error);
  if (error) throw FileError("Cannot delete " + path + ": " + error.message());
}

void FileSystem::createDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) fail("Cannot create folder", path);
}

std::vector<std::string> FileSystem::list(const std::string& folder) {
  FileWriteQueue::waitForAll();
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
  if (error) throw FileError("Cannot list " + folder + ": " + error.message());
  return names;
}

std::string FileSystem::workingDirectory() {
  std::error_code error;
  auto path = fs::current_path(error);
  if (error) throw FileError("Cannot read the working directory: " + error.message());
  return path.string();
}

void FileSystem::setWorkingDirectory(const std::string& path) {
  if (::chdir(path.c_str()) != 0) fail("Cannot enter", path);
}

namespace {

// "<path>.<label>-<time>", with a count after it where one is taken.
std::string asideName(const std::string& path, std::string_view label) {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
  const std::string stem = path + "." + std::string(label) + "-" + std::to_string(seconds);
  std::string target = stem;
  for (int n = 1; FileSystem::exists(target); ++n) target = stem + "-" + std::to_string(n);
  return target;
}

}  // namespace

std::string FileSystem::moveAside(const std::string& path) {
  FileWriteQueue::waitFor(path);
  std::string target = asideName(path, "corrupt");
  if (::rename(path.c_str(), target.c_str()) != 0) fail("Cannot move aside", path);
  changed("moved", path, target);
  return target;
}

std::string FileSystem::copyAside(const std::string& path, std::string_view label) {
  FileWriteQueue::waitFor(path);
  std::string target = asideName(path, label);
  writeAtomic(target, readText(path));
  return target;
}

namespace {

constexpr std::string_view kRecordHeader = "orvane moves 1";
constexpr std::string_view kRecordEnd = "end";

std::string nameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// The temporary files a record names; nullopt when the text is no record
// this writes: names of temporary files only, nothing that leaves the folder.
std::optional<std::vector<std::string>> recordNames(std::string_view text) {
  std::vector<std::string> names;
  bool header = false, ended = false;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    if (eol == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(0, eol);
    text.remove_prefix(eol + 1);
    if (ended) return std::nullopt;
    if (!header) {
      if (line != kRecordHeader) return std::nullopt;
      header = true;
    } else if (line == kRecordEnd) {
      ended = true;
    } else {
      const std::optional<std::string_view> target = FileSystem::temporaryTarget(line);
      if (!target || target->empty() || line.find('/') != std::string_view::npos || *target == "." ||
          *target == "..") {
        return std::nullopt;
      }
      names.emplace_back(line);
    }
  }
  if (!ended) return std::nullopt;
  return names;
}

// The whole of writeTogether, without waiting for queued writes.
void writeTogetherNow(const std::string& record, const std::vector<FileSystem::FileText>& files,
                      const std::function<void(const std::string&)>& beforeReplace) {
  const std::string folder = parentOf(record);
  for (const FileSystem::FileText& file : files) {
    if (parentOf(file.path) != folder || nameOf(file.path).empty() || file.path == record) {
      throw std::invalid_argument("Cannot write " + file.path + " together with " + record +
                                  ": not a file of the same folder");
    }
  }
  for (const FileSystem::FileText& file : files) {
    // A folder at a file's place can never be replaced: found before the
    // record, the write changes nothing.
    if (FileSystem::isDirectory(file.path)) fail("Cannot replace", file.path, EISDIR);
  }
  std::vector<std::string> temps;
  auto forget = [&temps] {
    for (const std::string& temp : temps) ::unlink(temp.c_str());
  };
  try {
    for (const FileSystem::FileText& file : files) {
      if (file.make) {
        std::string content;
        file.make(content);
        temps.push_back(writeTemporary(file.path, content, beforeReplace));
      } else {
        temps.push_back(writeTemporary(file.path, file.content, beforeReplace));
      }
    }
    // The temporary files' names reach the disk before a record names them:
    // a record naming a file the disk lost would take its move as made.
    syncFolder(folder);
    std::string text(kRecordHeader);
    text += '\n';
    for (const std::string& temp : temps) text += nameOf(temp) + "\n";
    text += kRecordEnd;
    text += '\n';
    writeAtomicNow(record, text, nullptr);
  } catch (...) {
    forget();
    throw;
  }
  // From here the write has happened: a move that fails leaves the record,
  // and the next opening of the folder makes it (finishTogether).
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (::rename(temps[i].c_str(), files[i].path.c_str()) != 0) fail("Cannot replace", files[i].path);
    changed("moved", temps[i], files[i].path);
  }
  // The moves reach the disk before the record that names them goes.
  syncFolder(folder);
  if (::unlink(record.c_str()) != 0) fail("Cannot delete", record);
  changed("removed", record);
}

}  // namespace

void FileSystem::writeTogether(const std::string& record, const std::vector<FileText>& files) {
  FileWriteQueue::waitFor(record);
  for (const FileText& file : files) FileWriteQueue::waitFor(file.path);
  writeTogetherNow(record, files, beforeReplaceHook());
}

void FileSystem::writeTogetherInBackground(const std::string& record, std::vector<FileText> files) {
  if (writesAtOnce > 0) {
    writeTogether(record, files);
    return;
  }
  std::vector<std::string> paths{record};
  for (const FileText& file : files) {
    // Said now, as writeAtomicInBackground says it, while the caller still
    // holds what it meant to write.
    if (FileSystem::isDirectory(file.path)) fail("Cannot replace", file.path, EISDIR);
    paths.push_back(file.path);
  }
  FileWriteQueue::push(paths, [record, files = std::move(files), hook = beforeReplaceHook()] {
    writeTogetherNow(record, files, hook);
  });
}

std::vector<std::string> FileSystem::finishTogether(const std::string& record) {
  FileWriteQueue::waitForAll();
  // A record is a few lines a file: one larger is none of ours.
  constexpr std::size_t kLargestRecord = std::size_t{1} << 20;
  const std::optional<std::string> text = readFile(record, kLargestRecord);
  if (!text) return {};
  const std::optional<std::vector<std::string>> names = recordNames(*text);
  if (!names) throw UnreadableFile(record, "it is no record of files written together");
  const std::string folder = parentOf(record);
  std::vector<std::string> moved;
  for (const std::string& name : *names) {
    const std::string temp = folder + "/" + name;
    const std::string target = folder + "/" + std::string(*temporaryTarget(name));
    struct stat st;
    // Gone: moved before the kill. Only a plain file is one this wrote.
    if (::lstat(temp.c_str(), &st) != 0) {
      if (errno == ENOENT) continue;
      fail("Cannot look at", temp);
    }
    if (!S_ISREG(st.st_mode)) continue;
    if (::rename(temp.c_str(), target.c_str()) != 0) fail("Cannot replace", target);
    changed("moved", temp, target);
    moved.push_back(target);
  }
  syncFolder(folder);
  if (::unlink(record.c_str()) != 0 && errno != ENOENT) fail("Cannot delete", record);
  changed("removed", record);
  return moved;
}

void FileSystem::setChangeHook(std::function<void(const Change&)> hook) { changeHook() = std::move(hook); }

}  // namespace orvane::platform
