#include "KeptOutput.h"

#include <algorithm>
#include <cstring>

namespace nuv_host {

namespace {

constexpr std::uint64_t mostOfTheStart = std::uint64_t{1} << 20;

std::uint64_t lineEndsIn(const char* bytes, std::size_t size) {
  return static_cast<std::uint64_t>(std::count(bytes, bytes + size, '\n'));
}

/// Behind the last line end in the bytes, or 0 when there is none.
std::size_t behindLastLineEnd(const char* bytes, std::size_t size) {
  for (std::size_t at = size; at > 0; --at) {
    if (bytes[at - 1] == '\n')
      return at;
  }
  return 0;
}

/// The ranges, without their first `skipped` bytes.
std::vector<FileRange> without(std::vector<FileRange> ranges, std::uint64_t skipped) {
  for (FileRange& range : ranges) {
    const std::uint64_t cut = std::min(range.size, skipped);
    range.offset += cut;
    range.size -= cut;
    skipped -= cut;
  }
  return ranges;
}

} // namespace

void RingLines::scan(const char* bytes, std::size_t size) {
  if (lineEnds == 0) {
    if (const void* found = std::memchr(bytes, '\n', size))
      first = seen + static_cast<std::uint64_t>(static_cast<const char*>(found) - bytes);
  }
  lineEnds += lineEndsIn(bytes, size);
  seen += size;
}

KeptOutput::KeptOutput(std::uint64_t kept, std::uint64_t smallestEnd)
    : startSize(std::min(mostOfTheStart, kept / 2)), smallestRing(smallestEnd),
      ringSize(kept > startSize ? kept - startSize + 1 : 0) {}

void KeptOutput::append(const char* bytes, std::size_t size) {
  appendedBytes += size;
  lineEnds += lineEndsIn(bytes, size);
}

FileRange KeptOutput::nextPlace(std::size_t size) const {
  if (stopped)
    return {placedBytes, 0};
  if (placedBytes < startSize)
    return {placedBytes, std::min<std::uint64_t>(size, startSize - placedBytes)};
  if (ringSize == 0)
    return {placedBytes, 0};
  const std::uint64_t inRing = (placedBytes - startSize) % ringSize;
  return {startSize + inRing, std::min<std::uint64_t>(size, ringSize - inRing)};
}

void KeptOutput::placed(const char* bytes, std::size_t size) {
  if (placedBytes < startSize) {
    startLineEnds += lineEndsIn(bytes, size);
    if (const std::size_t behind = behindLastLineEnd(bytes, size))
      startLineEnd = placedBytes + behind;
  }
  placedBytes += size;
  placedLineEnds += lineEndsIn(bytes, size);
}

bool KeptOutput::placeFailed(bool fileFull) {
  const bool ringGrowing = placedBytes > startSize && placedBytes < startSize + ringSize;
  if (ringGrowing && fileFull && placedBytes - startSize >= smallestRing) {
    ringSize = placedBytes - startSize;
    return true;
  }
  stopped = true;
  return false;
}

std::vector<FileRange> KeptOutput::wrappedRing() const {
  if (!ringHasWrapped())
    return {};
  // The ring's oldest byte is where the next would go.
  const std::uint64_t oldest = (placedBytes - startSize) % ringSize;
  return {{startSize + oldest, ringSize - oldest}, {startSize, oldest}};
}

ShownOutput KeptOutput::shown(const RingLines& ring) const {
  ShownOutput shown;
  if (!ringHasWrapped()) {
    // In order as it came, its end lost, if anything, after a failure.
    shown.start = {{0, placedBytes}};
    shown.leftOut = {appendedBytes - placedBytes, lineEnds - placedLineEnds};
    return shown;
  }
  // The end starts at a line's start, behind the ring's first line end (its oldest byte, the
  // one before the end's part, included), so that only whole lines are left out. Where no line
  // starts before the ring's last byte, as in a line longer than the end's part, it starts
  // behind the oldest byte, mid-line, unless that would show a line end alone.
  std::uint64_t endStart = ring.firstLineEnd(ringSize) + 1;
  std::uint64_t skippedLineEnds = 1;
  // No line end in the ring, or only at its last byte with more than that to show behind the
  // oldest.
  const bool noLineStarts = endStart > ringSize || (endStart == ringSize && ringSize > 2);
  if (noLineStarts) {
    endStart = 1;
    skippedLineEnds = 0;
  }
  const std::uint64_t startShown = startLineEnd > 0 ? startLineEnd : startSize;
  const std::uint64_t endShown = ringSize - endStart;
  const std::uint64_t endLineEnds = ring.count() - skippedLineEnds;
  shown.start = {{0, startShown}};
  shown.leftOut = {appendedBytes - startShown - endShown, lineEnds - startLineEnds - endLineEnds};
  shown.end = without(wrappedRing(), endStart);
  return shown;
}

} // namespace nuv_host
