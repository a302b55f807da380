/*
 * Makes the spool's temporary file and moves in it with Win32 calls, handing failures on as system
 * error codes or text.
 */
#include "OutputSpool.h"

#include "SystemMessage.h"
#include "unicode/Utf8.h"

#include <windows.h>

namespace nuv_host {

bool OutputSpool::makeFile() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  const DWORD folderLength = GetTempPathW(MAX_PATH + 1, folder);
  // Given 0 as its number, GetTempFileNameW creates the file itself, so CREATE_ALWAYS then opens
  // one that exists.
  if (folderLength == 0 || folderLength > MAX_PATH || GetTempFileNameW(folder, L"nuv", 0, name) == 0) {
    whyNotOpen = nuv::platform::systemMessage(static_cast<long>(GetLastError()));
    return false;
  }
  // Not inherited by the command, and deleted when the host closes it.
  file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    whyNotOpen = nuv::platform::systemMessage(static_cast<long>(GetLastError())) + " (" +
                 nuv::unicode::utf8FromWide(name) + ")";
    // With no handle open, nothing else deletes the file; this comes after GetLastError, whose
    // value it could change.
    DeleteFileW(name);
    return false;
  }
  return true;
}

long OutputSpool::seekTo(std::uint64_t at) {
  LARGE_INTEGER position;
  position.QuadPart = static_cast<LONGLONG>(at);
  return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) ? 0 : static_cast<long>(GetLastError());
}

// True lets a growing ring settle for its present size; other errors freeze the spool.
bool OutputSpool::isDiskFull(long error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

long OutputSpool::cutShortError() { return ERROR_HANDLE_EOF; }

} // namespace nuv_host
