// The shipped module on the real core, with standard output redirected to a file.
#include "Scenarios.h"
#include "ThreadedRows.h"

#include <gtest/gtest.h>

namespace {

/// The bytes the scenario writes to a file.
std::string fileWrittenBy(const std::string& scenario) {
  const scenarios::FileRun run = scenarios::runWithOutputOnFile(scenario);
  EXPECT_EQ(run.result.exitCode, 0) << run.result.standardError;
  return run.written;
}

TEST(RedirectedOutput, IsPlainTextWithTagsPaddedToColumn56) {
  const std::string expected = "\nStarting service number 1" + std::string(31, ' ') + "[  OK  ]" +
                               "\nDisk usage at 91% on /var, above the threshold of 90%" +
                               "\n" + std::string(56, ' ') + "[ FAIL ]" +
                               "\n" + scenarios::utf8(scenarios::hostileTextShown) +
                               "\ndone";
  EXPECT_EQ(fileWrittenBy("sequence"), expected);
}

TEST(RedirectedOutput, TagsArePaddedByTheCellsATerminalWouldGiveTheMessage) {
  const std::string nextRow = "\n" + std::string(56, ' ') + "[  OK  ]";
  const struct {
    const char* scenario;
    std::string expected;
  } cases[] = {
      {"emoji", "\n" + scenarios::utf8(scenarios::emojiMessage) + nextRow},
      {"hexagrams", "\n" + scenarios::utf8(scenarios::hexagramMessage) + nextRow},
      {"marks", "\n" + scenarios::utf8(scenarios::combiningMarksMessage) + std::string(8, ' ') + "[  OK  ]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fileWrittenBy(c.scenario), c.expected) << c.scenario;
}

TEST(RedirectedOutput, MessageOfOneMebibyteIsWrittenWhole) {
  const std::wstring message = scenarios::bigMessage();
  // A file's rows never end, so the column behind the message is far past 48.
  const std::string expected = "\n" + std::string(message.begin(), message.end()) + "\n" + std::string(56, ' ') + "[  OK  ]";
  const std::string written = fileWrittenBy("big");
  ASSERT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected);
}

TEST(RedirectedOutput, BadInputThroughTheLogIsShownSafelyAndNothingElseIsLost) {
  std::string expected;
  for (const scenarios::BadInput& input : scenarios::badInputs)
    expected += "\n" + input.shown;
  expected += "\n(null)";
  if (sizeof(wchar_t) == 4)
    expected += "\nc\xEF\xBF\xBD" "d\xEF\xBF\xBD";
  EXPECT_EQ(fileWrittenBy("bad-input"), expected);
}

/// The rows the scenario wrote to a file, behind the empty first one, each parsed; a row that
/// is not one is a failure.
std::vector<ThreadedRow> threadedRowsWrittenBy(const std::string& scenario) {
  const std::vector<std::string> rows = scenarios::rowsOf(fileWrittenBy(scenario));
  std::vector<ThreadedRow> parsed;
  if (rows.empty() || rows[0] != "") {
    ADD_FAILURE() << "no empty first row";
    return parsed;
  }
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::optional<ThreadedRow> row = parseThreadedRow(std::u32string(rows[i].begin(), rows[i].end()));
    if (!row) {
      ADD_FAILURE() << "row " << i << ": " << rows[i];
      return {};
    }
    parsed.push_back(*row);
  }
  return parsed;
}

TEST(RedirectedOutput, EventsFromEightThreadsAllArriveWhole) {
  EXPECT_EQ(checkThreadedRows(threadedRowsWrittenBy("threads")), "");
}

// A failed result holds the output lock for its 200 ms tone: the threads that come meanwhile
// sleep, and each gets its turn afterwards, in order.
TEST(RedirectedOutput, EventsFromManyThreadsWithTonesAmongThemAllArriveWholeAndInOrder) {
  EXPECT_EQ(checkThreadedRows(threadedRowsWrittenBy("threads-with-tones"), scenarios::toneThreadCount,
                              scenarios::eventsPerToneThread, scenarios::toneFailures),
            "");
}

TEST(RedirectedOutput, HundredThousandMessagesInARowAllArrive) {
  const std::vector<std::string> rows = scenarios::rowsOf(fileWrittenBy("many"));
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(scenarios::manyMessages) + 1);
  for (int i = 0; i < scenarios::manyMessages; ++i)
    ASSERT_EQ(rows[i + 1], "message " + std::to_string(i));
}

} // namespace
