#include "File.h"

#include "unicode/Utf8.h"

#include <windows.h>

namespace nuv::platform {

File::File(NativeHandle owned) : handle(owned == INVALID_HANDLE_VALUE ? noHandle : owned) {}

void File::close() {
  if (isOpen())
    CloseHandle(release());
}

long File::openForReading(const std::string& path, File& file) {
  // Not inherited by a command the program starts; others may go on writing or removing it.
  file = File(CreateFileW(unicode::wideFromUtf8(path).c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.isOpen() ? 0 : static_cast<long>(GetLastError());
}

} // namespace nuv::platform
