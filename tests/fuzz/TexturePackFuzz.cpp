// A texture pack is a PNG the player picks from anywhere. The bytes go through
// the reading and size checks of a chosen pack: they must give a pack of the
// right size or a fault, never a crash or pixel memory the header did not
// promise; a pack that reads must write and read back to the same pixels.

#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "app/TexturePackFile.h"
#include "orvane/platform/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TexturePackFile::Result file = TexturePackFile::read(std::span<const std::uint8_t>(data, size));
  if (file.fault != TexturePackFile::Fault::None) {
    if (file.pixels) fuzz::fault("a refused pack kept its pixels");
    return 0;
  }
  const auto& pixels = *file.pixels;
  constexpr auto kWidth = static_cast<std::uint32_t>(TexturePackFile::kWidth);
  constexpr auto kHeight = static_cast<std::uint32_t>(TexturePackFile::kHeight);
  if (pixels.width() != kWidth || pixels.height() != kHeight ||
      pixels.rgba().size() != std::size_t{kWidth} * kHeight * 4) {
    fuzz::fault("a pack of the wrong size was let through");
  }
  TexturePackFile::Result again = TexturePackFile::read(orvane::platform::Png::encode(pixels));
  if (again.fault != TexturePackFile::Fault::None || again.pixels->rgba() != pixels.rgba()) {
    fuzz::fault("a pack that was read does not write and read back");
  }
  return 0;
}
