// The stack a log event takes through the shipped module on the real core, measured on a
// thread with a stack of 64 KiB, with standard output redirected to a file.
#include "Scenarios.h"
#include "StackUse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  const scenarios::FileRun run = scenarios::runWithOutputOnFile("stack");
  ASSERT_EQ(run.result.exitCode, 0) << run.result.standardError;

  const std::vector<StackUse> uses = scenarios::parseReport(run.result.standardError);
  ASSERT_NO_FATAL_FAILURE(scenarios::expectEachWithinItsBound(uses)) << run.result.standardError;
  for (const scenarios::ExpectedText& expected : scenarios::textsOfStackUse())
    EXPECT_EQ(occurrences(run.written, utf8(expected.text)), static_cast<std::size_t>(expected.count))
        << expected.text.size() << " characters";
}

} // namespace
