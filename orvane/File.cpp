#include "orvane/File.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "orvane/Log.h"
#include "orvane/platform/Dialog.h"
#include "orvane/platform/DialogWorker.h"
#include "orvane/platform/FileSystem.h"

namespace orvane {
namespace {

using platform::Dialog;
using platform::DialogRequest;
using platform::DialogResult;
using platform::DialogWorker;
using platform::FileError;
using platform::FileSystem;

// A dialog that ended without a path: the user's cancel is silent, a dialog
// that could not be shown is logged; both call the error callback.
void noPath(const DialogResult& result, const File::ErrorCallback& error) {
  switch (result.status) {
    case DialogResult::Status::Unavailable:
      ORVANE_LOG("Warning! No file dialog could be shown: " + result.message);
      break;
    case DialogResult::Status::Failed:
      ORVANE_LOG("Warning! The file dialog failed: " + result.message);
      break;
    case DialogResult::Status::Chosen:
    case DialogResult::Status::Cancelled:
      break;
  }
  if (error) error();
}

void writeBytes(const std::string& path, const Bytes& bytes) {
  FileSystem::writeAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// A named pipe would wait for a writer and a device may have no end: only a
// plain file is opened at all.
Bytes readChosen(const std::string& path) {
  std::optional<std::string> text = FileSystem::readFile(path, File::kMaxOpenedSize);
  if (!text) throw FileError("Cannot read " + path + ": there is no such file");
  return Bytes(text->begin(), text->end());
}

}  // namespace

void File::openBytes(const std::vector<std::string>& extensions, OpenCompletion completion, ErrorCallback error,
                     bool async) {
  std::string filter;
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    if (i > 0) filter += ',';
    filter += extensions[i];
  }
  std::optional<std::string> maybeFilter;
  if (!filter.empty()) maybeFilter = std::move(filter);
  _openBytes(
      maybeFilter,
      [completion = std::move(completion)](const Bytes& bytes, const std::string& path) {
        if (completion) completion(bytes, path);
      },
      std::move(error), async);
}

void File::_openBytes(const std::optional<std::string>& filter, OpenCompletion completion, ErrorCallback error,
                      bool async) {
  DialogRequest request;
  request.mode = DialogRequest::Mode::Open;
  request.title = "Open File";
  request.filter = filter.value_or("");
  std::shared_ptr<Dialog> dialog = Dialog::current();

  if (!async) {
    DialogResult result = dialog->show(request);
    if (!result.chosen()) {
      noPath(result, error);
      return;
    }
    Bytes bytes = readChosen(result.path);
    if (completion) completion(bytes, result.path);
    return;
  }

  DialogWorker::start([dialog, request, completion = std::move(completion),
                       error = std::move(error)]() mutable -> DialogWorker::Delivery {
    DialogResult result = dialog->show(request);
    // The callbacks move into the delivery so that they are released on the
    // main thread, never on the worker.
    return [result = std::move(result), completion = std::move(completion), error = std::move(error)] {
      if (!result.chosen()) {
        noPath(result, error);
        return;
      }
      try {
        Bytes bytes = readChosen(result.path);
        if (completion) completion(bytes, result.path);
      } catch (const std::exception&) {
        if (error) error();
      }
    };
  });
}

void File::saveBytes(const Bytes& bytes, const std::optional<std::string>& defaultName, SaveCompletion completion,
                     ErrorCallback error, bool async) {
  DialogRequest request;
  request.mode = DialogRequest::Mode::Save;
  if (defaultName) {
    std::size_t dot = defaultName->rfind('.');
    request.filter = dot == std::string::npos ? *defaultName : defaultName->substr(dot + 1);
    request.defaultPath = *defaultName;
  }
  std::shared_ptr<Dialog> dialog = Dialog::current();

  if (!async) {
    request.title = "Save File";
    DialogResult result = dialog->show(request);
    if (!result.chosen()) {
      noPath(result, error);
      return;
    }
    writeBytes(result.path, bytes);
    if (completion) completion();
    return;
  }

  DialogWorker::start([dialog, request, data = bytes, completion = std::move(completion),
                       error = std::move(error)]() mutable -> DialogWorker::Delivery {
    DialogResult result = dialog->show(request);
    return [result = std::move(result), data = std::move(data), completion = std::move(completion),
            error = std::move(error)] {
      if (!result.chosen()) {
        noPath(result, error);
        return;
      }
      // Nobody up the main thread's stack asked for this save, so a failed
      // write is reported to the caller's error callback instead of ending
      // the game; the completion runs only after a good write.
      try {
        writeBytes(result.path, data);
      } catch (const std::exception& e) {
        ORVANE_LOG(std::string("Warning! Cannot save the file: ") + e.what());
        if (error) error();
        return;
      }
      if (completion) completion();
    };
  });
}

}  // namespace orvane
