#include "TestCommand.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace test_command {

void writeToTerminal(const std::string& text) {
  const int terminal = open("/dev/tty", O_WRONLY);
  if (terminal >= 0 && write(terminal, text.data(), text.size()) >= 0)
    close(terminal);
}

void raiseSignal(int signal) { raise(signal); }

namespace {
volatile std::sig_atomic_t interrupted = 0;
extern "C" void noteInterrupt(int) { interrupted = 1; }
} // namespace

bool waitForInterrupt(bool caught) {
  if (caught)
    signal(SIGINT, noteInterrupt);
  sleep(60); // A caught signal ends the sleep early.
  return interrupted != 0;
}

} // namespace test_command

int main(int argc, char** argv) { return test_command::run(std::vector<std::string>(argv + 1, argv + argc)); }
