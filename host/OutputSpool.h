#ifndef NUV_HOST_OUTPUTSPOOL_H
#define NUV_HOST_OUTPUTSPOOL_H

#include "FileIo.h"
#include "LineReader.h"

#include <cstddef>
#include <string>

namespace nuv_host {

/// Where a command's output is kept while it runs: a temporary file no other program finds,
/// gone once the host closes it, so that output of any size costs no memory. Making it and
/// reading it back differ with the platform: OutputSpool.Unix.cpp, OutputSpool.Windows.cpp.
class OutputSpool {
public:
  /// Makes the file; when it cannot be made, isOpen() is false and reason() tells why.
  OutputSpool();
  ~OutputSpool();
  OutputSpool(const OutputSpool&) = delete;
  OutputSpool& operator=(const OutputSpool&) = delete;

  bool isOpen() const { return open; }
  const std::string& reason() const { return whyNotOpen; }

  /// Appends the bytes; after a failure, later bytes are dropped and firstError() tells why.
  void append(const char* bytes, std::size_t size) {
    if (firstFailure == 0)
      firstFailure = nuv::platform::writeAll(file, bytes, size);
  }
  /// Appends what comes through the pipe until every writer has closed it, or reading it
  /// fails.
  void appendAllFrom(nuv::platform::NativeHandle pipe);
  /// The system's error code of the first append that failed, or 0.
  long firstError() const { return firstFailure; }
  /// Reads what was appended, from the start; errors as system error codes.
  ByteSource readBack();

private:
  nuv::platform::NativeHandle file{};
  bool open = false;
  std::string whyNotOpen;
  long firstFailure = 0;
};

} // namespace nuv_host

#endif
