#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvane/Value.h"
#include "orvane/platform/WindowAttributes.h"

namespace orvane::platform {
class Application;
}  // namespace orvane::platform

// The program's start-up: builds the game root, registers the embedded
// assets, sets the application metadata and the window attributes, locks the
// storage folder, opens the window and runs the event loop until the program
// ends.
//
// One copy of the game runs on a storage folder at a time: two would each
// write the settings (the last to close wins, dropping the other's worlds from
// the list) and could write the same world's regions. The running copy holds
// a lock on "running.lock" there for its whole run, taken before anything in
// the folder is read or written and let go only once the game object is gone
// and its last write has landed, however the run ends; the system drops it
// when the process ends, however it ends. A second copy says so in one line
// on standard error and in a message box, touches no file and ends with
// kAlreadyRunning.
class ApplicationMain {
 public:
  ApplicationMain() = delete;

  // The exit code of a copy started while another runs on its storage
  // folder (an error that nothing catches ends the program with -1).
  static constexpr int kAlreadyRunning = 3;

  // The process entry's call; returns the exit code.
  static int main(const std::vector<std::string>& arguments);
  // config: an anonymous record (string-keyed map) or null. Does not return
  // until the program ends; returns the event loop's result.
  static int create(const orvane::Value& config, const std::vector<std::string>& arguments = {});
  // create's run without its window: the application that makeApp builds
  // (its metadata names the storage folder) runs under the lock on that
  // folder as long as run runs. Returns kAlreadyRunning when another copy
  // holds the lock, else what run returns; what run throws goes out, with
  // the lock let go only after the application object and every queued write.
  static int runLocked(const std::function<std::unique_ptr<orvane::platform::Application>()>& makeApp,
                       const std::function<int(orvane::platform::Application& app)>& run);

  // The window attribute record with its "context" record, as the start-up
  // hands it to the window.
  static orvane::Value windowAttributes();
  // Copies each field of config into the attribute record when it has a
  // field of that name, else into its context record when that has one;
  // other fields are dropped.
  static void applyConfig(orvane::Value& attributes, const orvane::Value& config);
  // What the platform's window is made from: the record, then the
  // "--window-<attribute>=<value>" arguments of the command line.
  static orvane::platform::WindowAttributes toPlatform(const orvane::Value& attributes,
                                                       const std::vector<std::string>& arguments);
};
