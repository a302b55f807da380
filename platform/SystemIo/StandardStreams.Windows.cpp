// Windows: standard streams carry bytes as they are, a console characters.
#include "StandardStreams.h"

#include "FileIo.Windows.h"
#include "unicode/Utf8.h"

#include <cstring>
#include <windows.h>

namespace nuv::platform {

namespace {

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

/// The file's identity: its volume and its number there. Wine gives it for what the Unix side
/// opened too, a pipe included, with the volume 0.
std::optional<FILE_ID_INFO> fileIdentity(HANDLE file) {
  FILE_ID_INFO identity{};
  if (!GetFileInformationByHandleEx(file, FileIdInfo, &identity, sizeof identity))
    return std::nullopt;
  return identity;
}

/// Whether the two handles name one object, as Windows 10 tells of any two (pipes among them);
/// false where it cannot tell.
bool sameObject(HANDLE one, HANDLE other) {
  using Comparison = BOOL(WINAPI*)(HANDLE, HANDLE);
  const HMODULE kernelBase = GetModuleHandleW(L"kernelbase.dll");
  const FARPROC found = kernelBase != nullptr ? GetProcAddress(kernelBase, "CompareObjectHandles") : nullptr;
  Comparison compare = nullptr;
  static_assert(sizeof compare == sizeof found);
  std::memcpy(&compare, &found, sizeof compare);
  return compare != nullptr && compare(one, other);
}

/// The same file or pipe: one object, or, for what Wine's Unix side opened (a handle of its own
/// for each descriptor), one file identity.
bool sameFile(HANDLE one, HANDLE other) {
  if (one == other || sameObject(one, other))
    return true;
  const std::optional<FILE_ID_INFO> first = fileIdentity(one);
  const std::optional<FILE_ID_INFO> second = fileIdentity(other);
  return first && second && GetFileType(one) == GetFileType(other) &&
         first->VolumeSerialNumber == second->VolumeSerialNumber &&
         std::memcmp(&first->FileId, &second->FileId, sizeof first->FileId) == 0;
}

} // namespace

NativeHandle standardInput() { return GetStdHandle(STD_INPUT_HANDLE); }

long writeText(StandardStream stream, std::string_view text) {
  const HANDLE handle = GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
    return ERROR_INVALID_HANDLE;
  if (!isConsole(handle))
    return writeAll(handle, text.data(), text.size());
  // A console shows characters, not bytes in a code page of its own choosing.
  const std::wstring characters = unicode::wideFromUtf8(text);
  return writeAllToConsole(handle, characters.data(), characters.size());
}

bool errorsGoWhereOutputGoes() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  // A process has one console.
  if (isConsole(output) || isConsole(error))
    return isConsole(output) && isConsole(error);
  return output != nullptr && output != INVALID_HANDLE_VALUE && sameFile(output, error);
}

std::optional<std::string> standardOutputProblem() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == nullptr || output == INVALID_HANDLE_VALUE)
    return "standard output is closed";
  return std::nullopt;
}

bool isGoneReader(long error) {
  // Under Wine a pipe of the Unix side whose reader has gone fails with the last.
  return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED;
}

int goneReaderStatus() { return 1; }

} // namespace nuv::platform
