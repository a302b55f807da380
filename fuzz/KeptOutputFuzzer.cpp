// Fuzzes which bytes of a command's output a step keeps, against a plain model of its rule.
// The input gives how much is kept, the least of the end a full disk leaves, the disk's room,
// one write that fails (full or otherwise), the sizes of the pieces the output comes in, and
// the output. Checked for every input:
//   - each write places the next bytes to keep where the rule puts them: the start at its own
//     offsets, the end in a ring behind it; and after a failure that stops the keeping, none
//     comes;
//   - a full disk leaves the end no less than its least, so that the writes stay large: no more
//     than two a piece and one for each least end's size of it, and one a failure;
//   - what is shown is what the model, working on the output as a string, shows: while the
//     ring has not wrapped, what was placed, in order; once it has, the start up to its last
//     line end and the end from behind the first line end of the ring's bytes (mid-line when
//     no line starts before its last byte, unless that leaves a line end alone), and between
//     them how many bytes and line ends were left out.
#include "MemorySpool.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using memory_spool::MemorySpool;

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

/// The rule of what is kept, followed write by write: where each byte of the output goes, and
/// how a failed write changes that.
struct KeptModel {
  std::uint64_t start;
  std::uint64_t ring;
  std::uint64_t smallestEnd;
  std::uint64_t placed = 0;
  bool stopped = false;

  std::uint64_t offsetOf(std::uint64_t position) const {
    return position < start ? position : start + (position - start) % ring;
  }
  /// The part the byte at `position` belongs to ends at this offset.
  std::uint64_t partEnd(std::uint64_t position) const { return position < start ? start : start + ring; }

  /// The write of the bytes from `position` failed: a full disk while the ring still grows
  /// leaves the ring what it has, when that is its least or more; anything else stops.
  void failed(std::uint64_t position, bool full) {
    const bool ringGrowing = position > start && position < start + ring;
    if (full && ringGrowing && position - start >= smallestEnd)
      ring = position - start;
    else
      stopped = true;
  }
};

std::size_t lineEndsIn(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

/// What the model shows of the output, as MemorySpool::shown writes it.
std::string modelShown(const std::string& output, const KeptModel& model) {
  const auto placed = static_cast<std::size_t>(model.placed);
  std::string startShown;
  std::string end;
  if (placed <= model.start + model.ring) {
    startShown = output.substr(0, placed);
  } else {
    startShown = output.substr(0, model.start);
    startShown.resize(startShown.rfind('\n') == std::string::npos ? startShown.size() : startShown.rfind('\n') + 1);
    // The ring's oldest byte tells whether the bytes behind it start a line.
    const auto oldest = static_cast<std::size_t>(placed - model.ring);
    const std::string behind = output.substr(oldest + 1, model.ring - 1);
    const std::size_t lineEnd = behind.find('\n');
    if (output[oldest] == '\n')
      end = behind;
    else if (lineEnd != std::string::npos && lineEnd + 1 < behind.size())
      end = behind.substr(lineEnd + 1);
    else if (behind != "\n")
      end = behind;
  }
  const std::size_t leftOutBytes = output.size() - startShown.size() - end.size();
  const std::size_t leftOutLines = lineEndsIn(output) - lineEndsIn(startShown) - lineEndsIn(end);
  return startShown + (leftOutBytes > 0 ? MemorySpool::leftOutText(leftOutLines, leftOutBytes) : "") + end;
}

constexpr long otherError = 5;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6)
    return 0;
  const std::uint64_t kept = data[0];
  const std::uint64_t smallestEnd = 1 + data[1] % 32;
  const std::size_t room = data[2] == 0xFF ? ~std::size_t{0} / 2 : data[2];
  // 0: no write fails but for the room; else the write of that number fails once, the high
  // bit telling a full disk.
  const std::size_t failingWrite = data[3] & 0x7F;
  const bool failsFull = (data[3] & 0x80) != 0;
  const std::size_t longestPiece = 1 + data[4] % 64;
  const std::uint8_t seed = data[5];
  const std::string output(reinterpret_cast<const char*>(data) + 6, size - 6);

  const std::uint64_t start = std::min<std::uint64_t>(std::uint64_t{1} << 20, kept / 2);
  KeptModel model{start, kept > start ? kept - start + 1 : 0, smallestEnd};
  std::size_t writes = 0;
  std::size_t failures = 0;
  MemorySpool spool(kept, room, smallestEnd, [&](std::uint64_t offset, const char* bytes, std::size_t placedSize) -> long {
    ++writes;
    const auto position = static_cast<std::uint64_t>(bytes - output.data());
    check(!model.stopped, "a write after the keeping stopped");
    check(position == model.placed, "a write of other bytes than the next to keep");
    check(offset == model.offsetOf(position), "bytes written where the rule does not put them");
    check(offset + placedSize <= model.partEnd(position), "a write past the end of its part");
    const bool injected = writes == failingWrite;
    if (injected || offset + placedSize > room) {
      ++failures;
      model.failed(position, injected ? failsFull : true);
      return injected ? (failsFull ? memory_spool::fullError : otherError) : 0;
    }
    model.placed += placedSize;
    return 0;
  });

  std::size_t pieces = 0;
  for (std::size_t at = 0; at < output.size(); ++pieces) {
    const std::size_t piece = std::min(output.size() - at, 1 + (seed + at * 31) % longestPiece);
    spool.takePiece(output.data() + at, piece);
    at += piece;
  }

  check(spool.writesTried() == writes, "a write the check did not see");
  if (model.ring > 0)
    check(writes <= failures + 2 * pieces + output.size() / model.ring, "writes smaller than the ring makes them");
  check(spool.shown() == modelShown(output, model), "shown otherwise than the model shows it");
  return 0;
}
