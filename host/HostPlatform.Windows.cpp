// Windows: the command line and paths are UTF-16, converted to and from UTF-8 here; the C
// runtime's text mode is kept away from the bytes the host reads and writes.
#include "HostPlatform.h"
#include "Host.h"
#include "Utf16.h"

#include <fcntl.h>
#include <io.h>
#include <vector>
#include <windows.h>

namespace nuv_host {

namespace {

void writeAll(HANDLE file, std::string_view bytes) {
  DWORD written = 0;
  for (; !bytes.empty(); bytes.remove_prefix(written)) {
    if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) || written == 0)
      return;
  }
}

} // namespace

void writeText(StandardStream stream, std::string_view text) {
  const HANDLE handle = GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
    return;
  // A console shows characters, not bytes in a code page of its own choosing.
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode)) {
    const std::wstring characters = utf16FromUtf8(text);
    DWORD written = 0;
    WriteConsoleW(handle, characters.data(), static_cast<DWORD>(characters.size()), &written, nullptr);
    return;
  }
  writeAll(handle, text);
}

std::optional<std::string> absolutePath(const std::string& path, std::string& reason) {
  const std::wstring widePath = utf16FromUtf8(path);
  const DWORD size = GetFullPathNameW(widePath.c_str(), 0, nullptr, nullptr);
  std::wstring fullPath(size, L'\0');
  const DWORD length = size == 0 ? 0 : GetFullPathNameW(widePath.c_str(), size, fullPath.data(), nullptr);
  if (length == 0 || length >= size) {
    reason = "system error " + std::to_string(GetLastError());
    return std::nullopt;
  }
  fullPath.resize(length);
  return utf8FromUtf16(fullPath);
}

std::FILE* openForReading(const std::string& path) { return _wfopen(utf16FromUtf8(path).c_str(), L"rb"); }

std::FILE* standardInputBytes() {
  // Text mode would turn CRLF into LF, which the grammar does itself, and end the input
  // at the first Ctrl-Z byte.
  _setmode(_fileno(stdin), _O_BINARY);
  return stdin;
}

std::optional<std::string> standardOutputProblem() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == nullptr || output == INVALID_HANDLE_VALUE)
    return "standard output is closed";
  DWORD written = 0;
  if (GetFileType(output) == FILE_TYPE_PIPE && !WriteFile(output, "", 0, &written, nullptr) &&
      (GetLastError() == ERROR_NO_DATA || GetLastError() == ERROR_BROKEN_PIPE))
    return "standard output is a pipe whose reader has gone";
  return std::nullopt;
}

} // namespace nuv_host

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i)
    arguments.push_back(utf8FromUtf16(argv[i]));
  return nuv_host::runHost(arguments);
}
