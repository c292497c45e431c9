// Screenshots: the engine scene as a PNG, saved where the player chooses.
#include <cstdio>
#include <ctime>

#include "app/Main.h"
#include "orvane/File.h"
#include "orvane/Image.h"
#include "orvane/Log.h"
#include "orvane/Scene.h"
#include "orvane/platform/Png.h"

// The year is cut to two digits and month, day, minute and second are zero-padded, but the hour is
// not: 9:05:07 gives "90507" and 19:05:07 gives "190507".
std::string Main::screenshotName(const std::tm& localTime) {
  char text[64];
  std::snprintf(text, sizeof text, "Stonewick-2_%02d%02d%02d-%d%02d%02d.png", (localTime.tm_year + 1900) % 100,
                localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour, localTime.tm_min, localTime.tm_sec);
  return text;
}

void Main::renderScreenshot() {
  std::shared_ptr<orvane::Image> current = scene->get_image();
  if (!current) return;
  screenshot = current->clone(true, screenshot);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::string name = screenshotName(local);
  // The pixels are read back from the texture before encoding; when none come back, nothing is
  // saved.
  screenshot->updateImageFromTexture();
  if (!screenshot->data) {
    ORVANE_LOG("Screenshot has no pixels");
    return;
  }
  std::vector<std::uint8_t> png = orvane::platform::Png::encode(*screenshot->data);
  orvane::File::saveBytes(png, name);
}
