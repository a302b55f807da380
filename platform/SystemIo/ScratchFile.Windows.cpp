/*
 * Keeps scratch data in a uniquely named file in the temporary folder, opened without sharing.
 * Each read and write passes its offset in an OVERLAPPED, so it does not depend on where the last
 * one ended. One call moves at most largestPart bytes: writeAt loops over the rest, while readAt
 * may return fewer bytes than asked.
 */
#include "ScratchFile.h"

#include "SystemMessage.h"
#include "unicode/Utf8.h"

#include <algorithm>
#include <windows.h>

namespace nuv::platform {

namespace {

/// The most one call is given: the system counts in 32 bits.
constexpr std::size_t largestPart = std::size_t{1} << 30;

// Splits the offset into 32-bit halves: 0x100000005 gives Offset 5 and OffsetHigh 1.
OVERLAPPED at(std::uint64_t offset) {
  OVERLAPPED position{};
  position.Offset = static_cast<DWORD>(offset);
  position.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return position;
}

} // namespace

ScratchFile::ScratchFile() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  const DWORD folderLength = GetTempPathW(MAX_PATH + 1, folder);
  // Given 0 as its number, GetTempFileNameW creates the file to claim the name, so the open below
  // must accept one that exists.
  if (folderLength == 0 || folderLength > MAX_PATH || GetTempFileNameW(folder, L"nuv", 0, name) == 0) {
    whyNotOpen = systemMessage(static_cast<long>(GetLastError()));
    return;
  }
  // Not inherited by a command the program starts, and deleted when it is closed.
  file = File(CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (!file.isOpen()) {
    whyNotOpen = systemMessage(static_cast<long>(GetLastError())) + " (" + unicode::utf8FromWide(name) + ")";
    // With no handle to delete it on close, the claimed file would stay behind.
    DeleteFileW(name);
  }
}

long ScratchFile::writeAt(std::uint64_t offset, const char* bytes, std::size_t size) {
  while (size > 0) {
    OVERLAPPED position = at(offset);
    DWORD written = 0;
    if (!WriteFile(file.get(), bytes, static_cast<DWORD>(std::min(size, largestPart)), &written, &position))
      return static_cast<long>(GetLastError());
    if (written == 0)
      return ERROR_WRITE_FAULT;
    bytes += written;
    size -= written;
    offset += written;
  }
  return 0;
}

long ScratchFile::readAt(std::uint64_t offset, char* buffer, std::size_t size, std::size_t& count) {
  count = 0;
  OVERLAPPED position = at(offset);
  DWORD read = 0;
  if (!ReadFile(file.get(), buffer, static_cast<DWORD>(std::min(size, largestPart)), &read, &position)) {
    const DWORD error = GetLastError();
    // A read starting at the end fails with ERROR_HANDLE_EOF, which is told as success with count
    // 0.
    return error == ERROR_HANDLE_EOF ? 0 : static_cast<long>(error);
  }
  count = read;
  return 0;
}

bool ScratchFile::isFull(long error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

long ScratchFile::cutShortError() { return ERROR_HANDLE_EOF; }

} // namespace nuv::platform
