#ifndef NUV_HOST_OUTPUTSPOOL_H
#define NUV_HOST_OUTPUTSPOOL_H

#include "ChildProcess.h"
#include "KeptOutput.h"
#include "LineReader.h"
#include "ScratchFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace nuv_host {

/// Where a command's output is kept while it runs: a scratch file, so that output of any size
/// costs no memory, holding the part KeptOutput chooses. When the file's disk fills up before
/// the end's part is whole, the end keeps what it had room for, or nothing when that is less
/// than smallestShrunkenEnd.
class OutputSpool final : public nuv::platform::OutputSink {
public:
  /// Makes the file, to keep at most `kept` bytes; when it cannot be made, isOpen() is false
  /// and reason() tells why.
  explicit OutputSpool(std::uint64_t kept);

  bool isOpen() const { return file.isOpen(); }
  const std::string& reason() const { return file.reason(); }

  /// Takes the next bytes of the output, keeping what belongs to the start or the end.
  void take(const char* bytes, std::size_t size) override;
  /// The system's error code of the first write that failed, or 0. After a failure nothing
  /// more is kept, unless the end could be kept in the room it had.
  long firstError() const { return firstFailure; }

  /// Reads back what was kept: the start, what was left out, then the end. Errors as system
  /// error codes.
  struct ReadBack {
    ByteSource start;
    LeftOut leftOut;
    ByteSource end; ///< Reads nothing when nothing was left out: the start holds it all.
  };
  ReadBack readBack();

private:
  /// Reads the file's ranges in turn.
  ByteSource rangesOf(std::vector<FileRange> ranges);

  nuv::platform::ScratchFile file;
  KeptOutput kept;
  long firstFailure = 0;
};

} // namespace nuv_host

#endif
