#pragma once

#include <memory>

#include "orvane/platform/Dialog.h"
#include "orvane/platform/DialogRunner.h"

namespace orvane::platform {

// The dialogs of whichever dialog program is installed: zenity, else kdialog,
// else yad. Exit 0 means the path is on the program's standard output, 1 means
// cancelled; with none of them installed the dialog is "unavailable", which
// callers treat as a cancel.
class SubprocessDialog : public Dialog {
 public:
  explicit SubprocessDialog(std::shared_ptr<DialogRunner> runner);
  DialogResult show(const DialogRequest& request) override;

 private:
  std::shared_ptr<DialogRunner> runner_;
};

}  // namespace orvane::platform
