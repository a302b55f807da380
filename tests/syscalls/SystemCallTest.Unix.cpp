// Counts the system calls each log event makes on standard output, through the log, the
// shipped module and the real core: one write per event, and at most one question for the
// terminal's size. A terminal resized between two events is followed by the second.
#include "ProgramRun.h"
#include "PseudoTerminal.h"
#include "ReportedCount.h"
#include "TerminalBytes.h"

#include "DynamicLibrary.h"
#include "ProgramLocation.h"
#include "TestPaths.h"
#include "nuv/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

using nuv::platform::DynamicLibrary;
using nuv::platform::executableDirectory;
using nuv::platform::executablePath;

// The core's calls reach these rather than the C library's: they are exported, as every
// definition a shared object's call may bind to must be.
namespace {
std::atomic<unsigned long> writes{0};
std::atomic<unsigned long> sizeQueries{0};
} // namespace

extern "C" {
__attribute__((visibility("default"))) ssize_t write(int descriptor, const void* bytes, size_t size) {
  if (descriptor == STDOUT_FILENO)
    ++writes;
  return syscall(SYS_write, descriptor, bytes, size);
}

__attribute__((visibility("default"))) int ioctl(int descriptor, unsigned long request, ...) {
  va_list args;
  va_start(args, request);
  void* argument = va_arg(args, void*);
  va_end(args);
  if (descriptor == STDOUT_FILENO && request == TIOCGWINSZ)
    ++sizeQueries;
  return static_cast<int>(syscall(SYS_ioctl, descriptor, request, argument));
}
}

namespace {

using nuv::Log;

constexpr int rounds = 200;
constexpr int eventsPerRound = 8;

/// Every kind of event: short messages with their tag beside them, a long one with its tag
/// on the next row, a failure, a formatted message and one of 4096 characters.
void logRound(const std::wstring& longText, const std::wstring& largestText, int i) {
  Log::info(L"%s", L"Starting");
  Log::result(true);
  Log::warning(L"%s", longText.c_str());
  Log::result(false);
  Log::error(L"Connection refused by 127.0.0.1:%d after %d attempts", 5432, i);
  Log::debug(L"%s", largestText.c_str());
  Log::result(true);
  Log::info(L"%s", L"");
}

/// Loads the module, logs one round to warm up, then counts the calls of the rounds after it;
/// prints the counts on standard error.
int countSystemCalls() {
  DynamicLibrary plugin(testing_support::shippedFile(testing_support::pluginFileName()));
  if (!plugin.isLoaded())
    return 2;
  const std::wstring longText(60, L'\u00e9');
  const std::wstring largestText(4096, L'l');
  logRound(longText, largestText, 0);

  writes = 0;
  sizeQueries = 0;
  for (int i = 0; i < rounds; ++i)
    logRound(longText, largestText, i);
  const unsigned long counted[] = {writes, sizeQueries};
  std::fprintf(stderr, "\nwrites: %lu\nsize queries: %lu\n", counted[0], counted[1]);
  return 0;
}

/// A message ending at column 70 of 80, the terminal narrowed to 40 columns, then a result.
int resizeBetweenEvents() {
  DynamicLibrary plugin(testing_support::shippedFile(testing_support::pluginFileName()));
  if (!plugin.isLoaded())
    return 2;
  Log::info(L"%s", std::wstring(70, L'm').c_str());
  winsize narrower{};
  narrower.ws_col = 40;
  narrower.ws_row = 24;
  if (ioctl(STDOUT_FILENO, TIOCSWINSZ, &narrower) != 0)
    return 3;
  Log::result(true);
  return 0;
}

using testing_support::reportedCount;

constexpr unsigned long countedEvents = rounds * eventsPerRound;

TEST(SystemCalls, OnATerminalOneWriteAndOneSizeQueryPerEventAtMost) {
  const testing_support::TerminalRun run = testing_support::runInPseudoTerminal(executablePath(), {"--count"}, 80, 24);
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(reportedCount(run.output, "writes"), countedEvents);
  EXPECT_LE(reportedCount(run.output, "size queries"), countedEvents);
  EXPECT_GT(reportedCount(run.output, "size queries"), 0u);
}

TEST(SystemCalls, OnAFileOneWritePerEvent) {
  testing_support::ChildOptions options;
  options.standardOutputFile = executableDirectory() + "system-calls-" + std::to_string(getpid()) + ".txt";
  const testing_support::ChildResult result = testing_support::runProgram(executablePath(), {"--count"}, options);
  std::remove(options.standardOutputFile.c_str());
  ASSERT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_EQ(reportedCount(result.standardError, "writes"), countedEvents);
  EXPECT_EQ(reportedCount(result.standardError, "size queries"), 0u);
}

TEST(SystemCalls, TerminalNarrowedBetweenTwoEventsIsFollowedByTheSecond) {
  const testing_support::TerminalRun run = testing_support::runInPseudoTerminal(executablePath(), {"--resize"}, 80, 24);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The cursor at column 70 is kept in the narrower row, at its last column, 39: the tag
  // follows at once, neither on a row of its own nor moved to column 56, past the row's end.
  // The first row break is made at 80 columns; the core ends the last row at exit.
  const std::string message = infoColour + std::string(70, 'm') + "\x1b[0m";
  EXPECT_EQ(run.output, terminalFirstRowBreak(80) + message + "\x1b[0;92m[  OK  ]\x1b[0m\r\n");
}

} // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--count") == 0)
    return countSystemCalls();
  if (argc == 2 && std::strcmp(argv[1], "--resize") == 0)
    return resizeBetweenEvents();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
