#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The named wool colours: red, green and blue multipliers with a name in the
// language that was active when the table was built.
class Palette {
 public:
  Palette() = delete;

  struct WoolColor {
    std::string name;
    std::array<double, 3> array;
  };

  // Key (the "type" a wool block keeps in its data) and record, in build
  // order; empty until first needed.
  static std::optional<std::vector<std::pair<std::string, WoolColor>>> woolColors;

  static void generateWoolColors();
  // The record of a colour name, or null for a name the table lacks. The
  // pointer stays valid until the table is built again.
  static const WoolColor* getWoolColor(std::string_view name);
};
