// POSIX: the command line is bytes, taken as UTF-8.
#include "ProgramEntry.h"

#include <csignal>

int main(int argc, char** argv) {
  // A reader that goes away, or a file that reaches its size limit, fails the writes
  // instead of ending the program unannounced.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  // Ignored, as a parent may leave it, the system would take a child's status away before
  // the program could wait for it.
  std::signal(SIGCHLD, SIG_DFL);
  return nuv::platform::programMain(std::vector<std::string>(argv + 1, argv + argc));
}
