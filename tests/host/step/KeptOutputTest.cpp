// What a step keeps of its command's output, with the file that holds it in memory: the start,
// the end, what is left out between them, cut at whole lines, however the output comes in.
#include "MemorySpool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using memory_spool::MemorySpool;

/// Lines "line 0 xx\n" to "line 9 xx\n", ten bytes each.
std::string tenLines() {
  std::string lines;
  for (int i = 0; i < 10; ++i)
    lines += "line " + std::to_string(i) + " xx\n";
  return lines;
}

/// Lines `first` to `end` - 1 of tenLines().
std::string lines(int first, int end) { return tenLines().substr(10 * first, 10 * (end - first)); }

const std::string longLine = std::string(49, 'x').replace(0, 10, "0123456789") + "\n";

constexpr std::size_t roomForAll = std::numeric_limits<std::size_t>::max() / 2;

const std::vector<std::size_t> everyPieceSize{1, 3, 7, 64, 1000};

struct KeptCase {
  const char* name;
  std::uint64_t kept;
  std::string output;
  std::string shown;
  std::size_t room = roomForAll;
  /// The sizes of the pieces the output comes in, each tried on its own.
  std::vector<std::size_t> pieceSizes = everyPieceSize;
  /// The least of the end kept once the disk is full.
  std::uint64_t smallestEnd = 1;
};

void PrintTo(const KeptCase& c, std::ostream* out) { *out << c.name; }

class KeptOutputCases : public ::testing::TestWithParam<KeptCase> {};

TEST_P(KeptOutputCases, ShowsTheStartAndTheEndInWholeLinesHoweverTheOutputComesIn) {
  for (const std::size_t chunk : GetParam().pieceSizes) {
    MemorySpool spool(GetParam().kept, GetParam().room, GetParam().smallestEnd);
    spool.take(GetParam().output, chunk);

    EXPECT_EQ(spool.shown(), GetParam().shown) << "in pieces of " << chunk;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptOutputCases,
    ::testing::Values(
        KeptCase{"AllOfIt", 100, tenLines(), tenLines()},
        KeptCase{"MoreRoomThanOutput", 17 << 20, tenLines(), tenLines()},
        // Twenty bytes of the start, twenty of the end, and the byte before them.
        KeptCase{"LinesThatFitExactly", 40, tenLines(), lines(0, 2) + "[6 lines, 60 bytes left out]" + lines(8, 10)},
        // A line cut at either end is left out whole.
        KeptCase{"LinesCutAtTheStart", 39, tenLines(), lines(0, 1) + "[7 lines, 70 bytes left out]" + lines(8, 10)},
        KeptCase{"LinesCutAtTheEnd", 38, tenLines(), lines(0, 1) + "[8 lines, 80 bytes left out]" + lines(9, 10)},
        KeptCase{"Nothing", 0, tenLines(), "[10 lines, 100 bytes left out]"},
        // Ten bytes of the start; of the eleven of the end, all but the one before them.
        KeptCase{"ALineLongerThanEitherPart", 20, longLine,
                 longLine.substr(0, 10) + "[0 lines, 30 bytes left out]" + longLine.substr(40)},
        // A byte of the start, and of the end's two the one behind the oldest, unless it is a
        // line end alone.
        KeptCase{"TheLeastEndOfAll", 2, "abcd", "a[0 lines, 2 bytes left out]d"},
        KeptCase{"TheLeastEndOfAllALineEndAlone", 2, "abc\n", "a[1 lines, 3 bytes left out]"},
        KeptCase{"AnUnendedLastLine", 40, tenLines() + "tail", lines(0, 2) + "[7 lines, 70 bytes left out]" +
                                                                    lines(9, 10) + "tail"},
        // The disk fills once the end's part has ten bytes: the end keeps those, a line longer
        // than them shown from behind its first byte.
        KeptCase{"TheEndInTheRoomItHadWhenTheDiskFilled", 40, tenLines(),
                 lines(0, 2) + "[7 lines, 71 bytes left out]" + lines(9, 10).substr(1), 30, {1, 3, 5}},
        KeptCase{"TheEndInRoomJustEnoughForItsLeast", 40, tenLines(),
                 lines(0, 2) + "[7 lines, 71 bytes left out]" + lines(9, 10).substr(1), 30, {1, 5, 10}, 10},
        // Less room than the end's least: what was placed stays, in order, and nothing more.
        KeptCase{"OnlyWhatCameFirstWhenTheRoomIsLessThanTheEndsLeast", 40, tenLines(),
                 lines(0, 3) + "[7 lines, 70 bytes left out]", 30, {1, 5, 10}, 11},
        // The end's first write does not fit: nothing of the end is kept.
        KeptCase{"OnlyTheStartWhenTheDiskFillsBeforeTheEndBegins", 40, tenLines(),
                 lines(0, 2) + "[8 lines, 80 bytes left out]", 30, {80, 1000}},
        KeptCase{"NothingMoreOnceTheStartCannotBeWritten", 40, tenLines(), "[10 lines, 100 bytes left out]", 0}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(KeptOutput, TheEndsRingWrapsManyTimesAndStillShowsTheLastLines) {
  std::string output;
  for (int i = 0; i < 1000; ++i)
    output += "line " + std::to_string(i % 10) + " xx\n";
  MemorySpool spool(40, roomForAll);
  spool.take(output, 13);

  EXPECT_EQ(spool.shown(), lines(0, 2) + "[996 lines, 9960 bytes left out]" + lines(8, 10));
}

} // namespace

// --- A disk that fills while the end's ring still grows ------------------------------------

struct FullDiskCase {
  const char* name;
  std::size_t roomForTheEnd; ///< Behind the start's part.
  std::vector<std::size_t> pieceSizes;
  bool endShown;
};

void PrintTo(const FullDiskCase& c, std::ostream* out) { *out << c.name; }

class KeptOutputOnAFullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(KeptOutputOnAFullDisk, KeepsAnEndOfItsLeastOrNoneAndItsWritesStayLarge) {
  // A start of 2000 bytes, and of the end at least 64, of lines of ten bytes.
  constexpr std::uint64_t kept = 4000;
  constexpr std::size_t start = 2000;
  constexpr std::uint64_t smallestEnd = 64;
  std::string output;
  for (int i = 0; i < 20000; ++i)
    output += "line " + std::to_string(i % 10) + " xx\n";
  for (const std::size_t chunk : GetParam().pieceSizes) {
    MemorySpool spool(kept, start + GetParam().roomForTheEnd, smallestEnd);
    spool.take(output, chunk);

    const std::string shown = spool.shown();
    const std::string end = shown.substr(shown.find(']') + 1);
    EXPECT_EQ(end.empty(), !GetParam().endShown) << "in pieces of " << chunk << ": " << end.size() << " bytes";
    if (!end.empty()) {
      EXPECT_GE(end.size(), smallestEnd - 10) << "in pieces of " << chunk << ": the end less a line cut short";
    }
    // A piece in a ring of at least the least end's size is a write for each of its size, and
    // at most one more where the ring wraps and one where the piece starts; and a failed one.
    const std::size_t pieces = (output.size() + chunk - 1) / chunk;
    EXPECT_LE(spool.writesTried(), 2 * pieces + output.size() / smallestEnd + 2) << "in pieces of " << chunk;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptOutputOnAFullDisk,
                         ::testing::Values(FullDiskCase{"AFewBytes", 3, everyPieceSize, false},
                                           FullDiskCase{"JustLessThanTheLeastEnd", 63, everyPieceSize, false},
                                           FullDiskCase{"JustTheLeastEnd", 64, {1, 8}, true},
                                           FullDiskCase{"PartOfTheEndInSmallPieces", 500, {1, 7, 10}, true},
                                           // The end's first write does not fit.
                                           FullDiskCase{"PiecesLargerThanTheRoom", 500, {1000, 4096}, false},
                                           FullDiskCase{"RoomForAllOfTheEnd", 3000, everyPieceSize, true}),
                         [](const auto& instance) { return std::string(instance.param.name); });
