// Counts heap allocations per log event in steady state, through the log, the shipped module
// and the real core, on a terminal and on a file. Nothing here is timed.
#include "ProgramRun.h"
#include "PseudoTerminal.h"
#include "ReportedCount.h"

#include "DynamicLibrary.h"
#include "ProgramLocation.h"
#include "TestPaths.h"
#include "nuv/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

using nuv::platform::DynamicLibrary;
using nuv::platform::executableDirectory;
using nuv::platform::executablePath;

// Every allocation of the process passes through these, whichever library asks.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

namespace {
std::atomic<unsigned long> allocations{0};
}

void* malloc(size_t size) {
  ++allocations;
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  ++allocations;
  return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) {
  ++allocations;
  return __libc_realloc(block, size);
}
void* memalign(size_t alignment, size_t size) {
  ++allocations;
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  ++allocations;
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** block, size_t alignment, size_t size) {
  ++allocations;
  *block = __libc_memalign(alignment, size);
  return *block ? 0 : ENOMEM;
}
}

namespace {

using nuv::Log;

constexpr int eventsPerKind = 500;

/// One round of every kind of event, messages up to 4 KiB among them, one of them formatted
/// by the C library.
void logEachKind(const std::wstring& shortText, const std::wstring& longText, const std::wstring& largestText, int i) {
  Log::info(L"%s", shortText.c_str());
  Log::result(true);
  Log::warning(L"%s", longText.c_str());
  Log::result(false);
  Log::error(L"Connection refused by 127.0.0.1:%d after %d attempts", 5432, i);
  Log::warning(L"Disk usage at %5.1f%% on %s after %d checks", 91.25, L"/var", i);
  Log::debug(L"%s", largestText.c_str());
  Log::result(true);
  Log::info(L"%s", L"");
}

/// Loads the module, warms the stack up, then counts what the events allocate; prints the
/// count on standard error.
int countAllocations() {
  const unsigned long atStart = allocations;
  DynamicLibrary plugin(testing_support::shippedFile(testing_support::pluginFileName()));
  if (!plugin.isLoaded())
    return 2;
  const std::wstring shortText(20, L's');
  const std::wstring longText(200, L'\u00e9');
  const std::wstring largestText(4096, L'\x1b');
  for (int i = 0; i < 50; ++i)
    logEachKind(shortText, longText, largestText, i);

  const unsigned long before = allocations;
  for (int i = 0; i < eventsPerKind; ++i)
    logEachKind(shortText, longText, largestText, i);
  const unsigned long counted = allocations - before;

  char report[96];
  const int length = std::snprintf(report, sizeof report, "\nwarm-up allocations: %lu\nallocations: %lu\n",
                                   before - atStart, counted);
  std::fwrite(report, 1, static_cast<std::size_t>(length), stderr);
  return 0;
}

using testing_support::reportedCount;

/// The count is real: loading the module and starting the console do allocate.
void expectNoneInSteadyState(const std::string& report) {
  EXPECT_GT(reportedCount(report, "warm-up allocations"), 0u);
  EXPECT_LT(reportedCount(report, "warm-up allocations"), ~0UL);
  EXPECT_EQ(reportedCount(report, "allocations"), 0u);
}

TEST(Allocations, NonePerEventOnATerminal) {
  const testing_support::TerminalRun run = testing_support::runInPseudoTerminal(executablePath(), {"--count"}, 80, 24);
  ASSERT_EQ(run.exitCode, 0);
  expectNoneInSteadyState(run.output);
}

TEST(Allocations, NonePerEventOnAFile) {
  testing_support::ChildOptions options;
  options.standardOutputFile = executableDirectory() + "allocations-" + std::to_string(getpid()) + ".txt";
  const testing_support::ChildResult result = testing_support::runProgram(executablePath(), {"--count"}, options);
  const std::string& path = options.standardOutputFile;
  std::remove(path.c_str());
  ASSERT_EQ(result.exitCode, 0) << result.standardError;
  expectNoneInSteadyState(result.standardError);
}

} // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--count") == 0)
    return countAllocations();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
