#ifndef NUV_HOST_KEPTOUTPUT_H
#define NUV_HOST_KEPTOUTPUT_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nuv_host {

/// A stretch of the file that holds the kept output: `size` bytes from `offset`.
struct FileRange {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;

  bool operator==(const FileRange& other) const { return offset == other.offset && size == other.size; }
};

/// What was left out between the start and the end of what is shown.
struct LeftOut {
  std::uint64_t bytes = 0;
  std::uint64_t lines = 0; ///< Line ends.

  bool operator==(const LeftOut& other) const { return bytes == other.bytes && lines == other.lines; }
};

/// What to show of the output: the start, what was left out, then the end, each part its
/// ranges of the file in order.
struct ShownOutput {
  std::vector<FileRange> start;
  LeftOut leftOut;
  std::vector<FileRange> end; ///< Empty when nothing was left out: the start holds it all.
};

/// Where the line ends of the ring are, as its bytes are read in the order they came.
class RingLines {
public:
  /// Takes the ring's next bytes.
  void scan(const char* bytes, std::size_t size);

  /// How far into the ring its first line end is; the ring's size when it has none.
  std::uint64_t firstLineEnd(std::uint64_t ringSize) const { return lineEnds > 0 ? first : ringSize; }
  std::uint64_t count() const { return lineEnds; }

private:
  std::uint64_t seen = 0;
  std::uint64_t first = 0;
  std::uint64_t lineEnds = 0;
};

/// The smallest ring a full disk leaves the end: a smaller one would make every write of the
/// output that follows a few bytes and a seek.
inline constexpr std::uint64_t smallestShrunkenEnd = std::uint64_t{64} << 10;

/// Which bytes of a command's output a step keeps to show, as offsets in the file that holds
/// them: the first part of the output (its first MiB, or the first half when less than 2 MiB is
/// kept) and, behind it, a ring of its last bytes, the bytes between dropped as they come. What
/// is shown is cut to whole lines wherever anything was left out, so that the left out part is
/// whole lines too. The file and its writes are the spool's (OutputSpool.h); this is the
/// arithmetic alone.
class KeptOutput {
public:
  /// To keep at most `kept` bytes, and of the end no fewer than `smallestEnd` when the file
  /// fills up (smallestShrunkenEnd but in tests).
  KeptOutput(std::uint64_t kept, std::uint64_t smallestEnd);

  /// Takes the output's next bytes, each of which comes through here once, and has `write`
  /// place those it keeps: write(offset, bytes, size) returns 0, or the system's error for a
  /// write that failed, which `isFull` tells is of a file that can grow no more. While the ring
  /// still grows and its file is full, it keeps what it has, when that is `smallestEnd` bytes
  /// or more, and the bytes go again at its start; after any other failure, or with less, no
  /// more bytes are kept. Returns the first error, or 0.
  template <typename Write, typename IsFull>
  long take(const char* bytes, std::size_t size, Write&& write, IsFull&& isFull) {
    append(bytes, size);
    long firstError = 0;
    while (size > 0) {
      const FileRange place = nextPlace(size);
      if (place.size == 0)
        break;
      const auto taken = static_cast<std::size_t>(place.size);
      if (const long error = write(place.offset, bytes, taken)) {
        if (firstError == 0)
          firstError = error;
        if (!placeFailed(isFull(error)))
          break;
        continue;
      }
      placed(bytes, taken);
      bytes += taken;
      size -= taken;
    }
    return firstError;
  }

  /// The ring's ranges in the order its bytes came, once it has wrapped: what RingLines scans
  /// before shown(); empty until then.
  std::vector<FileRange> wrappedRing() const;
  /// What to show, given the ring's line ends when it has wrapped.
  ShownOutput shown(const RingLines& ring) const;

private:
  void append(const char* bytes, std::size_t size);
  /// Where the first of the next `size` bytes to keep go, and how many of them go there; a
  /// size of 0 when no more are kept.
  FileRange nextPlace(std::size_t size) const;
  /// The bytes were written where nextPlace said.
  void placed(const char* bytes, std::size_t size);
  /// A write where nextPlace said failed: true when the ring kept what it had and the write goes
  /// again at its start.
  bool placeFailed(bool fileFull);
  bool ringHasWrapped() const { return placedBytes > startSize + ringSize; }

  const std::uint64_t startSize;
  const std::uint64_t smallestRing;
  /// The end's ring holds a byte more than the end shows, so that the byte before it tells
  /// whether its first byte starts a line; 0 when nothing of the end is kept.
  std::uint64_t ringSize;
  /// Every byte appended, and of them those placed in the file.
  std::uint64_t appendedBytes = 0;
  std::uint64_t placedBytes = 0;
  /// No more bytes are placed, after a write failed.
  bool stopped = false;
  /// Line ends appended, and of them those placed in the file and in the start's part.
  std::uint64_t lineEnds = 0;
  std::uint64_t placedLineEnds = 0;
  std::uint64_t startLineEnds = 0;
  /// Behind the start's last line end, or 0 when it has none.
  std::uint64_t startLineEnd = 0;
};

} // namespace nuv_host

#endif
