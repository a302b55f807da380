#include "ChildProcess.h"

#include "File.h"
#include "ProgramSearch.Windows.h"
#include "SignalWatch.Windows.h"

#include <csignal>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

namespace nuv::platform {

namespace {

/// An inheritable copy of the program's standard input for the command; none without one.
File inheritableStandardInput() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE copy = nullptr;
  if (input == nullptr || input == INVALID_HANDLE_VALUE ||
      !DuplicateHandle(GetCurrentProcess(), input, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
    return File();
  return File(copy);
}

/// A pipe for the command's output whose read end the program reads with a time limit (an
/// anonymous pipe cannot be): a named pipe of this process's own, read overlapped, and its
/// write end, inheritable, opened by name. False, with the system's error, when it cannot be
/// made.
bool makeOutputPipe(File& readEnd, File& writeEnd) {
  static LONG made = 0;
  const std::wstring name = L"\\\\.\\pipe\\nuv_host-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(InterlockedIncrement(&made));
  readEnd = File(CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                  PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, 65536, 0, nullptr));
  if (!readEnd.isOpen())
    return false;
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  writeEnd = File(CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inheritable, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return writeEnd.isOpen();
}

/// The attribute list that hands the command just the handles it is given.
class InheritedHandles {
public:
  explicit InheritedHandles(std::vector<HANDLE> handles) : inherited(std::move(handles)) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    bytes.resize(size);
    made = InitializeProcThreadAttributeList(list(), 1, 0, &size) &&
           UpdateProcThreadAttribute(list(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited.data(),
                                     inherited.size() * sizeof(HANDLE), nullptr, nullptr);
  }
  ~InheritedHandles() {
    if (made)
      DeleteProcThreadAttributeList(list());
  }
  InheritedHandles(const InheritedHandles&) = delete;
  InheritedHandles& operator=(const InheritedHandles&) = delete;

  bool isMade() const { return made; }
  LPPROC_THREAD_ATTRIBUTE_LIST list() { return reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(bytes.data()); }

private:
  std::vector<HANDLE> inherited;
  std::vector<char> bytes;
  bool made = false;
};

} // namespace

struct ChildProcess::State {
  File job;
  File process;
  File output;
  File readDone{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  OVERLAPPED reading{};
  bool readPending = false;
  char chunk[65536];
  bool exited = false;
  DWORD exitCode = 0;

  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  ~State() {
    if (readPending) {
      // The system writes into `chunk` until the read is done.
      DWORD count = 0;
      CancelIo(output.get());
      GetOverlappedResult(output.get(), &reading, &count, TRUE);
    }
  }

  /// Starts a read of the output unless one is under way; true when it finished at once, its
  /// bytes taken in or the output found ended.
  bool startRead(OutputSink& sink) {
    if (!output.isOpen() || readPending)
      return false;
    reading = OVERLAPPED{};
    reading.hEvent = readDone.get();
    DWORD count = 0;
    if (ReadFile(output.get(), chunk, sizeof chunk, &count, &reading)) {
      sink.take(chunk, count);
      return true;
    }
    if (GetLastError() == ERROR_IO_PENDING) {
      readPending = true;
      return false;
    }
    output.close(); // ERROR_BROKEN_PIPE: every writer has closed it.
    return true;
  }

  /// Takes in a read that has finished.
  void finishRead(OutputSink& sink) {
    DWORD count = 0;
    if (GetOverlappedResult(output.get(), &reading, &count, FALSE)) {
      readPending = false;
      sink.take(chunk, count);
    } else if (GetLastError() != ERROR_IO_INCOMPLETE) {
      readPending = false;
      output.close();
    }
  }

  void followProcess() {
    if (!exited && WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0) {
      exited = true;
      GetExitCodeProcess(process.get(), &exitCode);
    }
  }
};

ChildProcess::ChildProcess(std::unique_ptr<State> started) : state(std::move(started)) {}
ChildProcess::ChildProcess(ChildProcess&&) noexcept = default;
ChildProcess& ChildProcess::operator=(ChildProcess&&) noexcept = default;
ChildProcess::~ChildProcess() = default;

std::variant<ChildProcess, StartFailure> ChildProcess::start(const std::vector<std::string>& command) {
  std::variant<ProgramStart, StartFailure> prepared = prepareStart(command);
  if (const auto* failed = std::get_if<StartFailure>(&prepared))
    return *failed;
  ProgramStart& program = std::get<ProgramStart>(prepared);
  auto state = std::make_unique<State>();
  File writeEnd;
  if (!makeOutputPipe(state->output, writeEnd))
    return failureToStart(GetLastError(), command.front());
  const File input = inheritableStandardInput();

  // The command inherits only the handles it is given, never others of the program's that are
  // inheritable (its own standard output and error as its parent gave them), which a process
  // the command leaves behind would hold open.
  std::vector<HANDLE> handed{writeEnd.get()};
  if (input.isOpen())
    handed.push_back(input.get());
  InheritedHandles inherited(handed);
  if (!inherited.isMade())
    return failureToStart(GetLastError(), command.front());
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = input.get();
  startup.StartupInfo.hStdOutput = writeEnd.get();
  startup.StartupInfo.hStdError = writeEnd.get();
  startup.lpAttributeList = inherited.list();
  PROCESS_INFORMATION process{};
  // Suspended until it is in its job, so that every process it starts is in the job too.
  if (!CreateProcessW(program.program.c_str(), program.commandLine.data(), nullptr, nullptr, TRUE,
                      CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr, &startup.StartupInfo,
                      &process))
    return failureToStart(GetLastError(), command.front());
  state->process = File(process.hProcess);
  const File thread(process.hThread);
  // Without a job (a system that does not nest them), ending the command ends only itself.
  state->job = File(CreateJobObjectW(nullptr, nullptr));
  if (state->job.isOpen() && !AssignProcessToJobObject(state->job.get(), process.hProcess))
    state->job.close();
  ResumeThread(thread.get());
  return ChildProcess(std::move(state));
}

ChildActivity ChildProcess::wait(std::chrono::milliseconds longest, SignalWatch& signals, OutputSink& sink) {
  State& s = *state;
  // Output that was there at once, or its end, is taken in without waiting, so that a command
  // that writes without a pause still lets the program see what else happens.
  const bool outputTaken = s.startRead(sink);
  HANDLE waited[3];
  DWORD count = 0;
  waited[count++] = signals.state().interruptEvent();
  if (s.readPending)
    waited[count++] = s.readDone.get();
  if (!s.exited)
    waited[count++] = s.process.get();
  WaitForMultipleObjects(count, waited, FALSE, outputTaken ? 0 : static_cast<DWORD>(longest.count()));

  // The interrupt is taken after the command is looked at: the console gives it to the program
  // and to the command each on a thread of its own, so it may reach the program just before the
  // command ends of it, and it must then be seen with that end, not after the step is over.
  if (s.readPending)
    s.finishRead(sink);
  const bool wasRunning = !s.exited;
  s.followProcess();
  if (wasRunning && s.exited)
    signals.state().awaitInterruptsUnderWay();
  ChildActivity activity;
  if (signals.state().takeInterrupt())
    activity.signal = SIGINT;
  activity.exited = s.exited;
  activity.outputEnded = !s.output.isOpen();
  return activity;
}

void ChildProcess::passOn(int) {}

void ChildProcess::askToEnd() { endAll(); }

void ChildProcess::endAll() {
  if (state->job.isOpen())
    TerminateJobObject(state->job.get(), 1);
  else if (!state->exited)
    TerminateProcess(state->process.get(), 1);
}

bool ChildProcess::anyProcessLeft() const {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
  if (state->job.isOpen() && QueryInformationJobObject(state->job.get(), JobObjectBasicAccountingInformation,
                                                       &accounting, sizeof accounting, nullptr))
    return accounting.ActiveProcesses > 0;
  return !state->exited;
}

ProcessExit ChildProcess::exit() const { return {false, static_cast<long>(state->exitCode)}; }

} // namespace nuv::platform
