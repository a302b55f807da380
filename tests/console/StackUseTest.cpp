// The stack a log event takes through the shipped module on the real core, measured on a
// thread with a stack of 64 KiB, with standard output redirected to a file.
#include "ChildProcess.h"
#include "Scenarios.h"
#include "StackUse.h"

#include "ProgramLocation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

namespace {

using scenarios::StackUse;

std::string utf8(const std::wstring& ascii) { return std::string(ascii.begin(), ascii.end()); }

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

TEST(StackUse, EachEventStaysWithinItsBoundAndArrivesWhole) {
  const std::string path = executableDirectory() + "stack-" + std::to_string(std::random_device()()) + ".txt";
  testing_support::ChildOptions options;
  options.standardOutputFile = path;
  const testing_support::ChildResult result =
      testing_support::runProgram(executablePath(), {"--scenario", "stack"}, options);
  std::ifstream file(path, std::ios::binary);
  std::ostringstream written;
  written << file.rdbuf();
  file.close();
  std::remove(path.c_str());
  ASSERT_EQ(result.exitCode, 0) << result.standardError;

  const std::vector<StackUse> uses = scenarios::parseReport(result.standardError);
  ASSERT_EQ(uses.size(), 12u) << result.standardError;
  for (const StackUse& use : uses) {
    if (scenarios::stackBounded) {
      EXPECT_LE(use.bytes, use.limit) << use.event;
    }
    std::printf("%6zu bytes of stack: %s\n", use.bytes, use.event.c_str());
  }
  for (const scenarios::ExpectedText& expected : scenarios::textsOfStackUse())
    EXPECT_EQ(occurrences(written.str(), utf8(expected.text)), static_cast<std::size_t>(expected.count))
        << expected.text.size() << " characters";
}

} // namespace
