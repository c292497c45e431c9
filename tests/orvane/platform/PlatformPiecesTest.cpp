// The small platform pieces the runner is made of: frame pacing, window
// attributes from the command line, the cancellable mouse-up notification,
// and the refusal to run on a video driver that shows nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "orvane/platform/FramePacer.h"
#include "orvane/platform/MouseUpNotification.h"
#include "orvane/platform/NoDisplayError.h"
#include "orvane/platform/WindowAttributes.h"

using namespace orvane::platform;

// Rate is frames per second and times are seconds. At 50 the grid step is 0.02 s, anchored at the
// first paced call at 10.0.
TEST(FramePacerTest, FramesAreSpacedOnAFixedGridThatResetsWhenFarBehind) {
  FramePacer pacer;
  EXPECT_EQ(pacer.delayBefore(10.0, 0), 0);  // no pacing
  EXPECT_DOUBLE_EQ(pacer.delayBefore(10.0, 50), 0);
  EXPECT_NEAR(pacer.delayBefore(10.005, 50), 0.015, 1e-9);  // the next frame at 10.02
  // The slot at 10.02 was already taken by the previous frame, so the next slot is 10.04 and
  // 10.030 waits 0.010. The grid is not restarted at 10.030.
  EXPECT_NEAR(pacer.delayBefore(10.030, 50), 0.010, 1e-9);  // a late frame does not shift the grid
  EXPECT_NEAR(pacer.delayBefore(10.041, 50), 0.019, 1e-9);
  // From 10.06 to 11.0 many slots were missed. Instead of catching up, the grid is re-anchored at
  // 11.0, as the next call's 0.019 to 11.02 shows.
  EXPECT_EQ(pacer.delayBefore(11.0, 50), 0);  // far behind: start afresh
  EXPECT_NEAR(pacer.delayBefore(11.001, 50), 0.019, 1e-9);
  // Switching to 100 (step 0.01) does not move a slot already due, so 11.04 stays. Only the slot
  // after it, 11.05, uses the new step.
  EXPECT_NEAR(pacer.delayBefore(11.030, 100), 0.010, 1e-9);  // the frame due at 11.04 keeps its place
  EXPECT_NEAR(pacer.delayBefore(11.041, 100), 0.009, 1e-9);  // then frames come at the new rate
}

TEST(WindowAttributesTest, WindowArgumentsSetAttributesAndTheRestIsLeft) {
  WindowAttributes attributes;
  // Arguments with the --window- prefix and a value are consumed, including unknown or invalid
  // ones. The others, and a prefixed name without '=', come back in their order.
  auto rest = attributes.applyCommandLine({"--window-fullscreen=true", "--window-width=1280", "--window-vsync=0",
                                           "--window-frameRate=75.5", "--window-title=Big one", "--world=demo",
                                           "--window-height=-4", "--window-maximized=perhaps", "--window-colour=red",
                                           "--window-depth"});
  EXPECT_TRUE(attributes.fullscreen);
  EXPECT_EQ(attributes.width, 1280);
  EXPECT_FALSE(attributes.vsync);
  EXPECT_EQ(attributes.frameRate, 75.5);
  EXPECT_EQ(attributes.title, "Big one");
  // The -4 is rejected, so height keeps the 360 it had before the call. Likewise vsync=0 reads as
  // false, while "perhaps" is not a boolean.
  EXPECT_EQ(attributes.height, 360);      // out of range: ignored
  EXPECT_FALSE(attributes.maximized);     // not a boolean: ignored
  // --window-colour=red is dropped silently. --window-depth, which lacks '=', is passed through
  // along with the non-window argument.
  EXPECT_EQ(rest, (std::vector<std::string>{"--world=demo", "--window-depth"}));
}

TEST(MouseUpNotificationTest, ListenersRunInOrderUntilOneCancels) {
  MouseUpNotification notification;
  std::string journal;
  int a = 0, b = 0, c = 0;
  bool cancelAtB = false;
  // Listeners are keyed by the owner pointer and run in the order they were added. Here a records
  // x and c records the button.
  notification.add(&a, [&](double x, double, std::int32_t) { journal += "a" + std::to_string(int(x)); });
  notification.add(&b, [&](double, double, std::int32_t) {
    journal += "b";
    if (cancelAtB) notification.cancel();
  });
  notification.add(&c, [&](double, double, std::int32_t button) { journal += "c" + std::to_string(button); });
  // A second add for an owner already registered (&a) is dropped, so "again" never appears.
  notification.add(&a, [&](double, double, std::int32_t) { journal += "again"; });  // ignored

  // dispatch returns whether a listener cancelled. With none cancelling, all three run.
  EXPECT_FALSE(notification.dispatch(4, 0, 2));
  EXPECT_EQ(journal, "a4bc2");
  journal.clear();
  cancelAtB = true;
  // b cancels from inside its own call, so c is skipped and dispatch reports true.
  EXPECT_TRUE(notification.dispatch(4, 0, 2));
  EXPECT_EQ(journal, "a4b");

  // A cancel outside dispatch leaves no flag behind, so the dispatch below runs every remaining
  // listener and returns false.
  notification.cancel();  // outside a dispatch: nothing
  journal.clear();
  cancelAtB = false;
  // Removal is by owner pointer, and a and c keep their order.
  notification.remove(&b);
  EXPECT_FALSE(notification.dispatch(1, 0, 0));
  EXPECT_EQ(journal, "a1c0");
}

TEST(NoDisplayErrorTest, AnUnseenDriverNobodyAskedForIsRefusedNamingTheDisplay) {
  struct Case {
    const char* driver;
    const char* requested;
    const char* display;
    const char* wayland;
    std::optional<std::string> message;
  };
  // Each case gives the driver in use, the driver asked for, then the DISPLAY and WAYLAND_DISPLAY
  // values; nullopt means the driver is accepted. An empty string counts as unset. Offscreen and
  // dummy are accepted when asked for by name and refused otherwise.
  const Case cases[] = {
      {"x11", nullptr, ":0", nullptr, std::nullopt},
      {"wayland", nullptr, nullptr, "wayland-0", std::nullopt},
      {"KMSDRM", nullptr, nullptr, nullptr, std::nullopt},
      // Tests and tools ask for these by name.
      {"offscreen", "offscreen", nullptr, nullptr, std::nullopt},
      {"dummy", "dummy", ":4321", nullptr, std::nullopt},
      {"offscreen", nullptr, ":4321", nullptr, "Cannot open the window: no display could be opened at DISPLAY=:4321"},
      {"offscreen", "", ":4321", "", "Cannot open the window: no display could be opened at DISPLAY=:4321"},
      {"offscreen", nullptr, nullptr, "wayland-9",
       "Cannot open the window: no display could be opened at WAYLAND_DISPLAY=wayland-9"},
      {"offscreen", nullptr, ":4321", "wayland-9",
       "Cannot open the window: no display could be opened at DISPLAY=:4321 or WAYLAND_DISPLAY=wayland-9"},
      {"offscreen", nullptr, nullptr, nullptr,
       "Cannot open the window: no display is set (neither DISPLAY nor WAYLAND_DISPLAY)"},
      {"dummy", nullptr, "", nullptr, "Cannot open the window: no display is set (neither DISPLAY nor WAYLAND_DISPLAY)"},
      {"evdev", nullptr, ":1", nullptr, "Cannot open the window: no display could be opened at DISPLAY=:1"},
  };
  for (const Case& c : cases) {
    std::optional<NoDisplayError> error = NoDisplayError::check(c.driver, c.requested, c.display, c.wayland);
    std::optional<std::string> message;
    // Only a refusal has a message, so comparing optionals checks both whether check refused and
    // its exact wording. That wording names each display variable that was set.
    if (error) message = error->what();
    EXPECT_EQ(message, c.message) << c.driver << " asked for " << (c.requested ? c.requested : "(none)");
  }
}
