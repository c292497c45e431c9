/*
 * Keeps the process-wide clipboard in a function-local static. current() fills it lazily with an
 * SdlClipboard, and install() swaps it, so after installing null the next current() creates a new
 * system clipboard.
 */
#include "orvane/platform/Clipboard.h"

#include "orvane/platform/SdlClipboard.h"

namespace orvane::platform {
namespace {

std::shared_ptr<Clipboard>& installed() {
  static std::shared_ptr<Clipboard> clipboard;
  return clipboard;
}

}  // namespace

std::shared_ptr<Clipboard> Clipboard::current() {
  auto& clipboard = installed();
  if (!clipboard) clipboard = std::make_shared<SdlClipboard>();
  return clipboard;
}

std::shared_ptr<Clipboard> Clipboard::install(std::shared_ptr<Clipboard> clipboard) {
  std::shared_ptr<Clipboard> previous = std::move(installed());
  installed() = std::move(clipboard);
  return previous;
}

}  // namespace orvane::platform
