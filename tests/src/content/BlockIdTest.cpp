#include "content/BlockId.h"

#include <gtest/gtest.h>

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
  auto before = BlockId::count();
  EXPECT_FALSE(BlockId::lookup("never_seen_before_id").has_value());
  EXPECT_EQ(BlockId::count(), before);
  BlockId made("never_seen_before_id");
  EXPECT_EQ(BlockId::count(), before + 1);
  EXPECT_EQ(BlockId::lookup("never_seen_before_id"), made);
  EXPECT_EQ(made.name(), "never_seen_before_id");
}

TEST(BlockId, HandleBeyondTheTableReadsAir) {
  EXPECT_EQ(BlockId::fromHandle(65535).name(), "air");
}
