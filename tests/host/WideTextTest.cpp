/*
 * Checks WideText against a std::wstring built from the same units, through growth, shrinking,
 * copying, moving and release. The contents are compared through view(), and the terminator
 * through c_str().
 */
#include "WideText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nuv_host::WideText;

TEST(WideText, KeepsEveryUnitInOrderAcrossManyGrowthsAndStaysTerminated) {
  WideText text;
  std::wstring expected;
  for (std::size_t i = 0; i < 100000; ++i) {
    // The letters repeat after 26 units, so a unit lost or out of place shows in the comparison.
    const auto unit = static_cast<wchar_t>(L'a' + i % 26);
    text.push_back(unit);
    expected.push_back(unit);
  }
  EXPECT_EQ(text.view(), expected);
  EXPECT_EQ(text.c_str()[text.size()], L'\0');
  text.shrinkToFit();
  EXPECT_EQ(text.view(), expected);
  // Built from the pointer alone, this string ends at the first NUL, so it also proves the
  // terminator after shrinking.
  EXPECT_EQ(std::wstring(text.c_str()), expected);
}

TEST(WideText, AnEmptyTextIsAnEmptyString) {
  const WideText empty;
  ASSERT_NE(empty.c_str(), nullptr);
  EXPECT_EQ(empty.c_str()[0], L'\0');
  WideText released(L"abc");
  released.release();
  EXPECT_TRUE(released.empty());
  EXPECT_EQ(released.c_str()[0], L'\0');
}

TEST(WideText, CopiesAreApartAndMovesLeaveNothingBehind) {
  WideText original(L"abc");
  WideText copy = original;
  copy.push_back(L'd');
  EXPECT_EQ(original.view(), L"abc");
  EXPECT_EQ(copy.view(), L"abcd");
  WideText moved = std::move(copy);
  EXPECT_EQ(moved.view(), L"abcd");
  // WideText promises an empty source after a move, which the standard library does not promise
  // for its own strings.
  EXPECT_TRUE(copy.empty());
  moved = original;
  EXPECT_EQ(moved.view(), original.view());
}

TEST(WideText, KeepsEveryUnitWithRoomSetAsideWithinItPastItAndShrunk) {
  // 65536 units stay within the room of 1048576 set aside below; 3145728 go well past it.
  for (const std::size_t units : {std::size_t{1} << 16, std::size_t{3} << 20}) {
    WideText text(L"start");
    std::wstring expected = L"start";
    text.setAsideRoom(std::size_t{1} << 20);
    for (std::size_t i = 0; i < units; ++i) {
      const auto unit = static_cast<wchar_t>(L'a' + i % 26);
      text.push_back(unit);
      expected.push_back(unit);
    }
    ASSERT_EQ(text.view(), expected) << units << " units";
    text.shrinkToFit();
    EXPECT_EQ(text.view(), expected);
    // The copy is taken before the move empties the source, so both can be compared with the
    // expected text.
    const WideText copy = text;
    WideText moved = std::move(text);
    EXPECT_EQ(copy.view(), expected);
    EXPECT_EQ(moved.view(), expected);
    moved.release();
    EXPECT_TRUE(moved.empty());
  }
}

} // namespace
