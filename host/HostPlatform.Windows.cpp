// Windows: the command line and paths are UTF-16, converted to and from UTF-8 here; the C
// runtime's text mode is kept away from the bytes the host reads and writes.
#include "HostPlatform.h"
#include "Host.h"
#include "LastWriteError.Windows.h"
#include "unicode/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <vector>
#include <windows.h>

namespace nuv_host {

namespace {

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

/// 0 when every byte was written, else the error that stopped the writing.
DWORD writeAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD part = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    if (!WriteFile(file, bytes.data(), part, &written, nullptr) || written == 0)
      return lastWriteError();
    bytes.remove_prefix(written);
  }
  return 0;
}

/// A console shows characters, not bytes in a code page of its own choosing.
DWORD writeToConsole(HANDLE console, std::string_view text) {
  const std::wstring characters = nuv::unicode::wideFromUtf8(text);
  std::wstring_view rest = characters;
  while (!rest.empty()) {
    DWORD written = 0;
    if (!WriteConsoleW(console, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr) || written == 0)
      return lastWriteError();
    rest.remove_prefix(written);
  }
  return 0;
}

} // namespace

long writeText(StandardStream stream, std::string_view text) {
  const HANDLE handle = GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
    return ERROR_INVALID_HANDLE;
  return static_cast<long>(isConsole(handle) ? writeToConsole(handle, text) : writeAll(handle, text));
}

std::string systemErrorText(long code) {
  wchar_t* message = nullptr;
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                          FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&message), 0,
                                      nullptr);
  std::string text = length > 0 ? nuv::unicode::utf8FromWide(std::wstring_view(message, length)) : "system error";
  LocalFree(message);
  // The system's messages are sentences ending in a period and a line break.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  if (!text.empty() && text.back() == '.')
    text.pop_back();
  return text + " (error " + std::to_string(static_cast<unsigned long>(code)) + ")";
}

namespace {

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

bool errorsGoWhereOutputGoes() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  // A process has one console.
  if (isConsole(output) || isConsole(error))
    return isConsole(output) && isConsole(error);
  return output != nullptr && output != INVALID_HANDLE_VALUE && sameFile(output, error);
}

std::optional<std::string> absolutePath(const std::string& path, std::string& reason) {
  const std::wstring widePath = nuv::unicode::wideFromUtf8(path);
  const DWORD size = GetFullPathNameW(widePath.c_str(), 0, nullptr, nullptr);
  std::wstring fullPath(size, L'\0');
  const DWORD length = size == 0 ? 0 : GetFullPathNameW(widePath.c_str(), size, fullPath.data(), nullptr);
  if (length == 0 || length >= size) {
    reason = systemErrorText(static_cast<long>(GetLastError()));
    return std::nullopt;
  }
  fullPath.resize(length);
  return nuv::unicode::utf8FromWide(fullPath);
}

int openForReading(const std::string& path) {
  return _wopen(nuv::unicode::wideFromUtf8(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

void closeDescriptor(int descriptor) { _close(descriptor); }

int standardInputDescriptor() {
  // Text mode would turn CRLF into LF, which the grammar does itself, and end the input
  // at the first Ctrl-Z byte.
  _setmode(0, _O_BINARY);
  return 0;
}

ByteSource descriptorBytes(int descriptor) {
  return [descriptor](char* buffer, std::size_t size) {
    const int count = _read(descriptor, buffer, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
    return count >= 0 ? ReadResult{static_cast<std::size_t>(count), 0} : ReadResult{0, errno};
  };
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

} // namespace nuv_host

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i)
    arguments.push_back(nuv::unicode::utf8FromWide(argv[i]));
  return nuv_host::runHost(arguments);
}
