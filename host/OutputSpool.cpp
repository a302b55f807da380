#include "OutputSpool.h"

#include "HostPlatform.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace nuv_host {

namespace {

constexpr std::uint64_t mostOfTheStart = std::uint64_t{1} << 20;
constexpr std::uint64_t unknownOffset = std::numeric_limits<std::uint64_t>::max();

std::uint64_t lineEndsIn(const char* bytes, std::size_t size) {
  return static_cast<std::uint64_t>(std::count(bytes, bytes + size, '\n'));
}

/// Where the last line end in the bytes is, as an index, or npos.
std::size_t lastLineEnd(const char* bytes, std::size_t size) {
  for (std::size_t at = size; at > 0; --at) {
    if (bytes[at - 1] == '\n')
      return at - 1;
  }
  return std::string::npos;
}

} // namespace

OutputSpool::OutputSpool(std::uint64_t kept)
    : startSize(std::min(mostOfTheStart, kept / 2)), ringSize(kept > startSize ? kept - startSize + 1 : 0) {
  open = makeFile();
}

OutputSpool::~OutputSpool() {
  if (open)
    closeFile(file);
}

void OutputSpool::append(const char* bytes, std::size_t size) {
  appended += size;
  lineEnds += lineEndsIn(bytes, size);
  if (!frozen && !place(bytes, size))
    frozen = true;
}

bool OutputSpool::place(const char* bytes, std::size_t size) {
  while (size > 0) {
    std::size_t taken;
    long error;
    if (placed < startSize) {
      taken = static_cast<std::size_t>(std::min<std::uint64_t>(size, startSize - placed));
      error = writeAt(placed, bytes, taken);
      if (error == 0) {
        startLineEnds += lineEndsIn(bytes, taken);
        if (const std::size_t at = lastLineEnd(bytes, taken); at != std::string::npos)
          startLineEnd = placed + at + 1;
      }
    } else if (ringSize == 0) {
      return true; // Nothing of the end is kept.
    } else {
      const std::uint64_t inRing = (placed - startSize) % ringSize;
      taken = static_cast<std::size_t>(std::min<std::uint64_t>(size, ringSize - inRing));
      error = writeAt(startSize + inRing, bytes, taken);
    }
    if (error != 0) {
      if (firstFailure == 0)
        firstFailure = error;
      if (!keepsTheEndInTheRoomItHas(error))
        return false;
      continue; // The same bytes again, at the ring's start.
    }
    placed += taken;
    placedLineEnds += lineEndsIn(bytes, taken);
    bytes += taken;
    size -= taken;
  }
  return true;
}

bool OutputSpool::keepsTheEndInTheRoomItHas(long error) {
  const bool growing = placed > startSize && placed < startSize + ringSize;
  if (!growing || !isDiskFull(error))
    return false;
  ringSize = placed - startSize;
  return true;
}

long OutputSpool::writeAt(std::uint64_t at, const char* bytes, std::size_t size) {
  long error = at == offset ? 0 : seekTo(at);
  if (error == 0)
    error = nuv::platform::writeAll(file, bytes, size);
  offset = error == 0 ? at + size : unknownOffset;
  return error;
}

ByteSource OutputSpool::rangesOf(std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges) {
  offset = unknownOffset;
  return [this, ranges = std::move(ranges), at = std::size_t{0}, done = std::uint64_t{0}](
             char* buffer, std::size_t size) mutable {
    while (at < ranges.size() && done == ranges[at].second) {
      ++at;
      done = 0;
    }
    if (at == ranges.size())
      return ReadResult{};
    if (done == 0) {
      if (const long error = seekTo(ranges[at].first))
        return ReadResult{0, error};
    }
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, ranges[at].second - done));
    ReadResult read;
    read.error = nuv::platform::readSome(file, buffer, wanted, read.count);
    // A file cut short under the host is an error, never the end of what it kept.
    if (read.error == 0 && read.count == 0)
      read.error = cutShortError();
    done += read.count;
    return read;
  };
}

OutputSpool::ReadBack OutputSpool::readBack() {
  ReadBack back;
  const bool ringWrapped = placed > startSize + ringSize;
  if (!ringWrapped) {
    // In order as it came, its end lost, if anything, after a failure.
    back.start = rangesOf({{0, placed}});
    back.leftOut = {appended - placed, lineEnds - placedLineEnds};
    back.end = rangesOf({});
    return back;
  }
  // The ring's oldest byte is where the next would go.
  const std::uint64_t oldest = (placed - startSize) % ringSize;
  const std::vector<std::pair<std::uint64_t, std::uint64_t>> ring{{startSize + oldest, ringSize - oldest},
                                                                   {startSize, oldest}};
  // Where the ring's first line end is, and how many it holds.
  std::uint64_t firstLineEnd = ringSize;
  std::uint64_t ringLineEnds = 0;
  ByteSource scan = rangesOf(ring);
  char chunk[65536];
  for (std::uint64_t seen = 0; seen < ringSize;) {
    const ReadResult read = scan(chunk, sizeof chunk);
    if (read.error != 0 || read.count == 0) {
      const long error = read.error != 0 ? read.error : cutShortError();
      back.start = back.end = [error](char*, std::size_t) { return ReadResult{0, error}; };
      return back;
    }
    if (ringLineEnds == 0) {
      if (const void* found = std::memchr(chunk, '\n', read.count))
        firstLineEnd = seen + static_cast<std::uint64_t>(static_cast<const char*>(found) - chunk);
    }
    ringLineEnds += lineEndsIn(chunk, read.count);
    seen += read.count;
  }
  // The end starts at a line's start, behind the ring's first line end (its oldest byte, the
  // one before the end's part, included), so that only whole lines are left out. Where no line
  // starts before the ring's last byte, as in a line longer than the end's part, it starts
  // behind the oldest byte, mid-line, unless that would show a line end alone.
  std::uint64_t endStart = firstLineEnd + 1;
  std::uint64_t skippedLineEnds = 1;
  if (endStart >= ringSize && ringSize > 2) {
    endStart = 1;
    skippedLineEnds = 0;
  } else if (endStart > ringSize) {
    endStart = ringSize;
    skippedLineEnds = 0;
  }
  const std::uint64_t startShown = startLineEnd > 0 ? startLineEnd : startSize;
  const std::uint64_t endShown = ringSize - endStart;
  const std::uint64_t endLineEnds = ringLineEnds - skippedLineEnds;
  back.start = rangesOf({{0, startShown}});
  back.leftOut = {appended - startShown - endShown, lineEnds - startLineEnds - endLineEnds};
  std::vector<std::pair<std::uint64_t, std::uint64_t>> end;
  for (const auto& [from, size] : ring) {
    const std::uint64_t skipped = std::min(size, endStart);
    endStart -= skipped;
    end.push_back({from + skipped, size - skipped});
  }
  back.end = rangesOf(std::move(end));
  return back;
}

} // namespace nuv_host
