/*
 * Wraps libpng's simplified API: decode reads the header, checks the size before allocating, then
 * reads straight RGBA8 into a PixelBuffer; encode writes a straight copy in two passes, one to
 * size the output and one to fill it.
 */
#include "orvane/platform/Png.h"

#include <png.h>

#include <cstring>
#include <string>

namespace orvane::platform {
namespace {

// Frees libpng's read state on every path out.
struct ImageReader {
  png_image image;
  ImageReader() {
    // The simplified API needs a zeroed struct carrying the version before any call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
  }
  ~ImageReader() { png_image_free(&image); }
  ImageReader(const ImageReader&) = delete;
  ImageReader& operator=(const ImageReader&) = delete;

  bool begin(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
      // libpng is not called on empty input, so the message is set here for callers that report
      // it.
      std::strcpy(image.message, "no data");
      return false;
    }
    return png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) != 0;
  }
};

}  // namespace

std::optional<Png::Size> Png::readSize(std::span<const std::uint8_t> bytes) {
  ImageReader reader;
  if (!reader.begin(bytes)) return std::nullopt;
  return Size{reader.image.width, reader.image.height};
}

std::shared_ptr<PixelBuffer> Png::decode(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels) {
  ImageReader reader;
  if (!reader.begin(bytes)) throw PngError(std::string("cannot read PNG: ") + reader.image.message);
  std::uint64_t pixels = std::uint64_t{reader.image.width} * reader.image.height;
  // The product is taken in 64 bits and checked before any pixel memory is allocated; a zero side
  // is refused too.
  if (reader.image.width == 0 || reader.image.height == 0 || pixels > maxPixels) {
    throw PngError("PNG too large: " + std::to_string(reader.image.width) + " by " +
                   std::to_string(reader.image.height));
  }
  // Set before PNG_IMAGE_SIZE so the buffer is sized at four bytes a pixel.
  reader.image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(reader.image));
  if (png_image_finish_read(&reader.image, nullptr, rgba.data(), 0, nullptr) == 0) {
    throw PngError(std::string("cannot decode PNG: ") + reader.image.message);
  }
  return std::make_shared<PixelBuffer>(reader.image.width, reader.image.height, std::move(rgba), false);
}

std::vector<std::uint8_t> Png::encode(const PixelBuffer& pixels, bool bottomUp) {
  if (pixels.width() == 0 || pixels.height() == 0) throw PngError("cannot write an empty PNG");
  const PixelBuffer* source = &pixels;
  std::optional<PixelBuffer> straight;
  if (pixels.premultiplied()) {
    // The copy is converted, so the caller's buffer keeps its form.
    straight.emplace(pixels);
    straight->setPremultiplied(false);
    source = &*straight;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = pixels.width();
  image.height = pixels.height();
  image.format = PNG_FORMAT_RGBA;
  png_int_32 stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
  // A negative stride has libpng take the rows from the buffer's last one up, so GL's bottom-first
  // rows come out top first.
  if (bottomUp) stride = -stride;
  png_alloc_size_t size = 0;
  // The first call, with no buffer, only reports the size needed.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, source->rgba().data(), stride, nullptr)) {
    throw PngError(std::string("cannot write PNG: ") + image.message);
  }
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, source->rgba().data(), stride, nullptr)) {
    throw PngError(std::string("cannot write PNG: ") + image.message);
  }
  out.resize(size);
  return out;
}

}  // namespace orvane::platform
