/*
 * Tests BlockId interning, where each distinct name maps to one handle in a table that lives as
 * long as the process. "air" and the empty string both give handle 0, and name() reports "air".
 * lookup finds an interned id without adding one, and count shows that it grew only on
 * construction. fromHandle past the end of the table gives air.
 */
#include "content/BlockId.h"

#include <gtest/gtest.h>

#include <string>

TEST(BlockId, AirIsHandleZeroUnderBothNames) {
  EXPECT_EQ(BlockId().handle(), 0);
  EXPECT_EQ(BlockId("air"), BlockId());
  EXPECT_EQ(BlockId(""), BlockId());
  EXPECT_TRUE(BlockId("").isAir());
  EXPECT_EQ(BlockId().name(), "air");
}

TEST(BlockId, InterningGivesOneHandlePerText) {
  BlockId stone("stone");
  EXPECT_EQ(BlockId("stone"), stone);
  EXPECT_NE(BlockId("dirt"), stone);
  EXPECT_EQ(stone.name(), "stone");
  EXPECT_EQ(BlockId::fromHandle(stone.handle()), stone);
  EXPECT_EQ(BlockId::lookup("stone"), stone);
}

TEST(BlockId, LookupDoesNotIntern) {
  // Ids stay interned for the life of the process: a name of its own for
  // each run of the test.
  static int run = 0;
  const std::string name = "never_seen_before_id_" + std::to_string(++run);
  auto before = BlockId::count();
  EXPECT_FALSE(BlockId::lookup(name).has_value());
  EXPECT_EQ(BlockId::count(), before);
  BlockId made(name);
  EXPECT_EQ(BlockId::count(), before + 1);
  EXPECT_EQ(BlockId::lookup(name), made);
  EXPECT_EQ(made.name(), name);
}

TEST(BlockId, HandleBeyondTheTableReadsAir) {
  EXPECT_EQ(BlockId::fromHandle(65535).name(), "air");
}
