// The shipped module on the real core with memory limited, standard output on a file: a
// message that cannot be formatted in the memory left is written as far as it could be, the
// loss is reported as a failed write, and nothing is thrown.
#include "MemoryLimit.h"
#include "Sanitizers.h"
#include "Scenarios.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

/// A beginning of `whole`, not all of it, and more than nothing.
::testing::AssertionResult isCutShort(const std::string& row, const std::string& whole) {
  if (row.empty() || row.size() >= whole.size() || whole.compare(0, row.size(), row) != 0)
    return ::testing::AssertionFailure() << "a row of " << row.size() << " bytes";
  return ::testing::AssertionSuccess();
}

TEST(MemoryExhaustion, MessageThatCannotBeFormattedIsCutAndReportedNotThrown) {
  if (testing_support::sanitized)
    GTEST_SKIP() << "the sanitizers' runtimes need address space a limit refuses";
  const scenarios::FileRun run = scenarios::runWithOutputOnFile("memory");
  const testing_support::ChildResult& result = run.result;
  if (result.standardError.find("no memory limit") != std::string::npos)
    GTEST_SKIP() << "this system does not keep a process within a memory limit";
  ASSERT_EQ(result.exitCode, 0) << result.standardError;

  const std::string label = "first write error: ";
  const std::size_t at = result.standardError.rfind(label);
  ASSERT_NE(at, std::string::npos) << result.standardError;
  EXPECT_EQ(std::strtol(result.standardError.c_str() + at + label.size(), nullptr, 10),
            testing_support::outOfMemoryError());

  const std::string huge(scenarios::exhaustingLength, 'h');
  const std::vector<std::string> rows = scenarios::rowsOf(run.written);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0], "before the limit");
  EXPECT_TRUE(isCutShort(rows[1], "<" + huge + ">"));
  EXPECT_TRUE(isCutShort(rows[2], huge + "|  2.5"));
  EXPECT_TRUE(rows[3] == huge) << "a message with nothing to format needs no memory";
  EXPECT_EQ(rows[4], std::string(56, ' ') + "[  OK  ]");
  EXPECT_TRUE(rows[5] == huge + "|  2.5") << "the formatted text is not copied: " << rows[5].size() << " bytes";
}

} // namespace
