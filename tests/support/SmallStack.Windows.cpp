#include "SmallStack.h"

#include <windows.h>

namespace testing_support {

namespace {
DWORD WINAPI runWork(void* work) {
  (*static_cast<const std::function<void()>*>(work))();
  return 0;
}
} // namespace

bool runWithStackOf(std::size_t size, const std::function<void()>& work) {
  // Without the flag the size is what the thread commits at first, and it may grow up to the
  // program's default reservation.
  const HANDLE thread = CreateThread(nullptr, size, runWork, const_cast<std::function<void()>*>(&work),
                                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr)
    return false;
  const bool ended = WaitForSingleObject(thread, INFINITE) == WAIT_OBJECT_0;
  CloseHandle(thread);
  return ended;
}

} // namespace testing_support
