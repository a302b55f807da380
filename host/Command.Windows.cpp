#include "Command.h"
#include "CommandStart.Windows.h"

#include "SystemMessage.h"
#include "unicode/Utf8.h"

#include <csignal>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>
// After windows.h, which they need.
#include <tlhelp32.h>
#include <winternl.h>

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
  void reset(HANDLE owned) {
    close();
    handle = owned;
  }
  void close() {
    if (valid())
      CloseHandle(handle);
    handle = nullptr;
  }

private:
  HANDLE handle;
};

/// Set by the console's handler while the command runs, for the wait to wake.
HANDLE interruptCame = nullptr;

/// While the command runs, the console's Ctrl-C and Ctrl-Break go to it, and the host only
/// notes them and stays, to show how the command ended.
BOOL WINAPI noteInterrupt(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
    return FALSE;
  SetEvent(interruptCame);
  return TRUE;
}

class InterruptsNoted {
public:
  InterruptsNoted() : event(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    interruptCame = event.get();
    SetConsoleCtrlHandler(noteInterrupt, TRUE);
  }
  ~InterruptsNoted() {
    SetConsoleCtrlHandler(noteInterrupt, FALSE);
    interruptCame = nullptr;
  }
  InterruptsNoted(const InterruptsNoted&) = delete;
  InterruptsNoted& operator=(const InterruptsNoted&) = delete;

  HANDLE handle() const { return event.get(); }
  /// True once for each time interrupts came.
  bool take() {
    if (WaitForSingleObject(event.get(), 0) != WAIT_OBJECT_0)
      return false;
    ResetEvent(event.get());
    return true;
  }

private:
  Handle event;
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

/// A pipe for the command's output whose read end the host reads with a time limit (an
/// anonymous pipe cannot be): a named pipe of this process's own, read overlapped, and its
/// write end, inheritable, opened by name. False, with the system's error, when it cannot be
/// made.
bool makeOutputPipe(Handle& readEnd, Handle& writeEnd) {
  static LONG made = 0;
  const std::wstring name = L"\\\\.\\pipe\\nuv_host-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(InterlockedIncrement(&made));
  readEnd.reset(CreateNamedPipeW(name.c_str(),
                                 PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                 PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, 65536, 0, nullptr));
  if (!readEnd.valid())
    return false;
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  writeEnd.reset(
      CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inheritable, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return writeEnd.valid();
}

/// The address of a function the module exports, or null.
void* exported(const wchar_t* module, const char* name) {
  const HMODULE loaded = GetModuleHandleW(module);
  const FARPROC found = loaded != nullptr ? GetProcAddress(loaded, name) : nullptr;
  void* address = nullptr;
  static_assert(sizeof address == sizeof found);
  std::memcpy(&address, &found, sizeof address);
  return address;
}

/// Waits until every thread that the console started in this process to give it a Ctrl-C has
/// run the handlers. The console starts one in each process attached to it, in no set order, so
/// the command can have ended of a Ctrl-C before the host's handler has noted it; the host's
/// thread is there by then (under Wine it is started as the signal comes, before the host can
/// see anything else), and these threads begin at the console's control routine.
void waitForConsoleControlThreads() {
  static void* const kernelRoutine = exported(L"kernel32.dll", "CtrlRoutine");
  static void* const wineRoutine = exported(L"ntdll.dll", "__wine_ctrl_routine");
  static void* const queryAddress = exported(L"ntdll.dll", "NtQueryInformationThread");
  using Query = LONG(WINAPI*)(HANDLE, THREADINFOCLASS, void*, ULONG, ULONG*);
  Query query = nullptr;
  std::memcpy(&query, &queryAddress, sizeof query);
  const Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (query == nullptr || !snapshot.valid())
    return;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry)) {
    if (entry.th32OwnerProcessID != GetCurrentProcessId() || entry.th32ThreadID == GetCurrentThreadId())
      continue;
    const Handle thread(OpenThread(SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID));
    void* start = nullptr;
    // Under Wine a thread tells where it begins only once it runs: one made but not yet run
    // tells none, and in the host, which starts no thread of its own, it is the signal's.
    if (thread.valid() &&
        query(thread.get(), ThreadQuerySetWin32StartAddress, &start, sizeof start, nullptr) == 0 &&
        (start == nullptr || start == kernelRoutine || start == wineRoutine))
      WaitForSingleObject(thread.get(), INFINITE);
  }
}

} // namespace

struct CommandProcess::State {
  InterruptsNoted interrupts;
  Handle job;
  Handle process;
  Handle output;
  Handle readDone{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  OVERLAPPED reading{};
  bool readPending = false;
  char chunk[65536];
  bool exited = false;
  DWORD exitCode = 0;

  ~State() {
    if (readPending) {
      // The system writes into `chunk` until the read is done.
      DWORD count = 0;
      CancelIo(output.get());
      GetOverlappedResult(output.get(), &reading, &count, TRUE);
    }
  }

  void endOutput() { output.close(); }

  /// Starts a read of the output unless one is under way; true when it finished at once, its
  /// bytes taken in or the output found ended.
  bool startRead(OutputSpool& spool) {
    if (!output.valid() || readPending)
      return false;
    reading = OVERLAPPED{};
    reading.hEvent = readDone.get();
    DWORD count = 0;
    if (ReadFile(output.get(), chunk, sizeof chunk, &count, &reading)) {
      spool.append(chunk, count);
      return true;
    }
    if (GetLastError() == ERROR_IO_PENDING) {
      readPending = true;
      return false;
    }
    endOutput(); // ERROR_BROKEN_PIPE: every writer has closed it.
    return true;
  }

  /// Takes in a read that has finished.
  void finishRead(OutputSpool& spool) {
    DWORD count = 0;
    if (GetOverlappedResult(output.get(), &reading, &count, FALSE)) {
      readPending = false;
      spool.append(chunk, count);
    } else if (GetLastError() != ERROR_IO_INCOMPLETE) {
      readPending = false;
      endOutput();
    }
  }

  void followProcess() {
    if (!exited && WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0) {
      exited = true;
      GetExitCodeProcess(process.get(), &exitCode);
    }
  }
};

CommandProcess::CommandProcess(std::unique_ptr<State> started) : state(std::move(started)) {}

CommandProcess::~CommandProcess() = default;

std::variant<std::unique_ptr<CommandProcess>, CommandOutcome>
CommandProcess::start(const std::vector<std::string>& command) {
  std::variant<ProgramStart, CommandOutcome> prepared = prepareStart(command);
  if (const auto* failed = std::get_if<CommandOutcome>(&prepared))
    return *failed;
  ProgramStart& program = std::get<ProgramStart>(prepared);
  auto state = std::make_unique<State>();
  Handle writeEnd;
  if (!makeOutputPipe(state->output, writeEnd))
    return failureToStart(GetLastError(), command.front());
  Handle input(inheritableStandardInput());

  // The command inherits only the handles it is given, never others of the host's that are
  // inheritable (its own standard output and error as its parent gave them), which a process
  // the command leaves behind would hold open.
  HANDLE inherited[2] = {writeEnd.get(), input.get()};
  const DWORD inheritedCount = input.valid() ? 2 : 1;
  SIZE_T listSize = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
  std::vector<char> listBytes(listSize);
  const auto list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listBytes.data());
  if (!InitializeProcThreadAttributeList(list, 1, 0, &listSize) ||
      !UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, inheritedCount * sizeof(HANDLE),
                                 nullptr, nullptr))
    return failureToStart(GetLastError(), command.front());
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = input.get();
  startup.StartupInfo.hStdOutput = writeEnd.get();
  startup.StartupInfo.hStdError = writeEnd.get();
  startup.lpAttributeList = list;
  PROCESS_INFORMATION process{};
  // Suspended until it is in its job, so that every process it starts is in the job too.
  const BOOL created = CreateProcessW(program.program.c_str(), program.commandLine.data(), nullptr, nullptr, TRUE,
                                      CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                                      &startup.StartupInfo, &process);
  const DWORD startError = GetLastError();
  DeleteProcThreadAttributeList(list);
  if (!created)
    return failureToStart(startError, command.front());
  state->process.reset(process.hProcess);
  const Handle thread(process.hThread);
  // Without a job (a system that does not nest them), ending the command ends only itself.
  state->job.reset(CreateJobObjectW(nullptr, nullptr));
  if (state->job.valid() && !AssignProcessToJobObject(state->job.get(), process.hProcess))
    state->job.close();
  ResumeThread(thread.get());
  return std::unique_ptr<CommandProcess>(new CommandProcess(std::move(state)));
}

CommandActivity CommandProcess::wait(std::chrono::milliseconds longest, OutputSpool& spool) {
  State& s = *state;
  // Output that was there at once, or its end, is taken in without waiting, so that a command
  // that writes without a pause still lets the step see what else happens.
  const bool outputTaken = s.startRead(spool);
  HANDLE waited[3];
  DWORD count = 0;
  waited[count++] = s.interrupts.handle();
  if (s.readPending)
    waited[count++] = s.readDone.get();
  if (!s.exited)
    waited[count++] = s.process.get();
  WaitForMultipleObjects(count, waited, FALSE, outputTaken ? 0 : static_cast<DWORD>(longest.count()));

  // The interrupt is taken after the command is looked at: the console gives it to the host
  // and to the command each on a thread of its own, so it may reach the host just before the
  // command ends of it, and it must then be seen with that end, not after the step is over.
  if (s.readPending)
    s.finishRead(spool);
  const bool wasRunning = !s.exited;
  s.followProcess();
  if (wasRunning && s.exited)
    waitForConsoleControlThreads();
  CommandActivity activity;
  if (s.interrupts.take())
    activity.signal = SIGINT;
  activity.exited = s.exited;
  activity.outputEnded = !s.output.valid();
  return activity;
}

void CommandProcess::passOn(int) {}

void CommandProcess::askToEnd() { endAll(); }

void CommandProcess::endAll() {
  if (state->job.valid())
    TerminateJobObject(state->job.get(), 1);
  else if (!state->exited)
    TerminateProcess(state->process.get(), 1);
}

bool CommandProcess::anyProcessLeft() const {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
  if (state->job.valid() && QueryInformationJobObject(state->job.get(), JobObjectBasicAccountingInformation,
                                                      &accounting, sizeof accounting, nullptr))
    return accounting.ActiveProcesses > 0;
  return !state->exited;
}

CommandOutcome CommandProcess::outcome() const {
  return {CommandOutcome::Kind::Exited, static_cast<long>(state->exitCode), {}};
}

long interruptedStatus() { return static_cast<long>(STATUS_CONTROL_C_EXIT); }

std::string signalDescription(int signal) {
  return signal == SIGINT ? "Interrupt" : "signal " + std::to_string(signal);
}

} // namespace nuv_host
