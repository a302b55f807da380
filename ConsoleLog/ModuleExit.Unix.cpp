// The C++ runtime's own list of a shared object's termination handlers, keyed by the object's
// DSO handle: run by dlclose, or at exit. Plain atexit means the same only while nothing in
// the process interposes it; a sanitizer runtime does, and would run the handler at process
// exit, after the module is gone.
#include "ModuleExit.h"

extern "C" {
extern void* __dso_handle;
int __cxa_atexit(void (*handler)(void*), void* argument, void* dsoHandle);
}

namespace nuv::ConsoleLog {

namespace {
void runHandler(void* handler) { reinterpret_cast<void (*)()>(handler)(); }
} // namespace

bool atModuleExit(void (*handler)()) {
  return __cxa_atexit(runHandler, reinterpret_cast<void*>(handler), &__dso_handle) == 0;
}

} // namespace nuv::ConsoleLog
