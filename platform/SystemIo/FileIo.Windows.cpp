#include "FileIo.Windows.h"

#include <algorithm>
#include <windows.h>

namespace nuv::platform {

namespace {

/// The most one call is given to read or write: the system counts in 32 bits.
constexpr std::size_t largestPart = std::size_t{1} << 30;

DWORD partOf(std::size_t size) { return static_cast<DWORD>(std::min(size, largestPart)); }

/// The error of a write that failed, or that took nothing without saying why
/// (ERROR_WRITE_FAULT then, so that the loss never reads as success).
long lastWriteError() {
  const DWORD error = GetLastError();
  return static_cast<long>(error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT);
}

/// Has `write` (WriteFile or WriteConsoleW) take the units in order until it has taken all;
/// 0, else the error that stopped it.
template <typename Unit, typename Write> long writeEvery(const Unit* units, std::size_t size, Write&& write) {
  while (size > 0) {
    DWORD written = 0;
    if (!write(units, partOf(size), &written) || written == 0)
      return lastWriteError();
    units += written;
    size -= written;
  }
  return 0;
}

} // namespace

long readSome(NativeHandle file, char* buffer, std::size_t size, std::size_t& count) {
  count = 0;
  DWORD read = 0;
  if (!ReadFile(file, buffer, partOf(size), &read, nullptr)) {
    const DWORD error = GetLastError();
    // A pipe whose writers have all gone has ended.
    return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF ? 0 : static_cast<long>(error);
  }
  count = read;
  return 0;
}

long writeAll(NativeHandle file, const char* bytes, std::size_t size) {
  return writeEvery(bytes, size, [file](const char* part, DWORD partSize, DWORD* written) {
    return WriteFile(file, part, partSize, written, nullptr);
  });
}

bool writesCanSignal(NativeHandle) { return false; }

long writeAllWithoutSignal(NativeHandle file, const char* bytes, std::size_t size) {
  return writeAll(file, bytes, size);
}

long writeAllToConsole(NativeHandle console, const wchar_t* text, std::size_t size) {
  return writeEvery(text, size, [console](const wchar_t* part, DWORD partSize, DWORD* written) {
    return WriteConsoleW(console, part, partSize, written, nullptr);
  });
}

} // namespace nuv::platform
