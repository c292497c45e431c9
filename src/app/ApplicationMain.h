#pragma once

#include <string>
#include <vector>

#include "orvane/Value.h"
#include "orvane/platform/WindowAttributes.h"

// The program's start-up: builds the game root, registers the embedded
// assets, sets the application metadata and the window attributes, opens the
// window and runs the event loop until the program ends.
class ApplicationMain {
 public:
  ApplicationMain() = delete;

  // The process entry's call; returns the exit code.
  static int main(const std::vector<std::string>& arguments);
  // config: an anonymous record (string-keyed map) or null. Does not return
  // until the program ends; returns the event loop's result.
  static int create(const orvane::Value& config, const std::vector<std::string>& arguments = {});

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
