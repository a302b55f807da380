/*
 * Does on Windows what the requests need from the system, with UTF-8 strings inside the program
 * and wide ones where processes are started and arguments come in. Processes are known by their
 * ids, and a handle is held only as long as a call needs it. An interrupt arrives on a thread of
 * its own and is passed on through an event that waitForInterrupt waits for. Requests for signals
 * to other processes have no counterpart here and answer false.
 */
#include "TestCommand.h"
#include "ProgramLocation.h"
#include "WindowsCommandLine.h"
#include "unicode/Utf8.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace test_command {

void writeToTerminal(const std::string& text) {
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
  DWORD written = 0;
  WriteFile(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(console);
}

// The signal's number is not used: the status is 3 for each, as when the Microsoft runtime's own
// raise ends a program by default.
void raiseSignal(int) { ExitProcess(3); }

void waitFor(unsigned long milliseconds) { Sleep(milliseconds); }

long ownProcessId() { return static_cast<long>(GetCurrentProcessId()); }

long startAgain(const std::vector<std::string>& arguments, bool) {
  std::vector<std::string> command{nuv::platform::executablePath()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  // CreateProcessW takes one string rather than a list and may write into it, so it has to be a
  // buffer of our own.
  std::wstring commandLine = nuv::unicode::wideFromUtf8(nuv::platform::windowsCommandLine(command));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // The standard handles are passed on, so that the child keeps the output too.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return -1;
  // Closing the handles does not end the child; it runs on, known by its id.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<long>(process.dwProcessId);
}

bool isRunning(long processId) {
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId));
  if (process == nullptr)
    return false;
  // A process handle becomes signalled when the process ends, so a wait of 0 ms that times out
  // means it still runs.
  const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  CloseHandle(process);
  return running;
}

void endProcess(long processId) {
  const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(processId));
  if (process != nullptr) {
    TerminateProcess(process, 9);
    CloseHandle(process);
  }
}

bool ignoreSignal(int) { return false; }

bool signalParent(int) { return false; }

void readyOnceOrphaned(long) {}

std::string readTerminalLine() { return ""; }

namespace {
// Manual reset: once set it stays set, so an interrupt that comes before the wait begins is not
// lost.
HANDLE interruptCame = CreateEventW(nullptr, TRUE, FALSE, nullptr);
BOOL WINAPI noteInterrupt(DWORD event) {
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
