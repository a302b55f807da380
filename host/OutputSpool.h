#ifndef NUV_HOST_OUTPUTSPOOL_H
#define NUV_HOST_OUTPUTSPOOL_H

#include "FileIo.h"
#include "LineReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace nuv_host {

/// Where a command's output is kept while it runs: a temporary file no other program finds,
/// gone once the host closes it, so that output of any size costs no memory.
///
/// It keeps a bounded part: the first MiB (the first half, when less than 2 MiB is kept) and
/// as much of the end as makes the whole, the bytes between dropped as they come, and where
/// anything was dropped, cut to whole lines, so that the left out part is whole lines too.
/// When the file's disk fills up before the end's part is whole, the end keeps what it had
/// room for. Making the file, moving in it and its errors differ with the platform:
/// OutputSpool.Unix.cpp, OutputSpool.Windows.cpp; the rest is OutputSpool.cpp.
class OutputSpool {
public:
  /// Makes the file, to keep at most `kept` bytes; when it cannot be made, isOpen() is false
  /// and reason() tells why.
  explicit OutputSpool(std::uint64_t kept);
  ~OutputSpool();
  OutputSpool(const OutputSpool&) = delete;
  OutputSpool& operator=(const OutputSpool&) = delete;

  bool isOpen() const { return open; }
  const std::string& reason() const { return whyNotOpen; }

  /// Takes the next bytes of the output, keeping what belongs to the start or the end.
  void append(const char* bytes, std::size_t size);
  /// The system's error code of the first write that failed, or 0. After a failure nothing
  /// more is kept, unless the end could be kept in the room it had.
  long firstError() const { return firstFailure; }

  /// What was left out between the start and the end.
  struct LeftOut {
    std::uint64_t bytes = 0;
    std::uint64_t lines = 0; ///< Line ends.
  };
  /// Reads back what was kept: the start, what was left out, then the end. Errors as system
  /// error codes.
  struct ReadBack {
    ByteSource start;
    LeftOut leftOut;
    ByteSource end; ///< Reads nothing when nothing was left out: the start holds it all.
  };
  ReadBack readBack();

private:
  /// Places bytes at their position in the output, in the start's part or the end's ring;
  /// false when a write failed.
  bool place(const char* bytes, std::size_t size);
  /// Writes the bytes at the offset; 0, else the system's error code.
  long writeAt(std::uint64_t offset, const char* bytes, std::size_t size);
  /// Reads the file's bytes from `offset` to `offset + size`, in turn for each range.
  ByteSource rangesOf(std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges);
  /// Makes the file: true, else false with whyNotOpen set.
  bool makeFile();
  /// Moves to the offset; 0, else the system's error code.
  long seekTo(std::uint64_t offset);
  /// The error is of a file that can grow no more: its disk is full, or its size at a limit.
  static bool isDiskFull(long error);
  /// The error code for a file that ends before what it kept.
  static long cutShortError();
  /// When the disk fills up while the end's part grows, it keeps what it has; true then.
  bool keepsTheEndInTheRoomItHas(long error);

  nuv::platform::NativeHandle file{};
  bool open = false;
  std::string whyNotOpen;
  long firstFailure = 0;

  std::uint64_t startSize;
  /// The end's ring holds a byte more than the end shows, so that the byte before it tells
  /// whether its first byte starts a line; 0 when nothing of the end is kept.
  std::uint64_t ringSize;
  /// Every byte appended, and of them those placed in the file.
  std::uint64_t appended = 0;
  std::uint64_t placed = 0;
  /// No more bytes are placed, after a write failed.
  bool frozen = false;
  /// Line ends appended, and of them those placed in the file and in the start's part.
  std::uint64_t lineEnds = 0;
  std::uint64_t placedLineEnds = 0;
  std::uint64_t startLineEnds = 0;
  /// Behind the start's last line end, or 0 when it has none.
  std::uint64_t startLineEnd = 0;
  /// The file's offset, so that writes in order need no move; unknown after a failure.
  std::uint64_t offset = 0;
};

} // namespace nuv_host

#endif
