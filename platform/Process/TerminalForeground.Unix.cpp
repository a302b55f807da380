/*
 * Lends the controlling terminal's foreground to another process group and reclaims it for the
 * program's own, `given` marking a loan to undo.
 */
#include "TerminalForeground.Unix.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace nuv::platform {

bool TerminalForeground::giveTo(pid_t group) {
  if (!programHasIt())
    return false;
  setForeground(group);
  given = true;
  return true;
}

void TerminalForeground::takeBack() {
  // Without a loan nothing changes, so the destructor can follow an earlier call.
  if (given)
    setForeground(getpgrp());
  given = false;
}

bool TerminalForeground::programHasIt() {
  // Kept once open; a failed open is tried again at the next call.
  if (!terminal.isOpen())
    terminal = File(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  return terminal.isOpen() && tcgetpgrp(terminal.get()) == getpgrp();
}

void TerminalForeground::setForeground(pid_t group) {
  sigset_t ttou, previousMask;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &previousMask);
  tcsetpgrp(terminal.get(), group);
  // Restored rather than unblocked: SIGTTOU stays blocked if it was before.
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);
}

} // namespace nuv::platform
