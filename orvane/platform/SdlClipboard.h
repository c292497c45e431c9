#pragma once

#include "orvane/platform/Clipboard.h"

namespace orvane::platform {

// The system clipboard, through SDL. Without SDL's video subsystem running
// there is no clipboard: it reads empty and cannot be set.
class SdlClipboard : public Clipboard {
 public:
  std::string getText() override;
  bool setText(const std::string& text) override;
};

}  // namespace orvane::platform
