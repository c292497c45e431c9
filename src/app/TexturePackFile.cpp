/*
 * Checks a texture-pack PNG in two stages. The header size is checked before any decoding, then
 * the decoded buffer is checked again. The fault reported is either Unreadable or WrongSize.
 */
#include "app/TexturePackFile.h"

#include "orvane/platform/Png.h"

using orvane::platform::Png;

TexturePackFile::Result TexturePackFile::read(std::span<const std::uint8_t> bytes) {
  auto size = Png::readSize(bytes);
  if (!size) return {Fault::Unreadable, nullptr};
  auto packSized = [](std::uint32_t width, std::uint32_t height) {
    return width == static_cast<std::uint32_t>(kWidth) && height == static_cast<std::uint32_t>(kHeight);
  };
  if (!packSized(size->width, size->height)) return {Fault::WrongSize, nullptr};
  std::shared_ptr<orvane::platform::PixelBuffer> pixels;
  try {
    // The pixel cap is 512 × 256 = 131072, so decoding cannot allocate more than one pack's worth.
    pixels = Png::decode(bytes, static_cast<std::uint64_t>(kWidth) * kHeight);
  } catch (const orvane::platform::PngError&) {
    return {Fault::Unreadable, nullptr};
  }
  // The decoded dimensions are checked again, in case they differ from what the header reported.
  if (!packSized(pixels->width(), pixels->height())) return {Fault::WrongSize, nullptr};
  return {Fault::None, std::move(pixels)};
}
