// Windows: a named mutex, its name the identity of the file or console standard output reaches.
#include "StandardOutputLock.h"

#include "File.h"
#include "HeldOutputs.h"
#include "SignalWatch.Windows.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace nuv::platform {

namespace {

std::string hex(unsigned long long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%llx", value);
  return text;
}

std::string hex(const BYTE* bytes, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
    text += digits;
  }
  return text;
}

/// What the output is, for every process that reaches it: a console (its window, which each
/// process attached to it is told), or a file on a disk (its volume and its number there);
/// nullopt for a pipe or a device, or where the system does not tell.
std::optional<std::string> identityOf(HANDLE output) {
  DWORD mode = 0;
  if (GetConsoleMode(output, &mode) != 0) {
    const HWND window = GetConsoleWindow();
    if (window == nullptr)
      return std::nullopt;
    return "console-" + hex(reinterpret_cast<std::uintptr_t>(window));
  }
  FILE_ID_INFO file{};
  if (GetFileType(output) != FILE_TYPE_DISK || !GetFileInformationByHandleEx(output, FileIdInfo, &file, sizeof file))
    return std::nullopt;
  return "file-" + hex(file.VolumeSerialNumber) + "-" + hex(file.FileId.Identifier, sizeof file.FileId.Identifier);
}

/// The variable's value, null when it is unset.
std::optional<std::string> variableValue() {
  const DWORD size = GetEnvironmentVariableA(heldOutputs::variable, nullptr, 0);
  if (size == 0)
    return std::nullopt;
  std::vector<char> value(size);
  if (GetEnvironmentVariableA(heldOutputs::variable, value.data(), size) >= size)
    return std::nullopt;
  return std::string(value.data());
}

const char* valueOrNull(const std::optional<std::string>& value) { return value ? value->c_str() : nullptr; }

} // namespace

struct StandardOutputLock::State {
  /// The mutex of the output; none when the output cannot be locked.
  File mutex;
  std::string identity;
  bool taken = false;

  /// Takes what a wait's result says: true once the mutex is held, or found unusable.
  bool took(DWORD result) {
    if (result == WAIT_TIMEOUT)
      return false;
    // Abandoned by a process that ended holding it: held now all the same. A mutex that
    // cannot be waited for is no lock.
    if (result != WAIT_OBJECT_0 && result != WAIT_ABANDONED_0)
      mutex.close();
    taken = true;
    if (mutex.isOpen()) {
      const std::optional<std::string> value = variableValue();
      SetEnvironmentVariableA(heldOutputs::variable, heldOutputs::naming(valueOrNull(value), identity).c_str());
    }
    return true;
  }
};

StandardOutputLock::StandardOutputLock() : state(std::make_unique<State>()) {
  const std::optional<std::string> identity = identityOf(GetStdHandle(STD_OUTPUT_HANDLE));
  if (!identity || heldOutputs::names(valueOrNull(variableValue()), *identity))
    return;
  state->identity = *identity;
  const std::wstring name = L"Local\\nuv_host-output-" + std::wstring(identity->begin(), identity->end());
  state->mutex = File(CreateMutexW(nullptr, FALSE, name.c_str()));
}

StandardOutputLock::~StandardOutputLock() {
  if (state->taken && state->mutex.isOpen())
    ReleaseMutex(state->mutex.get());
}

bool StandardOutputLock::tryTake() {
  State& s = *state;
  if (s.taken)
    return true;
  return s.took(s.mutex.isOpen() ? WaitForSingleObject(s.mutex.get(), 0) : WAIT_FAILED);
}

LockWait StandardOutputLock::waitToTake(std::chrono::milliseconds longest, SignalWatch& signals) {
  State& s = *state;
  if (s.taken || !s.mutex.isOpen())
    return {tryTake(), 0};
  const HANDLE waited[2] = {s.mutex.get(), signals.state().interruptEvent()};
  const DWORD result = WaitForMultipleObjects(2, waited, FALSE, static_cast<DWORD>(longest.count()));
  if (result == WAIT_OBJECT_0 + 1 && signals.state().takeInterrupt())
    return {false, SIGINT};
  return {s.took(result == WAIT_OBJECT_0 + 1 ? WAIT_TIMEOUT : result), 0};
}

} // namespace nuv::platform
