#ifndef NUV_TESTS_SCREENCASES_H
#define NUV_TESTS_SCREENCASES_H

// What the host must show where its standard output and its standard error go together: a
// terminal or console, a file or a pipe, the same on both targets.

#include "HostProcess.h"

#include <ostream>
#include <string>
#include <vector>

namespace screen_cases {

using host_testing::fail;
using host_testing::ok;
using host_testing::spaces;

struct ReportCase {
  const char* name;
  std::string input;
  /// The rows expected from the top; "@N" stands for the report on line N, an unknown word
  /// "bogus".
  std::vector<std::string> rows;
};

inline void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

/// The rows of a case, its reports naming the input file.
inline std::vector<std::string> rowsOf(const ReportCase& c, const std::string& inputFile) {
  std::vector<std::string> rows;
  for (const std::string& row : c.rows)
    rows.push_back(!row.empty() && row[0] == '@'
                       ? "nuv_host: " + inputFile + ":" + row.substr(1) +
                             ": unknown event word \"bogus\" (expected error, warning, info, debug or result)"
                       : row);
  return rows;
}

inline const std::vector<ReportCase> reportCases{
    {"BetweenAMessageAndTheNext", "info Compiling\nbogus x\ninfo next\nresult ok\n",
     {"Compiling", "@2", "next" + spaces(52) + ok}},
    {"BeforeAResultThatStaysBesideItsMessage", "info Compiling\nbogus x\nresult ok\ninfo next\n",
     {"Compiling" + spaces(47) + ok, "@2", "next"}},
    {"SeveralInARow", "info a\nbogus\nbogus\ninfo b\n", {"a", "@2", "@3", "b"}},
    {"AtTheEnd", "info a\nresult fail\nbogus\n", {"a" + spaces(55) + fail, "@3"}},
    // The report ends its row; the first message's own break adds no empty one.
    {"BeforeAnyMessage", "bogus\ninfo a\n", {"@1", "a"}},
    {"AfterAnEmptyMessage", "info a\ninfo\nbogus\ninfo b\n", {"a", "", "@3", "b"}},
};

/// "run" of a command that fails with output on both streams, and the rows it shows.
inline host_testing::Arguments failingRun() {
  return {"run", "--no-time", "Building", "--", host_testing::commandFile, "write-both"};
}
inline std::vector<std::string> failingRunRows() {
  return {"Building" + spaces(48) + fail, "out 1", "err 2", "out 3", "err 4",
          "nuv_host: " + host_testing::commandFile + " exited with status 1"};
}

} // namespace screen_cases

#endif
