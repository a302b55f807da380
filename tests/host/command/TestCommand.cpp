/*
 * Takes the first argument as the name of a request and the rest as its operands, and returns the
 * exit status. The names are compared one after another, and whatever differs by platform goes
 * through the functions the header declares. Requests that take part in tests of several processes
 * show how far they have come by files or by "ready" on the terminal, so the order of steps within
 * each request matters.
 */
#include "TestCommand.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace test_command {

namespace {

void write(std::FILE* stream, const std::string& text) {
  // Flushed at once: with buffering, "out 1" could come after "err 2" where both streams lead to
  // the same place.
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

std::size_t number(const std::vector<std::string>& arguments, std::size_t at) {
  // A missing operand counts as 0, and so does text that is no number: "exit" alone exits with 0.
  return at < arguments.size() ? std::strtoul(arguments[at].c_str(), nullptr, 10) : 0;
}

int writeLines(std::size_t count, std::size_t length, const char* lineEnd, int status) {
  for (std::size_t i = 0; i < count; ++i)
    write(stdout, lineText(i, length) + lineEnd);
  return status;
}

int echoInput() {
  char chunk[4096];
  // fread returns less than a full chunk only at the end or on an error, so 5000 bytes are copied
  // as 4096 and then 904. The explicit length keeps NUL bytes.
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;)
    write(stdout, std::string(chunk, n));
  return 0;
}

void writeProcessIds(const std::string& path, const std::vector<long>& ids) {
  // The file is closed on return, so the ids can be read while the caller goes on to wait or
  // write.
  std::ofstream file(path, std::ios::binary);
  for (const long id : ids)
    file << id << "\n";
}

bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

int waitForFile(const std::string& path) {
  for (int i = 0; i < 6000 && !fileExists(path); ++i)
    waitFor(10);
  return 0;
}

int writeForever(const std::string& pidFile) {
  writeProcessIds(pidFile, {ownProcessId()});
  // The time limit ends the program even when nobody stops it. Each turn writes 1023 letters and a
  // line end, 1024 bytes; status 8 means a write failed, 7 that the time ran out.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  const std::string line(1023, 'y');
  while (std::chrono::steady_clock::now() < end) {
    if (std::fwrite((line + "\n").data(), 1, line.size() + 1, stdout) == 0)
      return 8;
  }
  return 7;
}

/// 1 once the process is gone, 0 while it still runs after ten seconds.
int statusWhileRunning(long processId) {
  for (int i = 0; i < 1000 && isRunning(processId); ++i)
    waitFor(10);
  // Asked once more, since the loop ends both when the process has gone and when its 1000 turns of
  // 10 ms are used up.
  return isRunning(processId) ? 0 : 1;
}

} // namespace

int run(const std::vector<std::string>& arguments) {
  const std::string what = arguments.empty() ? "" : arguments[0];
  if (what == "exit")
    return static_cast<int>(number(arguments, 1));
  if (what == "print-arguments") {
    for (std::size_t i = 1; i < arguments.size(); ++i)
      write(stdout, arguments[i] + "\n");
    return 0;
  }
  if (what == "write-both") {
    for (int i = 1; i <= 4; ++i)
      write(i % 2 ? stdout : stderr, (i % 2 ? "out " : "err ") + std::to_string(i) + "\n");
    return 1;
  }
  if (what == "write-lines" || what == "write-crlf-lines")
    return writeLines(number(arguments, 1), number(arguments, 2), what == "write-lines" ? "\n" : "\r\n",
                      static_cast<int>(number(arguments, 3)));
  if (what == "write-unended") {
    write(stdout, lineText(0, number(arguments, 1)));
    return static_cast<int>(number(arguments, 2));
  }
  if (what == "write-controls") {
    write(stdout, controlText);
    return 1;
  }
  if (what == "echo-input")
    return echoInput();
  if (what == "raise") {
    raiseSignal(static_cast<int>(number(arguments, 1)));
    // Reached only when the signal did not end the program, for instance because it is ignored.
    return 3;
  }
  if (what == "wait-for-interrupt" || what == "survive-interrupt") {
    // The handler has to be in place before "ready" is written, because a test may interrupt as
    // soon as it reads that. Without the handler the interrupt ends the program, and no status is
    // returned from here.
    if (what == "survive-interrupt")
      catchInterrupt();
    writeToTerminal("ready\n");
    return waitForInterrupt() ? 0 : 4;
  }
  if (what == "write-colours") {
    write(stdout, colourText);
    return 1;
  }
  if (what == "wait") {
    waitFor(number(arguments, 1));
    return 0;
  }
  if (what == "wait-for-file")
    return waitForFile(arguments.at(1));
  if (what == "create-file") {
    // The temporary stream is closed at the end of this statement, so the file exists before the
    // program exits.
    std::ofstream(arguments.at(1), std::ios::binary);
    return static_cast<int>(number(arguments, 2));
  }
  if (what == "leave-child") {
    const long child = startAgain({"wait", "60000"}, false);
    writeProcessIds(arguments.at(1), {ownProcessId(), child});
    waitFor(60000);
    return 0;
  }
  if (what == "hold-output") {
    writeProcessIds(arguments.at(1), {startAgain({"wait", "30000"}, true)});
    return 0;
  }
  if (what == "hold-output-until-interrupt") {
    // The child is told this program's id instead of asking for its parent's at its start: by then
    // this program may have ended, and the child would wait for its new parent to go.
    startAgain({"ready-once-orphaned", std::to_string(ownProcessId())}, false);
    return 0;
  }
  if (what == "ready-once-orphaned") {
    readyOnceOrphaned(static_cast<long>(number(arguments, 1)));
    return 0;
  }
  if (what == "signal-host") {
    const int signal = static_cast<int>(number(arguments, 1));
    // Ignored before it is sent, so that this program is already prepared should the signal reach
    // it too.
    if (arguments.size() > 2 && arguments[2] == "ignore")
      ignoreSignal(signal);
    signalParent(signal);
    waitFor(60000);
    return 0;
  }
  if (what == "ignore-quit") {
#if defined(SIGQUIT)
    ignoreSignal(SIGQUIT);
#endif
    writeToTerminal("ready\n");
    waitFor(60000);
    return 0;
  }
  if (what == "read-terminal") {
    writeToTerminal("ready\n");
    write(stdout, readTerminalLine() + "\n");
    return 0;
  }
  if (what == "write-forever")
    return writeForever(arguments.at(1));
  if (what == "is-running")
    return statusWhileRunning(static_cast<long>(number(arguments, 1)));
  if (what == "end-process") {
    endProcess(static_cast<long>(number(arguments, 1)));
    return 0;
  }
  write(stderr, "nuv_test_command: unknown request \"" + what + "\"\n");
  return 2;
}

} // namespace test_command
