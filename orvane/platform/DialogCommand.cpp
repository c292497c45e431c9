#include "orvane/platform/DialogCommand.h"

namespace orvane::platform {

std::string_view DialogCommand::programName(Tool tool) {
  switch (tool) {
    case Tool::Zenity: return "zenity";
    case Tool::Kdialog: return "kdialog";
    case Tool::Yad: return "yad";
  }
  return "";
}

std::string DialogCommand::patterns(std::string_view filter) {
  std::string text;
  std::size_t start = 0;
  while (start <= filter.size()) {
    std::size_t comma = filter.find(',', start);
    if (comma == std::string_view::npos) comma = filter.size();
    std::string_view extension = filter.substr(start, comma - start);
    if (!extension.empty()) {
      if (!text.empty()) text += ' ';
      text += "*.";
      text += extension;
    }
    start = comma + 1;
  }
  return text;
}

std::vector<std::string> DialogCommand::build(Tool tool, const DialogRequest& request) {
  const bool save = request.mode == DialogRequest::Mode::Save;
  const std::string filter = patterns(request.filter);
  std::vector<std::string> argv{std::string(programName(tool))};

  if (tool == Tool::Kdialog) {
    // Qt's parser reads "--name=value" as one option and everything after
    // "--" as positional, so a file name that starts with "-" stays a name.
    if (request.title) argv.push_back("--title=" + *request.title);
    argv.push_back(save ? "--getsavefilename" : "--getopenfilename");
    argv.push_back("--");
    argv.push_back(request.defaultPath.value_or("."));
    if (!filter.empty()) argv.push_back(filter);
    return argv;
  }

  // zenity and yad share their file options (GLib's parser: "--name=value").
  argv.push_back(tool == Tool::Zenity ? "--file-selection" : "--file");
  if (save) argv.push_back("--save");
  if (request.title) argv.push_back("--title=" + *request.title);
  if (!filter.empty()) argv.push_back("--file-filter=" + filter);
  if (request.defaultPath) argv.push_back("--filename=" + *request.defaultPath);
  return argv;
}

bool DialogCommand::isCancel(Tool tool, int exitCode) {
  // yad answers 252 when the dialog is closed with Escape or the window's
  // close button.
  return exitCode == 1 || (tool == Tool::Yad && exitCode == 252);
}

}  // namespace orvane::platform
