// The host's rows in tmux, a terminal that rewraps its rows when its window changes width:
// resized while a step runs and after a script, and read back as a selection copies them
// (capture-pane -J joins the rows a wrap split and keeps every cell written, spaces too).
#include "HostProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

using namespace host_testing;

constexpr std::chrono::seconds patience{30};

/// A tmux server of the test's own, away from any other, with one window running a script,
/// kept open once the script has ended.
class Tmux {
public:
  Tmux(const std::string& script, int columns)
      : server("nuv-tests-" + std::to_string(getpid()) + "-" + std::to_string(++servers)) {
    tmux({"-f", "/dev/null", "new-session", "-d", "-x", std::to_string(columns), "-y", "30",
          "sh '" + script + "'; exec '" + commandFile + "' wait 60000"});
  }
  ~Tmux() { tmux({"kill-server"}); }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  void resize(int columns) { tmux({"resize-window", "-x", std::to_string(columns)}); }

  /// The window's rows, from the first it holds to the last written, each ending where its
  /// last written cell does: as they show (split where they wrap), or joined as a selection
  /// copies them.
  std::vector<std::string> rows(bool joined) const {
    std::vector<std::string> arguments{"capture-pane", "-p", "-S", "-"};
    if (joined)
      arguments.push_back("-J");
    std::vector<std::string> found = rowsOfText(tmux(arguments));
    while (!found.empty() && found.back().empty())
      found.pop_back();
    if (!joined) {
      for (std::string& row : found)
        row.erase(row.find_last_not_of(' ') + 1);
    }
    return found;
  }

  /// Waits until some row shows the text (`present`) or none does; false when that did not
  /// come in time.
  bool waitUntilShown(const std::string& text, bool present = true) const {
    for (const auto deadline = std::chrono::steady_clock::now() + patience; std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
      bool shown = false;
      for (const std::string& row : rows(false))
        shown = shown || row.find(text) != std::string::npos;
      if (shown == present)
        return true;
    }
    return false;
  }

private:
  std::string tmux(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"tmux", "-L", server});
    return testing_support::runProgram("/usr/bin/env", arguments).standardOutput;
  }

  static inline int servers = 0;
  /// The name of its socket, in tmux's own folder: a path in the build tree may be too long.
  const std::string server;
};

/// The script's line that runs a step with the tests' build of the host, its time fixed.
std::string step(long milliseconds, const std::string& options, const std::string& message, const std::string& command) {
  return stepTimeVariable(milliseconds) + " '" + fixedClockHostFile + "' --module '" + pluginFile + "' run " + options +
         " '" + message + "' -- '" + commandFile + "' " + command + "\n";
}

struct ResizedStep {
  const char* name;
  std::string message;
  long milliseconds;
  int narrowedTo;
  /// The rows from the step's message on, as they show at the narrower width.
  std::vector<std::string> shown;
  /// The same as a selection copies them, none where the terminal itself split the message's
  /// row when it narrowed: its rows then join whatever the step writes after.
  std::vector<std::string> copied;
  friend void PrintTo(const ResizedStep& resized, std::ostream* out) { *out << resized.name; }
};

class StepResizedWhileItRuns : public ::testing::TestWithParam<ResizedStep> {};

// The message's row holds only what the step wrote, so a narrower window splits it only where
// the tag passes the row's end. The indicator is cleared once the row cannot hold it, and the
// tag lands where the rule puts it at the new width.
TEST_P(StepResizedWhileItRuns, EndsWithItsTagWhereTheRuleSays) {
  const ResizedStep& resized = GetParam();
  const std::string go = scratchFolder() + "go-" + resized.name;
  const TemporaryFile script(std::string("resized-") + resized.name + ".sh",
                             "echo before\n" + step(resized.milliseconds, "", resized.message, "wait-for-file '" + go + "'") +
                                 "echo after\n");
  Tmux tmux(script.path, 100);
  ASSERT_TRUE(tmux.waitUntilShown("s  ]")) << "the running indicator";

  tmux.resize(resized.narrowedTo);
  if (resized.narrowedTo < 64) {
    EXPECT_TRUE(tmux.waitUntilShown("s  ]", false)) << "the indicator is cleared";
  }
  const TemporaryFile goFile("go-" + std::string(resized.name), "");
  ASSERT_TRUE(tmux.waitUntilShown("after"));

  const auto around = [](const std::vector<std::string>& rows) {
    std::vector<std::string> all{"before"};
    all.insert(all.end(), rows.begin(), rows.end());
    all.push_back("after");
    return all;
  };
  EXPECT_EQ(tmux.rows(false), around(resized.shown));
  if (!resized.copied.empty()) {
    EXPECT_EQ(tmux.rows(true), around(resized.copied));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, StepResizedWhileItRuns,
    ::testing::Values(ResizedStep{"to70",
                                  "Compiling the sources",
                                  3000,
                                  70,
                                  {"Compiling the sources (3.0 s)" + spaces(27) + ok},
                                  {"Compiling the sources (3.0 s)" + spaces(27) + ok}},
                      ResizedStep{"to60",
                                  "Compiling the sources",
                                  3000,
                                  60,
                                  {"Compiling the sources (3.0 s)" + spaces(27) + "[  O", "K  ]"},
                                  {"Compiling the sources (3.0 s)" + spaces(27) + ok}},
                      ResizedStep{"to60TagBelow",
                                  "Compiling the sources and the rest of it all",
                                  30500,
                                  60,
                                  {"Compiling the sources and the rest of it all (30 s)", spaces(56) + "[  O", "K  ]"},
                                  {}}),
    [](const ::testing::TestParamInfo<ResizedStep>& parameter) { return parameter.param.name; });

/// A script of steps with other output between them: a line left open before a step, a step
/// that fails with its output shown, one with its time.
std::string stepsScript() {
  return "echo 'Steps of the build'\n" + step(10, "--no-time", "Configuring", "exit 0") + "printf 'partial'\n" +
         step(10, "--no-time", "Building", "write-both") + "echo 'Between the steps'\n" +
         step(2500, "", "Checking the disk", "exit 0") + "echo 'Done'\n";
}

std::vector<std::string> stepsRows() {
  return {"Steps of the build",
                                         "Configuring" + spaces(45) + ok,
                                         "partial",
                                         "Building" + spaces(48) + fail,
                                         "out 1",
                                         "err 2",
                                         "out 3",
                                         "err 4",
                                         "nuv_host: " + commandFile + " exited with status 1",
                                         "Between the steps",
                                         "Checking the disk (2.5 s)" + spaces(31) + ok,
                                         "Done"};
}

// What a selection copies: each row as written, no trailing space, no empty row; the same
// once the window was made narrower than a tag's row, and wide again.
TEST(ScriptStepsInTmux, CopiesAsWrittenAtEveryWidth) {
  const TemporaryFile script("steps-in-tmux.sh", stepsScript());
  Tmux tmux(script.path, 100);
  ASSERT_TRUE(tmux.waitUntilShown("Done"));

  EXPECT_EQ(tmux.rows(true), stepsRows()) << "at 100 columns";
  tmux.resize(50);
  EXPECT_EQ(tmux.rows(true), stepsRows()) << "at 50 columns";
  tmux.resize(100);
  EXPECT_EQ(tmux.rows(true), stepsRows()) << "at 100 columns again";
}

} // namespace
