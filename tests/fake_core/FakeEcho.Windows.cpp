/*
 * Writes the text to the standard output handle with one WriteFile call.
 */
#include "FakeCore.h"

#include <windows.h>

namespace fake {

void writeToStandardOutput(const std::string& text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

} // namespace fake
