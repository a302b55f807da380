#include "OutputSpool.h"

#include "HostPlatform.h"
#include "SystemMessage.h"
#include "unicode/Utf8.h"

#include <windows.h>

namespace nuv_host {

OutputSpool::OutputSpool() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  const DWORD folderLength = GetTempPathW(MAX_PATH + 1, folder);
  if (folderLength == 0 || folderLength > MAX_PATH || GetTempFileNameW(folder, L"nuv", 0, name) == 0) {
    whyNotOpen = nuv::platform::systemMessage(static_cast<long>(GetLastError()));
    return;
  }
  // Not inherited by the command, and deleted when the host closes it.
  file = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    whyNotOpen = nuv::platform::systemMessage(static_cast<long>(GetLastError())) + " (" +
                 nuv::unicode::utf8FromWide(name) + ")";
    DeleteFileW(name);
    return;
  }
  open = true;
}

OutputSpool::~OutputSpool() {
  if (open)
    CloseHandle(file);
}

ByteSource OutputSpool::readBack() {
  const LARGE_INTEGER start{};
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) {
    const long seekError = static_cast<long>(GetLastError());
    return [seekError](char*, std::size_t) { return ReadResult{0, seekError}; };
  }
  return bytesOf(file);
}

} // namespace nuv_host
