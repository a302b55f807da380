/*
 * Feeds a command's output into a scratch file and reads the kept part back. KeptOutput chooses
 * the offsets, and the file does the writing and reading. The sources readBack() returns use this
 * spool's file, so they must not outlive the spool.
 */
#include "OutputSpool.h"

#include <algorithm>
#include <utility>

namespace nuv_host {

OutputSpool::OutputSpool(std::uint64_t keptBytes) : kept(keptBytes, smallestShrunkenEnd) {}

void OutputSpool::take(const char* bytes, std::size_t size) {
  const long error = kept.take(
      bytes, size,
      [this](std::uint64_t offset, const char* placed, std::size_t placedSize) {
        return file.writeAt(offset, placed, placedSize);
      },
      nuv::platform::ScratchFile::isFull);
  if (firstFailure == 0)
    firstFailure = error;
}

ByteSource OutputSpool::rangesOf(std::vector<FileRange> ranges) {
  return [this, ranges = std::move(ranges), at = std::size_t{0}, done = std::uint64_t{0}](
             char* buffer, std::size_t size) mutable {
    // Skips finished and empty ranges first, so that a count of 0 without an error comes only
    // after the last range when the caller asks for bytes.
    while (at < ranges.size() && done == ranges[at].size) {
      ++at;
      done = 0;
    }
    if (at == ranges.size())
      return ReadResult{};
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, ranges[at].size - done));
    ReadResult read;
    read.error = file.readAt(ranges[at].offset + done, buffer, wanted, read.count);
    // A file cut short under the host is an error, never the end of what it kept.
    if (read.error == 0 && read.count == 0)
      read.error = nuv::platform::ScratchFile::cutShortError();
    done += read.count;
    return read;
  };
}

OutputSpool::ReadBack OutputSpool::readBack() {
  // The ring's line ends must be known before shown() can cut to whole lines. Until the ring wraps
  // there are no ranges, and the loop ends at its first read.
  RingLines ring;
  ByteSource scan = rangesOf(kept.wrappedRing());
  char chunk[65536];
  for (;;) {
    const ReadResult read = scan(chunk, sizeof chunk);
    if (read.error != 0) {
      // Both parts report the error, whichever is read first.
      const ByteSource failed = [error = read.error](char*, std::size_t) { return ReadResult{0, error}; };
      return {failed, {}, failed};
    }
    if (read.count == 0)
      break;
    ring.scan(chunk, read.count);
  }
  ShownOutput shown = kept.shown(ring);
  return {rangesOf(std::move(shown.start)), shown.leftOut, rangesOf(std::move(shown.end))};
}

} // namespace nuv_host
