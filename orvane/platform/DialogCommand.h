#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/platform/Dialog.h"

namespace orvane::platform {

// The command lines of the dialog programs we know. Each value (title,
// filter, file name) becomes part of exactly one argument, so no value can
// add, remove or split arguments, whatever characters it holds.
class DialogCommand {
 public:
  enum class Tool : std::uint8_t { Zenity, Kdialog, Yad };
  // The order in which the programs are tried.
  static constexpr std::array<Tool, 3> kTools{Tool::Zenity, Tool::Kdialog, Tool::Yad};

  static std::string_view programName(Tool tool);
  static std::vector<std::string> build(Tool tool, const DialogRequest& request);
  // "png,jpg" gives "*.png *.jpg"; empty pieces are skipped, so an empty
  // filter gives an empty text (no filter).
  static std::string patterns(std::string_view filter);
  // Whether the exit code means the user closed the dialog without choosing.
  static bool isCancel(Tool tool, int exitCode);
};

}  // namespace orvane::platform
