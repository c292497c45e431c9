/*
 * Turns a store name and folder into one absolute file path under the per-user storage folder, and
 * reads and writes that file as one map. The constructor validates the path, deletes temporaries
 * that interrupted saves left beside it, then loads. load reads the file with a size cap and skips
 * a byte order mark. It parses the text and moves an unusable file aside. Only after that does it
 * put the store on the application's exit notification, which is what later calls save. save
 * builds the text into a reused per-thread buffer and replaces the file atomically, remembering
 * the last failure.
 */
#include "orvane/LocalStorage.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "orvane/Log.h"
#include "orvane/SerializationLimits.h"
#include "orvane/Serializer.h"
#include "orvane/Unserializer.h"
#include "orvane/platform/Application.h"
#include "orvane/platform/FileSystem.h"

namespace orvane {
namespace {

using platform::FileError;
using platform::FileSystem;

// Only Windows separates with backslashes; elsewhere a backslash is an
// ordinary character of a folder name (the storage folder may hold one).
#ifdef _WIN32
constexpr std::string_view kSeparators = "/\\";
#else
constexpr std::string_view kSeparators = "/";
#endif

// Takes the string by value so callers can move it in. For example, "a\\b" becomes "a/b".
// validatePath calls this on every platform, so a backslash in a store path always separates
// pieces.
std::string withSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Splits on '/' and keeps empty pieces. For example, "/a//b/" gives "", "a", "", "b", "". Because
// the loop runs while start equals the size, a trailing slash adds a final empty piece, and an
// empty path gives one empty piece. The views point into path, so path must outlive the result.
std::vector<std::string_view> pieces(std::string_view path) {
  std::vector<std::string_view> result;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    result.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return result;
}

// Only NUL is rewritten, as a backslash and 0, so an error message can show where one stood.
std::string printable(const std::string& path) {
  std::string shown;
  for (char c : path) {
    if (c == '\0') {
      shown += "\\0";
    } else {
      shown += c;
    }
  }
  return "\"" + shown + "\"";
}

// The storage folder with runs of slashes collapsed and no trailing slash.
std::string cleanFolder(std::string folder) {
#ifdef _WIN32
  folder = withSlashes(std::move(folder));
#endif
  std::string clean;
  for (char c : folder) {
    if (c == '/' && !clean.empty() && clean.back() == '/') continue;
    clean += c;
  }
  // The size check keeps a lone "/" as the root. For example, "//home//u/" becomes "/home/u".
  if (clean.size() > 1 && clean.back() == '/') clean.pop_back();
  return clean;
}

// Caps parse messages at 300 bytes plus "..." before they go into loadProblem_ or an error.
std::string shortened(std::string text) {
  constexpr std::size_t kLimit = 300;
  if (text.size() > kLimit) text = text.substr(0, kLimit) + "...";
  return text;
}

}  // namespace

// fullPath is built from this->name, the member, which is declared before fullPath and so already
// holds the moved-in name. The parameter would be empty by then. validatePath can throw before
// anything is read or deleted.
LocalStorage::LocalStorage(std::string name, const std::string& folder, LoadedCallback callbackWhenLoaded,
                           TextReader textReader, Telling telling)
    : name(std::move(name)), fullPath(validatePath(folder + "/" + this->name)), data(Value::map()), telling_(telling) {
  this->callbackWhenLoaded = std::move(callbackWhenLoaded);
  this->textReader = std::move(textReader);
  removeLeftovers();
  try {
    load();
  } catch (...) {
    // No destructor runs for a store whose constructor fails: the exit
    // notification must not keep its address.
    removeSaveOnExitListener();
    throw;
  }
}

// Neither removes leftovers nor loads, so nothing is read and nothing joins the exit notification.
LocalStorage::LocalStorage(Unread, std::string name, const std::string& folder)
    : name(std::move(name)), fullPath(validatePath(folder + "/" + this->name)), data(Value::map()),
      telling_(Telling::ByOwner) {}

// Keeps the exit notification from calling save on a destroyed object.
LocalStorage::~LocalStorage() { removeSaveOnExitListener(); }

void LocalStorage::removeLeftovers() {
  removeLeftoversWith(fullPath, [this] { return FileSystem::removeTemporaries(fullPath); });
}

void LocalStorage::removeLeftovers(const std::string& folder,
                                   const std::function<bool(std::string_view name)>& isStore) {
  // Capturing by reference is enough: removeLeftoversWith runs the lambda before it returns.
  removeLeftoversWith(folder, [&] { return FileSystem::removeTemporaries(folder, isStore); });
}

void LocalStorage::removeLeftoversWith(const std::string& where,
                                       const std::function<std::vector<std::string>()>& remove) {
  std::vector<std::string> removed;
  try {
    removed = remove();
  } catch (const FileError& error) {
    // The leftovers only take room; the stores themselves are still good to
    // open.
    ORVANE_LOG("Cannot remove what interrupted saves of " + where + " left: " + error.what());
    return;
  }
  // One line for each store, whatever order the folder listed them in.
  std::map<std::string, std::string> byStore;
  for (const std::string& path : removed) {
    // When the path holds no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole
    // path is the name.
    std::string_view name = std::string_view(path).substr(path.find_last_of('/') + 1);
    // temporaryTarget gives the store file name a temporary belongs to. The difference in length
    // is the temporary's extra ending, and cutting it off the path gives the store's path, the key
    // that groups each store's temporaries into one log line.
    std::size_t suffix = name.size() - FileSystem::temporaryTarget(name)->size();
    std::string& names = byStore[path.substr(0, path.size() - suffix)];
    names += (names.empty() ? "" : ", ") + path;
  }
  for (const auto& [store, names] : byStore) {
    ORVANE_LOG("Removed what interrupted saves of " + store + " left: " + names);
  }
}

void LocalStorage::onExitCallback(int) {
  try {
    save();
  } catch (const std::exception& error) {
    // Raising here would stop the exit notification, and with it the saves
    // of every store after this one.
    ORVANE_LOG("Cannot save " + fullPath + " at exit: " + error.what());
  }
}

void LocalStorage::removeSaveOnExitListener() {
  if (platform::Application* app = platform::Application::current()) app->onExit.remove(this);
}

// The callback is moved out and the member nulled before the call, because a moved-from
// std::function has an unspecified state. This way a callback that loads again cannot run itself
// twice.
void LocalStorage::callFirstLoadCallback() {
  if (!callbackWhenLoaded) return;
  LoadedCallback callback = std::move(callbackWhenLoaded);
  callbackWhenLoaded = nullptr;
  callback(*this);
}

// Worked example: name "/Stonewick2/saves/w/data" with folder "/" gives
// "//Stonewick2/saves/w/data". The empty pieces drop, joined becomes "Stonewick2/saves/w/data",
// and the result is the storage folder, a slash, then joined.
std::string LocalStorage::validatePath(const std::string& path) {
  if (path.find('\0') != std::string::npos) {
    throw std::invalid_argument("Store path holds a NUL character: " + printable(path));
  }
  std::string clean = withSlashes(path);
  std::string joined;
  for (std::string_view piece : pieces(clean)) {
    if (piece.empty() || piece == ".") continue;
    // A ".." piece is refused wherever it stands, even in "a/../b", which would stay inside the
    // folder.
    if (piece == "..") throw std::invalid_argument("Store path leaves the storage folder: " + printable(path));
    if (!joined.empty()) joined += '/';
    joined += piece;
  }
  if (joined.empty()) throw std::invalid_argument("Store path names no file: " + printable(path));
  std::optional<std::string> folder = FileSystem::storageFolder();
  // Never a path of the working folder instead: files kept wherever the game
  // happened to be started would be written as if saved, and not be there
  // when it is started from elsewhere.
  if (!folder || folder->empty()) {
    throw FileError("No storage folder for " + printable(path) + ": " + FileSystem::storageFolderProblem());
  }
  std::string base = cleanFolder(*folder);
  // Avoids "//" when the storage folder is the root.
  return base == "/" ? base + joined : base + "/" + joined;
}

// saveFailure_ is cleared only after a write that returned, so a failed save stays visible until
// the next one succeeds.
void LocalStorage::save() {
  try {
    write();
  } catch (const std::exception& error) {
    saveFailure_ = error.what();
    throw;
  }
  saveFailure_.clear();
}

namespace {

// The text is replaced before throwing, so the buffer that write reuses does not keep the
// oversized text.
void checkSize(const std::string& path, std::string& text) {
  if (text.size() > LocalStorage::kMaxFileSize) {
    std::size_t size = text.size();
    text = std::string();
    throw FileError("Cannot save " + path + ": " + std::to_string(size) + " bytes is more than " +
                    std::to_string(LocalStorage::kMaxFileSize));
  }
}

// For example, "/home/u/S/w/data" makes "/home/u/S/w".
void makeFolderOf(const std::string& path) {
  std::size_t separator = path.find_last_of(kSeparators);
  LocalStorage::mkdir(separator == std::string::npos ? std::string() : path.substr(0, separator));
}

}  // namespace

void LocalStorage::textToWrite(std::string& text) {
  text.clear();
  if (textWriter) {
    textWriter(text);
  } else {
    Serializer::writeTo(data, text);
  }
  // The size check comes before the folders, so an oversized store creates no folder.
  checkSize(fullPath, text);
  makeFolderOf(fullPath);
}

std::function<void(std::string& text)> LocalStorage::textLater() {
  if (!textSnapshot) return nullptr;
  makeFolderOf(fullPath);
  // The snapshot is taken here, on the calling thread. The closure holds its own copy of the path,
  // so it can run after the store has changed or gone.
  return [write = textSnapshot(), path = fullPath](std::string& text) {
    text.clear();
    write(text);
    checkSize(path, text);
  };
}

void LocalStorage::write() {
  // Reused from save to save: a region's text is hundreds of kilobytes, and
  // fresh pages for it cost more than writing it.
  static thread_local std::string text;
  textToWrite(text);
  // Either way the thread_local buffer is left holding this save's text for the next save to
  // overwrite.
  if (writeInBackground) {
    FileSystem::writeAtomicInBackground(fullPath, text);
  } else {
    FileSystem::writeAtomic(fullPath, text);
  }
}

// There are three outcomes. No text means no file, and exists stays false. UnreadableFile means a
// file with a problem. Text is parsed, and a top value that is not a map is also a problem.
// platform::CannotReadNow is not caught and goes out.
LocalStorage::FileContent LocalStorage::readFile(const std::string& path, const TextReader& textReader) {
  FileContent file;
  std::optional<std::string> text;
  try {
    // No save is larger: whatever is, the game did not write.
    text = FileSystem::readFile(path, kMaxFileSize);
  } catch (const platform::UnreadableFile& unreadable) {
    file.exists = true;
    file.problem = unreadable.reason();
    return file;
  }
  if (!text) return file;
  file.exists = true;
  std::string_view body = *text;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Strips the byte order mark by narrowing the view, without copying the text.
  if (body.substr(0, kByteOrderMark.size()) == kByteOrderMark) body.remove_prefix(kByteOrderMark.size());
  try {
    file.content = textReader ? textReader(body, file.leftOut) : Unserializer::read(body, &file.leftOut);
    if (!file.content.isMap()) file.problem = "it holds no map";
  } catch (const SerializationError& fault) {
    file.problem = fault.what();
  }
  return file;
}

std::optional<Value> LocalStorage::peek(const std::string& name, const std::string& folder) {
  const std::string path = validatePath(folder + "/" + name);
  // No TextReader is passed, so the default Unserializer reads the file.
  FileContent file = readFile(path, nullptr);
  if (!file.exists) return std::nullopt;
  if (file.problem) throw FileError("Cannot use " + path + ": " + shortened(*file.problem));
  return file.content;
}

Value LocalStorage::load(const DataCallback& callback) {
  // Each load resets this state, so the accessors describe only the latest load.
  lastLoad_ = LoadResult::NoFile;
  movedAsidePath_.clear();
  loadProblem_.clear();
  leftOut_ = SerializationLeftOut();
  keptAsItStood_ = false;
  FileContent file = readFile(fullPath, textReader);
  if (file.exists) {
    if (!file.problem) {
      data = file.content;
      lastLoad_ = LoadResult::Loaded;
      leftOut_ = std::move(file.leftOut);
      // Both warnings call keepAsItStood, which copies the file at most once, because
      // keptAsItStood_ was just reset.
      if (leftOut_.count > 0) tellLeftOut();
      if (leftOut_.textAfter) tellTextAfter();
    } else {
      // If moveAside throws, lastLoad_ stays NoFile and the code below does not run, so the store
      // never joins the exit notification.
      moveAside();
      lastLoad_ = LoadResult::MovedAside;
      loadProblem_ = shortened(*file.problem);
      if (telling_ == Telling::ByStore) {
        ORVANE_LOG("Warning! Unreadable store " + fullPath + " (" + loadProblem_ + ") moved to " + movedAsidePath_);
      }
    }
  }
  // Only now, with the file read or out of the way: a store whose file could
  // not be read must never write its empty map over that file at exit.
  platform::Application* app = platform::Application::current();
  // The has check keeps repeated loads from adding the store twice.
  if (app && !app->onExit.has(this)) {
    app->onExit.add(this, [this](int exitCode) { onExitCallback(exitCode); }, 0);
  }
  callFirstLoadCallback();
  if (callback) callback(data);
  return data;
}

void LocalStorage::tellLeftOut() {
  std::string line = "Warning! The value at " + leftOut_.where + " in " + fullPath + " is nested deeper than " +
                     std::to_string(SerializationLimits::kMaxDepth) + " levels";
  // For example, count 3 adds "and so are 2 more of its values".
  if (leftOut_.count > 1) line += ", and so are " + std::to_string(leftOut_.count - 1) + " more of its values";
  ORVANE_LOG(line + "; read as missing.");
  keepAsItStood();
}

void LocalStorage::tellTextAfter() {
  ORVANE_LOG("Warning! " + fullPath + " holds text after its value, from position " +
             std::to_string(*leftOut_.textAfter) + "; it is left out.");
  keepAsItStood();
}

void LocalStorage::keepAsItStood() {
  if (keptAsItStood_) return;
  keptAsItStood_ = true;
  try {
    // An empty result means there was no file to copy, so nothing is logged.
    const std::string kept = keepCopy("edited");
    if (!kept.empty()) ORVANE_LOG("Warning! The file as it stood is kept as " + kept);
  } catch (const std::exception& error) {
    ORVANE_LOG(std::string("Error: the file as it stood could not be kept: ") + error.what());
  }
}

LocalStorage& LocalStorage::destroy() {
  // Leaving the exit notification first stops the file from being written again at exit.
  removeSaveOnExitListener();
  if (FileSystem::exists(fullPath)) FileSystem::remove(fullPath);
  return *this;
}

std::string LocalStorage::moveAside() {
  std::string moved = moveAsideAt(fullPath);
  // A load that finds no file leaves movedAsidePath_ empty, since load cleared it.
  if (!moved.empty()) movedAsidePath_ = moved;
  return moved;
}

std::string LocalStorage::keepCopy(std::string_view label) {
  return FileSystem::exists(fullPath) ? FileSystem::copyAside(fullPath, label) : std::string();
}

std::string LocalStorage::moveAside(const std::string& name, const std::string& folder) {
  return moveAsideAt(validatePath(folder + "/" + name));
}

std::string LocalStorage::moveAsideAt(const std::string& path) {
  return FileSystem::exists(path) ? FileSystem::moveAside(path) : std::string();
}

// Builds the path one piece at a time and creates each missing folder. For example, "/a/b" checks
// "/a", then "/a/b". A leading slash starts at the root, and empty and "." pieces are skipped.
void LocalStorage::mkdir(const std::string& path) {
  if (FileSystem::exists(path)) return;
#ifdef _WIN32
  std::string clean = withSlashes(path);
#else
  const std::string& clean = path;
#endif
  std::string built = !clean.empty() && clean[0] == '/' ? "/" : "";
  std::vector<std::string_view> parts = pieces(clean);
#ifdef _WIN32
  // A drive ("C:") starts at that drive's root, whatever the working folder.
  if (!parts.empty() && parts[0].find(':') != std::string_view::npos) {
    built = std::string(parts[0]) + "/";
    parts.erase(parts.begin());
  }
#endif
  for (std::string_view piece : parts) {
    if (piece.empty() || piece == ".") continue;
    // Skips the slash right after a root such as "/" or "C:/".
    if (!built.empty() && built.back() != '/') built += '/';
    built += piece;
    if (!FileSystem::exists(built)) FileSystem::createDirectory(built);
  }
}

}  // namespace orvane
