#include "SignalWatch.Windows.h"

#include <csignal>
#include <cstring>
#include <windows.h>
// After windows.h, which they need.
#include <tlhelp32.h>
#include <winternl.h>

namespace nuv::platform {

namespace {

/// Set by the console's handler while the watch lives, for a wait to wake.
HANDLE interruptCame = nullptr;

/// While the command runs, the console's Ctrl-C and Ctrl-Break go to it, and the program only
/// notes them and stays, to show how the command ended.
BOOL WINAPI noteInterrupt(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
    return FALSE;
  SetEvent(interruptCame);
  return TRUE;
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

/// Whether the thread began at the console's control routine: kernel32's, or Wine's own. Under
/// Wine a thread tells where it begins only once it runs: one made but not yet run tells none,
/// and in a program that starts no thread of its own, it is the signal's.
bool bringsAnInterrupt(HANDLE thread) {
  static void* const kernelRoutine = exported(L"kernel32.dll", "CtrlRoutine");
  static void* const wineRoutine = exported(L"ntdll.dll", "__wine_ctrl_routine");
  static void* const queryAddress = exported(L"ntdll.dll", "NtQueryInformationThread");
  using Query = LONG(WINAPI*)(HANDLE, THREADINFOCLASS, void*, ULONG, ULONG*);
  Query query = nullptr;
  std::memcpy(&query, &queryAddress, sizeof query);
  void* start = nullptr;
  return query != nullptr && query(thread, ThreadQuerySetWin32StartAddress, &start, sizeof start, nullptr) == 0 &&
         (start == nullptr || start == kernelRoutine || start == wineRoutine);
}

} // namespace

SignalWatch::State::State() : event(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  interruptCame = event.get();
  SetConsoleCtrlHandler(noteInterrupt, TRUE);
}

SignalWatch::State::~State() {
  SetConsoleCtrlHandler(noteInterrupt, FALSE);
  interruptCame = nullptr;
}

bool SignalWatch::State::takeInterrupt() {
  if (WaitForSingleObject(event.get(), 0) != WAIT_OBJECT_0)
    return false;
  ResetEvent(event.get());
  return true;
}

void SignalWatch::State::awaitInterruptsUnderWay() const {
  const File snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot.isOpen())
    return;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry)) {
    if (entry.th32OwnerProcessID != GetCurrentProcessId() || entry.th32ThreadID == GetCurrentThreadId())
      continue;
    const File thread(OpenThread(SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID));
    if (thread.isOpen() && bringsAnInterrupt(thread.get()))
      WaitForSingleObject(thread.get(), INFINITE);
  }
}

SignalWatch::SignalWatch() : watched(std::make_unique<State>()) {}

SignalWatch::~SignalWatch() = default;

bool isInterrupt(int signal) { return signal == SIGINT; }

long interruptedExitStatus() { return static_cast<long>(STATUS_CONTROL_C_EXIT); }

std::string signalName(int signal) { return signal == SIGINT ? "Interrupt" : "signal " + std::to_string(signal); }

} // namespace nuv::platform
