#include "TestCommand.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace test_command {

// /dev/tty reaches the terminal even when the standard streams are redirected; without a
// controlling terminal nothing is written.
void writeToTerminal(const std::string& text) {
  const int terminal = open("/dev/tty", O_WRONLY);
  if (terminal < 0)
    return;
  if (write(terminal, text.data(), text.size()) < 0) {
    // Nothing to do: the test waiting for the text will say it never came.
  }
  close(terminal);
}

void raiseSignal(int signal) { raise(signal); }

namespace {
volatile std::sig_atomic_t interrupted = 0;
extern "C" void noteInterrupt(int) { interrupted = 1; }
} // namespace

void catchInterrupt() { signal(SIGINT, noteInterrupt); }

bool waitForInterrupt() {
  // Short sleeps: a sanitizer's runtime may hold a signal back until a sleep has ended.
  for (int i = 0; i < 600 && interrupted == 0; ++i)
    usleep(100000);
  return interrupted != 0;
}

} // namespace test_command

int main(int argc, char** argv) { return test_command::run(std::vector<std::string>(argv + 1, argv + argc)); }
