/*
 * Checks how Attrib::setDirty merges marks into one dirty state before an upload. Ranges widen to
 * a covering [dirtyStart, dirtyEnd), a length change overrides any range, and a new Attrib starts
 * marked for a whole upload while sharing its value array by pointer.
 */
#include <gtest/gtest.h>

#include "orvane/pieces/Attrib.h"

namespace orvane::pieces {
namespace {

struct Mark {
  bool lengthChanged;
  std::int32_t start;
  std::int32_t count;
};

struct Case {
  const char* name;
  std::vector<Mark> marks;  // made on a clean attribute, in order
  bool dirtyLength;
  std::int32_t dirtyStart;
  // The expected end is start + count: 24 + 24 = 48, and 10 + (−1) = 9 for a mark with no count,
  // an empty range.
  std::int32_t dirtyEnd;
};

class AttribDirtyRange : public ::testing::TestWithParam<Case> {};

TEST_P(AttribDirtyRange, MergesMarksUntilTheUpload) {
  const Case& c = GetParam();
  Attrib attrib("texClip", "float");
  // A new Attrib starts with dirtyLength set, so it is cleared first; otherwise every case would
  // read as a length change.
  attrib.dirtyBuffer = false;  // as after an upload
  for (const Mark& mark : c.marks) attrib.setDirty(mark.lengthChanged, mark.start, mark.count);
  EXPECT_TRUE(attrib.dirtyBuffer);
  EXPECT_EQ(attrib.dirtyLength, c.dirtyLength);
  // When dirtyLength is expected, the range is not compared.
  if (!c.dirtyLength) {
    EXPECT_EQ(attrib.dirtyStart, c.dirtyStart);
    EXPECT_EQ(attrib.dirtyEnd, c.dirtyEnd);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Marks, AttribDirtyRange,
    ::testing::Values(
        Case{"one range", {{false, 24, 24}}, false, 24, 48},
        Case{"separate ranges merge into one covering range", {{false, 24, 24}, {false, 0, 24}}, false, 0, 48},
        Case{"overlapping ranges", {{false, 10, 20}, {false, 5, 10}, {false, 25, 10}}, false, 5, 35},
        Case{"a length change wins", {{false, 24, 24}, {true, -1, -1}}, true, 0, 0},
        Case{"a range after a length change stays a length change", {{true, -1, -1}, {false, 0, 6}}, true, 0, 0},
        Case{"a start of -1 widens to the whole array", {{false, 24, 24}, {false, -1, 30}}, false, -1, 48},
        Case{"no count marks an empty range", {{false, 10, -1}}, false, 10, 9}),
    [](const auto& info) {
      // Test parameter names may hold only letters, digits and underscores, so every other
      // character in the description becomes '_'.
      std::string name = info.param.name;
      for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(Attrib, StartsDirtyForAWholeUploadAndHoldsItsArrayByReference) {
  Attrib attrib("vertex", "float3");
  EXPECT_TRUE(attrib.dirtyBuffer);
  EXPECT_TRUE(attrib.dirtyLength);
  EXPECT_EQ(attrib.dirtyStart, -1);
  auto values = makeFloats({1, 2, 3});
  attrib.setValue(values, false, 1, 1);
  EXPECT_EQ(attrib.getValue(), values);
  (*values)[0] = 9;
  // A write through values shows through attrib.value, so setValue keeps the same shared array.
  EXPECT_EQ((*attrib.value)[0], 9);
}

}  // namespace
}  // namespace orvane::pieces
