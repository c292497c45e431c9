/*
 * Checks that a missing key comes back as itself and is logged only the first time, and that table
 * rebuild callbacks run in the order they were added.
 */
#include "Language.h"

#include <gtest/gtest.h>

#include "orvane/Log.h"

TEST(Language, MissingKeyIsLoggedOnceAndStandsForItself) {
  // Erasing first makes the key missing whatever an earlier test stored.
  Language::strings.erase("SOME_MISSING_KEY");
  orvane::LogCapture log;
  EXPECT_EQ(Language::get("SOME_MISSING_KEY"), "SOME_MISSING_KEY");
  EXPECT_TRUE(log.contains("Language.cpp:"));
  EXPECT_TRUE(log.contains(": Error: Language string not found: SOME_MISSING_KEY\n"));
  log.clear();
  EXPECT_EQ(Language::get("SOME_MISSING_KEY"), "SOME_MISSING_KEY");
  EXPECT_EQ(log.text(), "");

  Language::strings["SOME_MISSING_KEY"] = "found now";
  EXPECT_EQ(Language::get("SOME_MISSING_KEY"), "found now");
}

TEST(Language, RebuildsRunInRegistrationOrder) {
  auto saved = Language::tableRebuilds;
  Language::tableRebuilds.clear();
  std::string order;
  Language::addTableRebuild([&] { order += "blocks "; });
  Language::addTableRebuild([&] { order += "objects"; });
  Language::rebuildTables();
  EXPECT_EQ(order, "blocks objects");
  // The saved callbacks are put back so that other tests see the usual rebuilds.
  Language::tableRebuilds = saved;
}
