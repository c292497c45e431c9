#pragma once

// Pictures compared with golden images committed under tests/fixtures/.
// STONEWICK_UPDATE_GOLDEN=1 writes the golden image anew instead (the test
// is then reported as skipped, so that nobody mistakes it for a pass).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "orvane/platform/PixelBuffer.h"
#include "orvane/platform/Png.h"

namespace golden {

inline bool updateRequested() {
  const char* update = std::getenv("STONEWICK_UPDATE_GOLDEN");
  return update && std::string(update) == "1";
}

inline void writePng(const std::string& path, const orvane::platform::PixelBuffer& picture) {
  std::vector<std::uint8_t> bytes = orvane::platform::Png::encode(picture);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Expects the picture to equal the golden image at `path` within `tolerance`
// per channel (drivers may round a blend by a unit or two); names the first
// few pixels off. `lookAt` is where the test wrote the picture for a look.
inline void expectMatches(const orvane::platform::PixelBuffer& picture, const std::string& path, int tolerance,
                          const std::string& lookAt) {
  if (updateRequested()) {
    writePng(path, picture);
    GTEST_SKIP() << "golden image written to " << path;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  ASSERT_FALSE(bytes.empty()) << "no golden image at " << path << "; STONEWICK_UPDATE_GOLDEN=1 writes it";
  auto golden = orvane::platform::Png::decode(bytes);
  ASSERT_EQ(golden->width(), picture.width());
  ASSERT_EQ(golden->height(), picture.height());
  int off = 0;
  for (std::uint32_t y = 0; y < picture.height(); ++y) {
    for (std::uint32_t x = 0; x < picture.width(); ++x) {
      std::uint32_t a = picture.getPixel32(x, y), b = golden->getPixel32(x, y);
      for (int c = 0; c < 4; ++c) {
        int d = static_cast<int>((a >> (8 * c)) & 0xFF) - static_cast<int>((b >> (8 * c)) & 0xFF);
        if (std::abs(d) > tolerance) {
          if (off++ < 5) ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs by " << d << " in channel " << c;
          break;
        }
      }
    }
  }
  EXPECT_EQ(off, 0) << "pixels off the golden image " << path << "; the picture is at " << lookAt;
}

}  // namespace golden
