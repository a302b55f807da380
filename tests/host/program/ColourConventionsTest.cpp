// The shipped nuv_host with standard output on a file or a pipe, in each environment of the
// colour cases: the bytes it writes follow NO_COLOR, FORCE_COLOR and CLICOLOR_FORCE. TERM
// only matters on a terminal; on Windows it means nothing at all.
#include "ColourCases.h"
#include "HostProcess.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using colour_cases::ColourCase;
using host_testing::TemporaryFile;

enum class Redirection { File, Pipe };

void PrintTo(Redirection redirection, std::ostream* out) { *out << (redirection == Redirection::File ? "file" : "pipe"); }

class RedirectedColours : public ::testing::TestWithParam<std::tuple<ColourCase, Redirection>> {};

TEST_P(RedirectedColours, FollowTheEnvironment) {
  const auto& [colourCase, redirection] = GetParam();
  const TemporaryFile events("colour events.txt", colour_cases::events);
  testing_support::ChildOptions options;
  options.environment = colour_cases::environmentOf(colourCase);
  const TemporaryFile output("colour output.txt", "");
  if (redirection == Redirection::File)
    options.standardOutputFile = output.path;

  const testing_support::ChildResult result =
      testing_support::runProgram(host_testing::hostFile, {events.path}, options);

  EXPECT_EQ(redirection == Redirection::File ? host_testing::readFile(output.path) : result.standardOutput,
            colourCase.redirected);
  EXPECT_EQ(result.standardError, "");
  EXPECT_EQ(result.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RedirectedColours,
                         ::testing::Combine(::testing::ValuesIn(colour_cases::cases),
                                            ::testing::Values(Redirection::File, Redirection::Pipe)),
                         [](const auto& instance) {
                           return std::string(std::get<0>(instance.param).name) +
                                  (std::get<1>(instance.param) == Redirection::File ? "_File" : "_Pipe");
                         });

} // namespace
