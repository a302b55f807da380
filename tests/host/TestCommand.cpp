/*
 * Carries out the one request named by the first argument and returns the exit status that main
 * passes on. The requests make output, status and input behaviour predictable for the tests that
 * start this program. Signals and the terminal go through the functions each platform supplies.
 */
#include "TestCommand.h"

#include <cstdio>
#include <cstdlib>

namespace test_command {

namespace {

// Flushes every time, so that output on the two streams leaves in the order of the calls and
// nothing is still buffered when a signal ends the process.
void write(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

// An absent argument counts as 0, and so does one that does not start with a number.
std::size_t number(const std::vector<std::string>& arguments, std::size_t at) {
  return at < arguments.size() ? std::strtoul(arguments[at].c_str(), nullptr, 10) : 0;
}

int writeLines(std::size_t count, std::size_t length, const char* lineEnd, int status) {
  for (std::size_t i = 0; i < count; ++i)
    write(stdout, lineText(i, length) + lineEnd);
  return status;
}

int echoInput() {
  char chunk[4096];
  // fread returns less than a full chunk only at the end or on an error, so input is echoed in
  // blocks of 4096 bytes rather than as it arrives.
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;)
    write(stdout, std::string(chunk, n));
  return 0;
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
    // Reached only when the signal did not end the process.
    return 3;
  }
  if (what == "wait-for-interrupt" || what == "survive-interrupt") {
    // The handler must be in place before "ready" goes out, because the test sends the interrupt
    // as soon as it sees that text.
    if (what == "survive-interrupt")
      catchInterrupt();
    writeToTerminal("ready\n");
    return waitForInterrupt() ? 0 : 4;
  }
  // An empty command line ends here too, with an empty request name.
  write(stderr, "nuv_test_command: unknown request \"" + what + "\"\n");
  return 2;
}

} // namespace test_command
