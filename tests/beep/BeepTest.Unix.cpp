// The stand-in for the kernel's Beep, run as it is shipped: on a terminal and without one.
#include "Beep.h"
#include "ProgramRun.h"
#include "PseudoTerminal.h"

#include "ProgramLocation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

using nuv::platform::executablePath;

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds duration(200);

// Only a lower bound is checked: a loaded machine can make the call slower, never faster.
TEST(Beep, OnATerminalRingsItsBellAndHoldsTheCallerForTheDuration) {
  const Clock::time_point start = Clock::now();
  const testing_support::TerminalRun run = testing_support::runInPseudoTerminal(executablePath(), {"--beep"}, 80, 24);
  EXPECT_GE(Clock::now() - start, duration);
  EXPECT_EQ(run.exitCode, 1) << "Beep reports the tone as sounded";
  EXPECT_EQ(run.output, "\a");
}

TEST(Beep, WithoutATerminalSoundsNothingButStillHoldsTheCaller) {
  const Clock::time_point start = Clock::now();
  const testing_support::ChildResult result = testing_support::runProgram(executablePath(), {"--beep"});
  EXPECT_GE(Clock::now() - start, duration);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, "");
}

} // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--beep") == 0)
    return Beep(440, static_cast<unsigned long>(duration.count())) != 0 ? 1 : 0;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
