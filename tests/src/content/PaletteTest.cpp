/*
 * Checks the wool colour table: fourteen colours with RGB multipliers and names translated when
 * the table is built, looked up by an exact id that uses spaces.
 */
#include "content/Palette.h"

#include <gtest/gtest.h>

#include "app/Language.h"
#include "src/app/GameState.h"

TEST(Palette, WoolColoursCarryTheirMultipliersAndLocalNames) {
  GameState state;
  Language::strings.clear();
  // Loading German before the first lookup gives the table German names.
  Language::loadByCode("de");
  const Palette::WoolColor* lightGreen = Palette::getWoolColor("light green");
  ASSERT_NE(lightGreen, nullptr);
  EXPECT_EQ(lightGreen->array, (std::array<double, 3>{0.5, 1, 0.5}));
  EXPECT_EQ(lightGreen->name, "hellgrün");
  EXPECT_EQ(Palette::getWoolColor("brown")->array, (std::array<double, 3>{0.5, 0, 0}));
  // Lookup is exact, so underscores or capitals find nothing.
  EXPECT_EQ(Palette::getWoolColor("light_green"), nullptr);
  EXPECT_EQ(Palette::getWoolColor("LIGHT GREEN"), nullptr);
  ASSERT_EQ(Palette::woolColors->size(), 14u);
  EXPECT_EQ(Palette::woolColors->front().first, "white");

  // Built once: a later language does not rename them.
  Language::loadByCode("en-US");
  EXPECT_EQ(Palette::getWoolColor("light green")->name, "hellgrün");
  // Only an explicit rebuild picks up the English names now loaded.
  Palette::generateWoolColors();
  EXPECT_EQ(Palette::getWoolColor("light green")->name, "light green");
}
