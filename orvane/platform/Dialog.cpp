/*
 * Keeps the process-wide Dialog in a function-local static. current() builds a SubprocessDialog
 * over a DialogSpawner on first use or after null was installed, and install() swaps in another
 * and returns the old one.
 */
#include "orvane/platform/Dialog.h"

#include "orvane/platform/DialogSpawner.h"
#include "orvane/platform/SubprocessDialog.h"

namespace orvane::platform {
namespace {

std::shared_ptr<Dialog>& installed() {
  static std::shared_ptr<Dialog> dialog;
  return dialog;
}

}  // namespace

std::shared_ptr<Dialog> Dialog::current() {
  auto& dialog = installed();
  if (!dialog) dialog = std::make_shared<SubprocessDialog>(std::make_shared<DialogSpawner>());
  return dialog;
}

std::shared_ptr<Dialog> Dialog::install(std::shared_ptr<Dialog> dialog) {
  std::shared_ptr<Dialog> previous = std::move(installed());
  installed() = std::move(dialog);
  return previous;
}

}  // namespace orvane::platform
