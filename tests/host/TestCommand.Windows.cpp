/*
 * Gives the test command its Windows side: console output, an abrupt end, Ctrl-C handling and the
 * entry point. An event object carries the interrupt from the console handler to the waiting main
 * thread.
 */
#include "TestCommand.h"
#include "unicode/Utf8.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace test_command {

void writeToTerminal(const std::string& text) {
  // CONOUT$ names the console itself, so the text gets there even when standard output is
  // redirected.
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
  DWORD written = 0;
  WriteFile(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(console);
}

// Ends the process at once with status 3, whatever signal was asked for.
void raiseSignal(int) { ExitProcess(3); }

namespace {
// Manual reset: once set it stays set, so an interrupt that comes before the wait still counts.
HANDLE interruptCame = CreateEventW(nullptr, TRUE, FALSE, nullptr);
BOOL WINAPI noteInterrupt(DWORD event) {
  // FALSE passes other events on to the next handler.
  if (event != CTRL_C_EVENT)
    return FALSE;
  SetEvent(interruptCame);
  return TRUE;
}
} // namespace

void catchInterrupt() { SetConsoleCtrlHandler(noteInterrupt, TRUE); }

bool waitForInterrupt() { return WaitForSingleObject(interruptCame, 60000) == WAIT_OBJECT_0; }

} // namespace test_command

int wmain(int argc, wchar_t** argv) {
  // The bytes as written: no "\r" added before "\n", no Ctrl-Z ending the input.
  _setmode(0, _O_BINARY);
  _setmode(1, _O_BINARY);
  _setmode(2, _O_BINARY);
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i)
    arguments.push_back(nuv::unicode::utf8FromWide(argv[i]));
  return test_command::run(arguments);
}
