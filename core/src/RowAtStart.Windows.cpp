#include "RowAtStart.h"

#include <windows.h>

namespace nuv::detail {

namespace {

/// The byte at `offset`, read through a handle of its own, so that the output's file pointer
/// stays where it is; -1 when it cannot be read (under Wine, a file the Unix side opened).
int byteAt(HANDLE file, LONGLONG offset) {
  const HANDLE reader = ReOpenFile(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
  if (reader == INVALID_HANDLE_VALUE)
    return -1;
  unsigned char byte = 0;
  DWORD read = 0;
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  const bool ok = ReadFile(reader, &byte, 1, &read, &at) && read == 1;
  CloseHandle(reader);
  return ok ? byte : -1;
}

} // namespace

RowAtStart rowAtStartOf(HANDLE output) {
  const DWORD type = GetFileType(output);
  if (type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR)
    return RowAtStart::Ended;
  if (type != FILE_TYPE_DISK)
    return RowAtStart::MayBeOpen;
  // Text goes where the file pointer stands. One opened for appending that has not been
  // written to yet stands at 0: such a file is taken as ended.
  LARGE_INTEGER next{};
  if (!SetFilePointerEx(output, LARGE_INTEGER{}, &next, FILE_CURRENT) || next.QuadPart <= 0)
    return RowAtStart::Ended;
  const int last = byteAt(output, next.QuadPart - 1);
  return last == -1 || last == '\n' ? RowAtStart::Ended : RowAtStart::MayBeOpen;
}

} // namespace nuv::detail
