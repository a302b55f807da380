#include "SignalWatch.Unix.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace nuv::platform {

namespace {

/// One bit for each signal that came and has not been taken yet.
std::atomic<std::uint64_t> notedSignals{0};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

std::uint64_t bitOf(int signal) { return std::uint64_t{1} << signal; }

extern "C" void noteSignal(int signal) { notedSignals.fetch_or(bitOf(signal), std::memory_order_relaxed); }

/// Takes the notes of the signals in `mask` that came.
std::uint64_t take(std::uint64_t mask) { return notedSignals.fetch_and(~mask, std::memory_order_relaxed) & mask; }

} // namespace

SignalWatch::State::State() {
  sigemptyset(&watched);
  for (const int signal : passed) {
    struct sigaction was {};
    if (sigaction(signal, nullptr, &was) == 0 && was.sa_handler != SIG_IGN)
      sigaddset(&watched, signal);
  }
  for (const int signal : followed)
    sigaddset(&watched, signal);
  // Held back outside a wait, so that a handler only ever interrupts one.
  pthread_sigmask(SIG_BLOCK, &watched, &maskBefore);
  waitingMask = maskBefore;
  for (const int signal : passed)
    watch(signal);
  for (const int signal : followed)
    watch(signal);
}

SignalWatch::State::~State() {
  for (std::size_t i = 0; i < installedCount; ++i)
    sigaction(installed[i], &previous[i], nullptr);
  // What came after the last wait is not for the program's own handling: taken back before
  // the mask it had is restored.
  const timespec noWait{0, 0};
  while (sigtimedwait(&watched, nullptr, &noWait) > 0 || errno == EINTR) {
  }
  take(~std::uint64_t{0});
  pthread_sigmask(SIG_SETMASK, &maskBefore, nullptr);
}

void SignalWatch::State::watch(int signal) {
  if (sigismember(&watched, signal) != 1)
    return;
  struct sigaction noting {};
  noting.sa_handler = noteSignal;
  sigfillset(&noting.sa_mask);
  sigaction(signal, &noting, &previous[installedCount]);
  installed[installedCount++] = signal;
  sigdelset(&waitingMask, signal);
}

int SignalWatch::State::takePassedOn() {
  std::uint64_t mask = 0;
  for (const int signal : passed)
    mask |= bitOf(signal);
  const std::uint64_t came = take(mask);
  for (const int signal : passed) {
    if ((came & bitOf(signal)) != 0)
      return signal;
  }
  return 0;
}

bool SignalWatch::State::takeContinued() { return take(bitOf(SIGCONT)) != 0; }

SignalWatch::SignalWatch() : watched(std::make_unique<State>()) {}

SignalWatch::~SignalWatch() = default;

bool isInterrupt(int signal) { return signal == SIGINT; }

long interruptedExitStatus() { return 128 + SIGINT; }

std::string signalName(int signal) { return strsignal(signal); }

} // namespace nuv::platform
