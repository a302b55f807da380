// The shipped nuv_host on a pseudo-terminal, in each environment of the colour cases: colour
// and cursor sequences only where TERM names a terminal that takes them, colours by
// NO_COLOR, FORCE_COLOR and CLICOLOR_FORCE.
#include "ColourCases.h"
#include "HostProcess.h"
#include "PseudoTerminal.h"

#include <gtest/gtest.h>

namespace {

using colour_cases::ColourCase;

class TerminalColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(TerminalColours, FollowTheEnvironment) {
  const host_testing::TemporaryFile events("colour events.txt", colour_cases::events);

  const testing_support::TerminalRun run = testing_support::runInPseudoTerminal(
      host_testing::hostFile, {events.path}, 80, 24, colour_cases::environmentOf(GetParam()));

  EXPECT_EQ(run.output, GetParam().onTerminal);
  EXPECT_EQ(run.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TerminalColours, ::testing::ValuesIn(colour_cases::cases),
                         [](const auto& instance) { return std::string(instance.param.name) + "_Terminal"; });

} // namespace
