/*
 * Does on POSIX what the requests need from the system: signals, processes, sleeping and the
 * controlling terminal. The terminal is opened as /dev/tty for each call, so text reaches it even
 * where standard output is a file or a pipe. An interrupt travels through one flag, which the
 * installed handler sets and waitForInterrupt polls, so catchInterrupt has to come first.
 */
#include "TestCommand.h"
#include "ProgramLocation.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <unistd.h>

extern char** environ;

namespace test_command {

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

void waitFor(unsigned long milliseconds) {
  // Short sleeps: a sanitizer's runtime may hold a signal back until a sleep has ended.
  for (unsigned long left = milliseconds; left > 0;) {
    // 250 is slept as 100, 100 and 50, so the unsigned count ends at exactly 0 and cannot wrap.
    const unsigned long part = left < 100 ? left : 100;
    usleep(static_cast<useconds_t>(part * 1000));
    left -= part;
  }
}

long ownProcessId() { return getpid(); }

long startAgain(const std::vector<std::string>& arguments, bool ownSession) {
  const std::string program = nuv::platform::executablePath();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  // posix_spawn finds the end of the arguments by this null; the pointers before it borrow from
  // strings that outlive the call.
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (ownSession)
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t child = -1;
  const int error = posix_spawn(&child, program.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  return error == 0 ? child : -1;
}

bool isRunning(long processId) {
  // Signal 0 sends nothing and only asks whether the process could be signalled.
  if (kill(static_cast<pid_t>(processId), 0) != 0)
    return false;
  // A process that has ended but is not yet waited for is gone all the same.
  std::ifstream status("/proc/" + std::to_string(processId) + "/stat");
  std::string id, name, state;
  status >> id >> name >> state;
  return state != "Z";
}

void endProcess(long processId) { kill(static_cast<pid_t>(processId), SIGKILL); }

bool ignoreSignal(int signal) { return std::signal(signal, SIG_IGN) != SIG_ERR; }

bool signalParent(int signal) { return kill(getppid(), signal) == 0; }

void readyOnceOrphaned(long parentId) {
  // An orphan is given a new parent, so a changed parent id means the old one has ended.
  for (int i = 0; i < 6000 && getppid() == parentId; ++i)
    usleep(10000);
  writeToTerminal("ready\n");
  waitFor(60000);
}

std::string readTerminalLine() {
  const int terminal = open("/dev/tty", O_RDONLY);
  std::string line;
  char c;
  while (terminal >= 0 && read(terminal, &c, 1) == 1 && c != '\n' && c != '\r')
    line += c;
  if (terminal >= 0)
    close(terminal);
  return line;
}

namespace {
volatile std::sig_atomic_t interrupted = 0;
extern "C" void noteInterrupt(int) { interrupted = 1; }
} // namespace

void catchInterrupt() { signal(SIGINT, noteInterrupt); }

bool waitForInterrupt() {
  // Sixty seconds at most; a caught signal also cuts the sleep short, so the flag is seen soon.
  for (int i = 0; i < 600 && interrupted == 0; ++i)
    usleep(100000);
  return interrupted != 0;
}

} // namespace test_command

int main(int argc, char** argv) { return test_command::run(std::vector<std::string>(argv + 1, argv + argc)); }
