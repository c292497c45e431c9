/*
 * Shows a file dialog by running external dialog programs, in the order of DialogCommand::kTools,
 * through an injected runner. A missing program moves the search on to the next. The first program
 * that runs decides the result from its exit code and output.
 */
#include "orvane/platform/SubprocessDialog.h"

#include "orvane/platform/DialogCommand.h"

namespace orvane::platform {
namespace {

DialogResult result(DialogResult::Status status, std::string message = {}) {
  DialogResult r;
  r.status = status;
  r.message = std::move(message);
  return r;
}

}  // namespace

SubprocessDialog::SubprocessDialog(std::shared_ptr<DialogRunner> runner) : runner_(std::move(runner)) {}

DialogResult SubprocessDialog::show(const DialogRequest& request) {
  for (DialogCommand::Tool tool : DialogCommand::kTools) {
    std::string program(DialogCommand::programName(tool));
    DialogRun run = runner_->run(DialogCommand::build(tool, request));
    switch (run.status) {
      case DialogRun::Status::NotFound:
        continue;
      case DialogRun::Status::Failed:
        // A program that was found but could not be run ends the search instead of trying the next
        // tool.
        return result(DialogResult::Status::Failed, run.message);
      case DialogRun::Status::Exited:
        break;
    }
    // Checked before the nonzero test, so a tool's cancel code is not reported as a failure.
    if (DialogCommand::isCancel(tool, run.exitCode)) return result(DialogResult::Status::Cancelled);
    if (run.exitCode != 0) {
      return result(DialogResult::Status::Failed, program + " exited with status " + std::to_string(run.exitCode));
    }
    // The path is the output's one line; only the line break is ours to drop
    // (a file name may end in spaces).
    std::string path = std::move(run.output);
    if (!path.empty() && path.back() == '\n') path.pop_back();
    // Exit 0 with nothing but a line break counts as a cancel.
    if (path.empty()) return result(DialogResult::Status::Cancelled);
    DialogResult chosen = result(DialogResult::Status::Chosen);
    chosen.path = std::move(path);
    return chosen;
  }
  // Reached only when every tool reported NotFound.
  return result(DialogResult::Status::Unavailable, "no file dialog program found (install zenity, kdialog or yad)");
}

}  // namespace orvane::platform
