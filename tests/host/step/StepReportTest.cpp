// What a step's end comes to: its tag, the host's exit status and the line that says why.
#include "SignalWatch.h"
#include "StepReport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>

namespace {

using nuv::platform::signalName;
using nuv_host::CommandEnd;
using nuv_host::Intervention;
using nuv_host::StepEnd;

// One row of the table: the end a step came to and the report expected from it. The name becomes
// part of the test's name, so it must be unique in the table and hold only letters, digits and
// underscores.
struct ReportCase {
  const char* name;
  StepEnd end;
  bool success;
  // A signal's end is expected as 128 plus its number, so SIGTERM, 15, gives 143. The hex row's
  // 3221225477 does not fit a 32-bit int and wraps to -1073741819.
  int status;
  std::string line;
};

// GoogleTest finds this by argument-dependent lookup, so a failing row prints its name instead of
// the bytes of the struct.
void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

class StepReports : public ::testing::TestWithParam<ReportCase> {};

TEST_P(StepReports, GiveTheTagTheStatusAndTheLine) {
  // Each row gets the same command name and limit text, which is why the expected lines say
  // "make", and "5 min" where the limit ran out.
  const nuv_host::StepReport report = nuv_host::reportOf(GetParam().end, "make", "5 min");

  EXPECT_EQ(report.success, GetParam().success);
  EXPECT_EQ(report.status, GetParam().status);
  EXPECT_EQ(report.line, GetParam().line);
}

// Puts "the reason" into every end, whatever its kind. The rows for CannotRun and Refused show
// that it reaches the line, the others that it stays out.
StepEnd ended(CommandEnd::Kind kind, long code, Intervention intervention = Intervention::None, int hostSignal = 0) {
  return {{kind, code, "the reason"}, intervention, hostSignal, false};
}

constexpr auto exited = CommandEnd::Kind::Exited;
constexpr auto signalled = CommandEnd::Kind::Signalled;

// The rows pair interventions with ends that disagree, to fix which one wins. A timeout gives 124
// though the command died of SIGTERM, while an interrupt changes the report only when the command
// exited with 0; a failing status or a signal is told as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, StepReports,
    ::testing::Values(
        ReportCase{"Success", ended(exited, 0), true, 0, ""},
        ReportCase{"AnExitStatus", ended(exited, 3), false, 3, "make exited with status 3"},
        ReportCase{"AWindowsStatusWordInHex", ended(exited, 3221225477L), false, static_cast<int>(3221225477L),
                   "make exited with status 3221225477 (0xC0000005)"},
        ReportCase{"ASignal", ended(signalled, SIGSEGV), false, 128 + SIGSEGV,
                   "make was ended by signal " + std::to_string(SIGSEGV) + " (" + signalName(SIGSEGV) + ")"},
        ReportCase{"NotFound", ended(CommandEnd::Kind::NotFound, 0), false, 127, "make: command not found"},
        ReportCase{"CannotRun", ended(CommandEnd::Kind::CannotRun, 0), false, 126, "cannot run make: the reason"},
        ReportCase{"Refused", ended(CommandEnd::Kind::Refused, 0), false, 2, "cannot run make: the reason"},
        ReportCase{"TimedOutWhateverItsEnd", ended(signalled, SIGTERM, Intervention::TimedOut), false, 124,
                   "make timed out after 5 min"},
        ReportCase{"TheHostSignalled", ended(exited, 0, Intervention::HostSignalled, SIGTERM), false, 128 + SIGTERM,
                   "make was stopped: the host got signal " + std::to_string(SIGTERM) + " (" + signalName(SIGTERM) +
                       ")"},
        ReportCase{"OutputGoneSaysNothingMore", ended(exited, 0, Intervention::OutputGone), false, 2, ""},
        ReportCase{"InterruptedYetExitedWithZero", ended(exited, 0, Intervention::Interrupted), false,
                   static_cast<int>(nuv::platform::interruptedExitStatus()),
                   "make exited with status 0 after an interrupt"},
        ReportCase{"InterruptedAndEndedByIt", ended(signalled, SIGINT, Intervention::Interrupted), false,
                   128 + SIGINT,
                   "make was ended by signal " + std::to_string(SIGINT) + " (" + signalName(SIGINT) + ")"},
        ReportCase{"InterruptedAndFailing", ended(exited, 1, Intervention::Interrupted), false, 1,
                   "make exited with status 1"}),
    [](const auto& instance) { return std::string(instance.param.name); });

} // namespace
