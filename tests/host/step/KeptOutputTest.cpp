// What a step keeps of its command's output, with the file that holds it in memory: the start,
// the end, what is left out between them, cut at whole lines, however the output comes in.
#include "KeptOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using nuv_host::FileRange;
using nuv_host::KeptOutput;

/// KeptOutput's file as a string, whose writes past `capacity` fail as a full disk's do.
class MemorySpool {
public:
  MemorySpool(std::uint64_t kept, std::size_t capacity) : keptOutput(kept), room(capacity) {}

  void take(const std::string& output, std::size_t chunk) {
    for (std::size_t at = 0; at < output.size(); at += chunk)
      takePiece(output.data() + at, std::min(chunk, output.size() - at));
  }

  /// What is shown: the start, "[N lines, M bytes left out]" when anything was, the end.
  std::string shown() const {
    nuv_host::RingLines ring;
    for (const FileRange& range : keptOutput.wrappedRing())
      ring.scan(file.data() + range.offset, static_cast<std::size_t>(range.size));
    const nuv_host::ShownOutput parts = keptOutput.shown(ring);
    std::string text = read(parts.start);
    if (parts.leftOut.bytes > 0)
      text += "[" + std::to_string(parts.leftOut.lines) + " lines, " + std::to_string(parts.leftOut.bytes) +
              " bytes left out]";
    return text + read(parts.end);
  }

private:
  void takePiece(const char* bytes, std::size_t size) {
    keptOutput.take(
        bytes, size,
        [this](std::uint64_t offset, const char* placed, std::size_t placedSize) -> long {
          if (offset + placedSize > room)
            return fullError;
          file.resize(std::max<std::size_t>(file.size(), offset + placedSize));
          file.replace(offset, placedSize, placed, placedSize);
          return 0;
        },
        [](long error) { return error == fullError; });
  }

  static constexpr long fullError = 28;

  std::string read(const std::vector<FileRange>& ranges) const {
    std::string text;
    for (const FileRange& range : ranges)
      text += file.substr(range.offset, range.size);
    return text;
  }

  KeptOutput keptOutput;
  const std::size_t room;
  std::string file;
};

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
};

void PrintTo(const KeptCase& c, std::ostream* out) { *out << c.name; }

class KeptOutputCases : public ::testing::TestWithParam<KeptCase> {};

TEST_P(KeptOutputCases, ShowsTheStartAndTheEndInWholeLinesHoweverTheOutputComesIn) {
  for (const std::size_t chunk : GetParam().pieceSizes) {
    MemorySpool spool(GetParam().kept, GetParam().room);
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
        KeptCase{"AnUnendedLastLine", 40, tenLines() + "tail", lines(0, 2) + "[7 lines, 70 bytes left out]" +
                                                                    lines(9, 10) + "tail"},
        // The disk fills once the end's part has ten bytes: the end keeps those, a line longer
        // than them shown from behind its first byte.
        KeptCase{"TheEndInTheRoomItHadWhenTheDiskFilled", 40, tenLines(),
                 lines(0, 2) + "[7 lines, 71 bytes left out]" + lines(9, 10).substr(1), 30, {1, 3, 5}},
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
