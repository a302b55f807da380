#include "Command.h"
#include "CommandStart.Windows.h"

#include "SystemMessage.h"
#include "unicode/Utf8.h"

#include <utility>
#include <variant>
#include <windows.h>

namespace nuv_host {

namespace {

class Handle {
public:
  explicit Handle(HANDLE owned = nullptr) : handle(owned) {}
  ~Handle() { close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  HANDLE get() const { return handle; }
  HANDLE* receive() { return &handle; }
  bool valid() const { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
  void close() {
    if (valid())
      CloseHandle(handle);
    handle = nullptr;
  }

private:
  HANDLE handle;
};

/// Set by the handler while the command runs.
volatile LONG interrupted = 0;

/// While the command runs, the console's Ctrl-C and Ctrl-Break go to it, and the host only
/// notes them and stays, to show how the command ended.
BOOL WINAPI noteInterrupt(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
    return FALSE;
  InterlockedExchange(&interrupted, 1);
  return TRUE;
}

class InterruptsNoted {
public:
  InterruptsNoted() {
    InterlockedExchange(&interrupted, 0);
    SetConsoleCtrlHandler(noteInterrupt, TRUE);
  }
  ~InterruptsNoted() { SetConsoleCtrlHandler(noteInterrupt, FALSE); }
  InterruptsNoted(const InterruptsNoted&) = delete;
  InterruptsNoted& operator=(const InterruptsNoted&) = delete;

  bool came() const { return InterlockedCompareExchange(&interrupted, 0, 0) != 0; }
};

/// An inheritable copy of the host's standard input for the command, or null without one.
HANDLE inheritableStandardInput() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE copy = nullptr;
  if (input == nullptr || input == INVALID_HANDLE_VALUE ||
      !DuplicateHandle(GetCurrentProcess(), input, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
    return nullptr;
  return copy;
}

} // namespace

CommandOutcome runCapturingOutput(const std::vector<std::string>& command, OutputSpool& spool) {
  std::variant<ProgramStart, CommandOutcome> prepared = prepareStart(command);
  if (const auto* failed = std::get_if<CommandOutcome>(&prepared))
    return *failed;
  ProgramStart& start = std::get<ProgramStart>(prepared);
  Handle readEnd, writeEnd;
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  if (!CreatePipe(readEnd.receive(), writeEnd.receive(), &inheritable, 0))
    return failureToStart(GetLastError(), command.front());
  SetHandleInformation(readEnd.get(), HANDLE_FLAG_INHERIT, 0);
  Handle input(inheritableStandardInput());

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.get();
  startup.hStdOutput = writeEnd.get();
  startup.hStdError = writeEnd.get();
  PROCESS_INFORMATION process{};
  const InterruptsNoted interrupts;
  if (!CreateProcessW(start.program.c_str(), start.commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process))
    return failureToStart(GetLastError(), command.front());
  const Handle processHandle(process.hProcess);
  const Handle threadHandle(process.hThread);
  writeEnd.close();
  input.close();
  spool.appendAllFrom(readEnd.get());
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  if (!GetExitCodeProcess(process.hProcess, &code))
    return {CommandOutcome::Kind::CannotRun, static_cast<long>(GetLastError()),
            nuv::platform::systemMessage(static_cast<long>(GetLastError()))};
  // A process that Ctrl-C ends exits with STATUS_CONTROL_C_EXIT; Wine's ends with 0.
  if (interrupts.came() && code == 0)
    return {CommandOutcome::Kind::Interrupted, static_cast<long>(STATUS_CONTROL_C_EXIT), {}};
  return {CommandOutcome::Kind::Exited, static_cast<long>(code), {}};
}

} // namespace nuv_host
