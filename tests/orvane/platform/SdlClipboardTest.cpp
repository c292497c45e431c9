/*
 * Checks SdlClipboard. Before SDL video is started it reads empty and refuses to write. Under the
 * dummy video driver, a UTF-8 string set on it reads back byte for byte.
 */
#include "orvane/platform/SdlClipboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using orvane::platform::SdlClipboard;

TEST(SdlClipboard, NeedsVideoAndThenKeepsUtf8Text) {
  SdlClipboard clipboard;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    EXPECT_EQ(clipboard.getText(), "");
    EXPECT_FALSE(clipboard.setText("lost"));
  }

  // The dummy video driver keeps the clipboard inside SDL: no display needed.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  // The video subsystem starts only after the hint is set, so it picks the dummy driver.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  EXPECT_TRUE(clipboard.setText("Welt \xC3\xA9t\xC3\xA9 \xE2\x9B\x8F"));
  EXPECT_EQ(clipboard.getText(), "Welt \xC3\xA9t\xC3\xA9 \xE2\x9B\x8F");
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

}  // namespace
