#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "orvane/Value.h"

namespace orvane {

// Asks the user for a file to open or a place to save, and moves whole files
// as bytes. By default the dialog runs on a worker thread and the file is read
// or written, and every callback runs, on the main thread when the frame loop
// delivers the dialog's result; with `async` false everything happens on the
// calling thread, which waits for the dialog.
//
// A cancelled dialog, or no dialog program on the system (logged), calls the
// error callback. Reading or writing happens only for a chosen path, and
// open reads only a plain file of at most kMaxOpenedSize bytes: anything
// else there (a folder, a named pipe, a link to a device) fails as a file
// that cannot be read does, without waiting on it.
class File {
 public:
  using OpenCompletion = std::function<void(const Bytes& bytes, const std::string& path)>;
  using SaveCompletion = std::function<void()>;
  using ErrorCallback = std::function<void()>;

  File() = delete;

  // The largest file open reads: it is held whole in memory. The game opens
  // one kind, a texture pack, a 512x256 picture that is half a megabyte
  // even stored without compression; the rest is room for what a picture
  // editor puts beside the pixels.
  static constexpr std::size_t kMaxOpenedSize = std::size_t{64} << 20;

  // The filter is the extensions joined with ","; an empty list means none.
  static void openBytes(const std::vector<std::string>& extensions, OpenCompletion completion,
                        ErrorCallback error = nullptr, bool async = true);
  // The filter comes from the default name: the text after its last "." (the
  // whole name when it has none). The asynchronous dialog keeps the dialog
  // program's own title; the blocking one is titled "Save File".
  //
  // A file that cannot be written calls the error callback (and is logged)
  // when the dialog ran asynchronously; on the calling thread the FileError
  // goes out to the caller.
  static void saveBytes(const Bytes& bytes, const std::optional<std::string>& defaultName,
                        SaveCompletion completion = nullptr, ErrorCallback error = nullptr, bool async = true);
  // The open dialog, titled "Open File". Asynchronously, a file that cannot be
  // read, or an error out of the completion, calls the error callback; on the
  // calling thread both go out to the caller.
  static void _openBytes(const std::optional<std::string>& filter, OpenCompletion completion,
                         ErrorCallback error = nullptr, bool async = true);
};

}  // namespace orvane
