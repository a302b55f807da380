// Windows: the command line and paths are UTF-16, converted to and from UTF-8 here; standard
// streams carry bytes as they are, a console characters.
#include "HostPlatform.h"
#include "FileIo.Windows.h"
#include "Host.h"
#include "SystemMessage.h"
#include "unicode/Utf8.h"

#include <vector>
#include <windows.h>

namespace nuv_host {

namespace {

bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

} // namespace

long writeText(StandardStream stream, std::string_view text) {
  const HANDLE handle = GetStdHandle(stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
    return ERROR_INVALID_HANDLE;
  if (!isConsole(handle))
    return nuv::platform::writeAll(handle, text.data(), text.size());
  // A console shows characters, not bytes in a code page of its own choosing.
  const std::wstring characters = nuv::unicode::wideFromUtf8(text);
  return nuv::platform::writeAllToConsole(handle, characters.data(), characters.size());
}

bool errorsShareTheOutputTerminal() {
  return isConsole(GetStdHandle(STD_OUTPUT_HANDLE)) && isConsole(GetStdHandle(STD_ERROR_HANDLE));
}

std::optional<std::string> absolutePath(const std::string& path, std::string& reason) {
  const std::wstring widePath = nuv::unicode::wideFromUtf8(path);
  const DWORD size = GetFullPathNameW(widePath.c_str(), 0, nullptr, nullptr);
  std::wstring fullPath(size, L'\0');
  const DWORD length = size == 0 ? 0 : GetFullPathNameW(widePath.c_str(), size, fullPath.data(), nullptr);
  if (length == 0 || length >= size) {
    reason = nuv::platform::systemMessage(static_cast<long>(GetLastError()));
    return std::nullopt;
  }
  fullPath.resize(length);
  return nuv::unicode::utf8FromWide(fullPath);
}

long openForReading(const std::string& path, NativeHandle& file) {
  // Not inherited by a command the host starts; others may go on writing or removing it.
  file = CreateFileW(nuv::unicode::wideFromUtf8(path).c_str(), GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
  return file == INVALID_HANDLE_VALUE ? static_cast<long>(GetLastError()) : 0;
}

void closeFile(NativeHandle file) { CloseHandle(file); }

NativeHandle standardInput() { return GetStdHandle(STD_INPUT_HANDLE); }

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
    arguments.push_back(nuv::unicode::utf8FromWide(argv[i]));
  return nuv_host::runHost(arguments);
}
