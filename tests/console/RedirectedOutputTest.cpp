// The shipped module on the real core, with standard output redirected to a file.
#include "Scenarios.h"
#include "ThreadedRows.h"

#include <gtest/gtest.h>

namespace {

/// The bytes the scenario writes to an empty file: its first message needs no row break
/// before it, and the core ends the last row when the process exits.
std::string fileWrittenBy(const std::string& scenario) {
  const scenarios::FileRun run = scenarios::runWithOutputOnFile(scenario);
  EXPECT_EQ(run.result.exitCode, 0) << run.result.standardError;
  return run.written;
}

TEST(RedirectedOutput, IsPlainTextWithTagsPaddedToColumn56) {
  const std::string expected = "Starting service number 1" + std::string(31, ' ') + "[  OK  ]" +
                               "\nDisk usage at 91% on /var, above the threshold of 90%" +
                               "\n" + std::string(56, ' ') + "[ FAIL ]" +
                               "\n" + scenarios::utf8(scenarios::hostileTextShown) +
                               "\ndone\n";
  EXPECT_EQ(fileWrittenBy("sequence"), expected);
}

TEST(RedirectedOutput, TagsArePaddedByTheCellsATerminalWouldGiveTheMessage) {
  const std::string nextRow = "\n" + std::string(56, ' ') + "[  OK  ]\n";
  const struct {
    const char* scenario;
    std::string expected;
  } cases[] = {
      {"emoji", scenarios::utf8(scenarios::emojiMessage) + nextRow},
      {"hexagrams", scenarios::utf8(scenarios::hexagramMessage) + nextRow},
      {"marks", scenarios::utf8(scenarios::combiningMarksMessage) + std::string(8, ' ') + "[  OK  ]\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fileWrittenBy(c.scenario), c.expected) << c.scenario;
}

TEST(RedirectedOutput, MessageOfOneMebibyteIsWrittenWhole) {
  const std::wstring message = scenarios::bigMessage();
  // A file's rows never end, so the column behind the message is far past 48.
  const std::string expected = std::string(message.begin(), message.end()) + "\n" + std::string(56, ' ') + "[  OK  ]\n";
  const std::string written = fileWrittenBy("big");
  ASSERT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected);
}

TEST(RedirectedOutput, BadInputThroughTheLogIsShownSafelyAndNothingElseIsLost) {
  std::string expected;
  for (const scenarios::BadInput& input : scenarios::badInputs)
    expected += input.shown + "\n";
  expected += "(null)\n";
  if (sizeof(wchar_t) == 4)
    expected += "c\xEF\xBF\xBD" "d\xEF\xBF\xBD\n";
  EXPECT_EQ(fileWrittenBy("bad-input"), expected);
}

/// The rows the scenario wrote to a file, each parsed; a row that is not one is a failure.
std::vector<ThreadedRow> threadedRowsWrittenBy(const std::string& scenario) {
  const std::vector<std::string> rows = scenarios::rowsOf(fileWrittenBy(scenario));
  std::vector<ThreadedRow> parsed;
  if (rows.empty()) {
    ADD_FAILURE() << "no rows";
    return parsed;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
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
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(scenarios::manyMessages));
  for (int i = 0; i < scenarios::manyMessages; ++i)
    ASSERT_EQ(rows[i], "message " + std::to_string(i));
}

} // namespace
