#ifndef NUV_PLATFORM_TERMINALFOREGROUND_UNIX_H
#define NUV_PLATFORM_TERMINALFOREGROUND_UNIX_H

#include "File.h"

#include <sys/types.h>

namespace nuv::platform {

/// The controlling terminal's foreground, which a command in a process group of its own needs
/// to read the terminal or change its settings (a password prompt): handed to it when it stops
/// for want of it, and taken back when it ends or stops otherwise.
class TerminalForeground {
public:
  ~TerminalForeground() { takeBack(); }

  /// Gives the terminal to the group when the program has it to give; true then.
  bool giveTo(pid_t group);
  void takeBack();
  bool isGiven() const { return given; }

private:
  bool programHasIt();
  /// From the background too: SIGTTOU, which would stop the program for asking, is held back.
  void setForeground(pid_t group);

  File terminal;
  bool given = false;
};

} // namespace nuv::platform

#endif
