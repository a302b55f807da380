/*
 * Measures how much stack each kind of log event takes and carries the figures from the measuring
 * process to the test that judges them. measureStackUse runs the entries of events on a thread
 * with a small stack, with a listener registered that can log from inside an event. reportOf turns
 * the measures into text, parseReport reads them back in the test, and expectEachWithinItsBound
 * compares them with their limits. The event list, its nesting numbers and the counts in
 * textsOfStackUse depend on each other and must change together.
 */
#include "StackUse.h"

#include "Sanitizers.h"
#include "SmallStack.h"
#include "nuv/Log.h"
#include "nuv/LogListener.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>

namespace scenarios {

namespace {

using nuv::Log;

// The allowance for one log call. The deepest event nests two more, so its limit is 12 KiB, well
// inside the 40 KiB looked at, which in turn fits the 64 KiB stack.
constexpr std::size_t eventLimit = 4 * 1024;
/// The stack below the measuring frame that is filled and looked at.
constexpr std::size_t measuredSpan = 40 * 1024;

/// `length` characters cycling through the `count` characters from `first`.
std::wstring cycling(std::size_t length, wchar_t first, unsigned count) {
  // count must not be zero, as it is a divisor. Length 20 from 'a' with 26 gives "a" to "t".
  std::wstring message(length, L' ');
  for (std::size_t i = 0; i < length; ++i)
    message[i] = static_cast<wchar_t>(first + i % count);
  return message;
}

// No message holds another.
const std::wstring short20 = cycling(20, L'a', 26);
const std::wstring page4096 = cycling(4096, L'A', 26);
const std::wstring huge1MiB = cycling(1024 * 1024, L'0', 10);
const std::wstring inner = L"inner message from a listener";

/// Logs a debug message from inside its own info operation, `depth` calls deep.
class NestingListener : public nuv::LogListener {
public:
  void onError(const wchar_t*) override {}
  void onWarning(const wchar_t*) override {}
  void onInfo(const wchar_t*) override { nest(); }
  // Nesting here too is what reaches depth 2: the info logs a debug message, that one logs
  // another, and the third call of nest finds entered equal to depth and stops.
  void onDebug(const wchar_t*) override { nest(); }
  void onResult(bool) override {}

  int depth = 0;

private:
  void nest() {
    if (entered >= depth)
      return;
    // Raised before the call, because Log::debug comes back into nest through onDebug; raised
    // afterwards, the recursion would not end. Lowering it again lets the next event start from 0.
    ++entered;
    Log::debug(L"%s", inner.c_str());
    --entered;
  }
  int entered = 0;
};

struct Event {
  std::string name;
  int nesting;
  std::function<void()> log;
};

// The order matters for "result on the next row": the event before it ends with a result, so there
// is no message left to stand beside.
std::vector<Event> events() {
  return {
      {"info, 20 characters", 0, [] { Log::info(L"%s", short20.c_str()); }},
      {"info, 4096 characters", 0, [] { Log::info(L"%s", page4096.c_str()); }},
      {"info, 1 MiB", 0, [] { Log::info(L"%s", huge1MiB.c_str()); }},
      {"short info and the result beside it", 0,
       [] {
         Log::info(L"%s", short20.c_str());
         Log::result(true);
       }},
      {"result on the next row", 0, [] { Log::result(true); }},
      {"failed result", 0, [] { Log::result(false); }},
      {"error, formatted", 0,
       [] { Log::error(L"Connection refused by %s:%d after %u attempts", L"127.0.0.1", 5432, 3u); }},
      {"warning, formatted by the C library", 0, [] { Log::warning(L"Disk usage at %5.1f%% on %ls", 91.25, L"/var"); }},
      {"info, 20 characters, a listener logging inside", 1, [] { Log::info(L"%s", short20.c_str()); }},
      {"info, 4096 characters, a listener logging inside", 1, [] { Log::info(L"%s", page4096.c_str()); }},
      {"info, 1 MiB, a listener logging inside", 1, [] { Log::info(L"%s", huge1MiB.c_str()); }},
      {"info, 20 characters, a listener logging inside twice", 2, [] { Log::info(L"%s", short20.c_str()); }},
  };
}

} // namespace

std::vector<StackUse> measureStackUse() {
  NestingListener listener;
  Log::addListener(&listener);
  std::vector<StackUse> uses;
  const bool ran = testing_support::runWithStackOf(measuringStack, [&] {
    for (const Event& event : events()) {
      // Set before both runs of the event, so the warm-up nests as deeply as the measured one.
      listener.depth = event.nesting;
      // Once before, so that what an event does only the first time is not counted.
      event.log();
      const std::size_t bytes = testing_support::stackTakenBy(event.log, measuredSpan);
      // One allowance for the event and one for each nested call: nesting 0 gives 4096 bytes,
      // nesting 2 gives 12288.
      uses.push_back({event.name, bytes, eventLimit * (1 + static_cast<std::size_t>(event.nesting))});
    }
  });
  // The listener is a local, so it has to be taken off the log before this function returns.
  Log::removeListener(&listener);
  // An empty list ends up as an empty report, which then fails the count check in
  // expectEachWithinItsBound instead of passing unnoticed.
  return ran ? uses : std::vector<StackUse>{};
}

std::size_t measuredEventCount() { return events().size(); }

void expectEachWithinItsBound(const std::vector<StackUse>& uses) {
  // A fatal failure only leaves this function; a caller that must stop too has to check for it.
  ASSERT_EQ(uses.size(), measuredEventCount());
  for (const StackUse& use : uses) {
    if (!testing_support::sanitized) {
      EXPECT_LE(use.bytes, use.limit) << use.event;
    }
    std::printf("%6lu bytes of stack: %s\n", static_cast<unsigned long>(use.bytes), use.event.c_str());
  }
}

// The leading line break puts each record at the start of a line even after unfinished output, and
// parseReport searches for it as part of its mark.
std::string reportOf(const std::vector<StackUse>& uses) {
  std::string report;
  for (const StackUse& use : uses)
    report += "\nstack use " + std::to_string(use.bytes) + " of " + std::to_string(use.limit) + ": " + use.event + "\n";
  return report;
}

std::vector<StackUse> parseReport(const std::string& text) {
  static const std::string mark = "\nstack use ";
  std::vector<StackUse> uses;
  for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
    // The search for the end starts at at + 1 to pass over the mark's own line break. With the
    // mark at 0 and the next break at 29, the record is 29 - 0 - 11 = 18 characters long. Without
    // a closing break, substr stops at the end of the text.
    std::istringstream line(text.substr(at + mark.size(), text.find('\n', at + 1) - at - mark.size()));
    StackUse use{};
    std::string of;
    line >> use.bytes >> of >> use.limit;
    // Skips the colon and the space, so that getline takes the name whole, with its own spaces and
    // commas.
    line.ignore(2);
    std::getline(line, use.event);
    uses.push_back(use);
  }
  return uses;
}

std::vector<ExpectedText> textsOfStackUse() {
  // Each event is logged twice; the listener logs once inside each of three events, twice
  // inside one.
  return {{short20, 8}, {page4096, 4}, {huge1MiB, 4}, {inner, 2 * (3 + 2)}};
}

} // namespace scenarios
