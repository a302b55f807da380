// nuv_workload [--spdlog] [N]: writes N events (default 200000) through the whole stack, the
// log, the shipped console log module and the core, to standard output, and prints on
// standard error
//   plugin N SECONDS EVENTS_PER_S BYTES_WRITTEN
// Events cycle through an info, an OK result, a warning, an error and a debug message. With
// --spdlog the same messages go through spdlog's colour sink instead (colours on terminals
// only, as the core writes them), and the line starts with "spdlog": the two side by side
// compare the stack with another logger on any output, under Wine too.
#include "DynamicLibrary.h"
#include "Events.h"
#include "Peer.h"
#include "ProcessOutput.h"
#include "ProgramLocation.h"
#include "nuv/Log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using nuv::platform::DynamicLibrary;
using nuv::platform::executableDirectory;

namespace {

const wchar_t diskWarning[] = L"Disk usage at 91% on /var (threshold 90%)";
const wchar_t refusedError[] = L"Connection refused by 127.0.0.1:5432 after 3 attempts";

/// Logs the first `count` events, at most five, of the cycle's round `cycle`.
void logRound(unsigned long cycle, unsigned count) {
  if (count > 0)
    nuv::Log::info(L"Starting service number %lu", cycle);
  if (count > 1)
    nuv::Log::result(true);
  if (count > 2)
    nuv::Log::warning(L"%s", diskWarning);
  if (count > 3)
    nuv::Log::error(L"%s", refusedError);
  if (count > 4)
    nuv::Log::debug(L"tick %lu cache=hit latency=12us", cycle);
}

/// The same round, through the peer.
class PeerRound {
public:
  explicit PeerRound(Peer& logger) : peer(logger) {}

  void log(unsigned long cycle, unsigned count) {
    events[0].number = cycle;
    events[4].number = cycle;
    for (unsigned i = 0; i < count; ++i)
      peer.log(events[i]);
  }

private:
  static Event message(Event::Kind kind, const std::wstring& text) {
    return {kind, L"%s", &text, 0, "{}", std::string(text.begin(), text.end())};
  }

  Peer& peer;
  const std::wstring warning = diskWarning;
  const std::wstring error = refusedError;
  Event events[5] = {
      {Event::Kind::info, L"", nullptr, 0, "Starting service number {}", ""},
      {Event::Kind::resultOk, L"", nullptr, 0, "", "[  OK  ]"},
      message(Event::Kind::warning, warning),
      message(Event::Kind::error, error),
      {Event::Kind::debug, L"", nullptr, 0, "tick {} cache=hit latency=12us", ""},
  };
};

template <typename LogRound> void logEvents(const char* name, unsigned long events, LogRound&& logRound) {
  const unsigned long long bytesBefore = bytesWrittenSoFar();
  const auto start = std::chrono::steady_clock::now();
  for (unsigned long cycle = 0; cycle < events / 5; ++cycle)
    logRound(cycle, 5);
  logRound(events / 5, static_cast<unsigned>(events % 5));
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const unsigned long long bytes = bytesWrittenSoFar() - bytesBefore;
  std::fprintf(stderr, "%s %lu %.6f %.0f %llu\n", name, events, elapsed.count(), events / elapsed.count(), bytes);
}

} // namespace

int main(int argc, char** argv) {
  const bool throughSpdlog = argc > 1 && std::strcmp(argv[1], "--spdlog") == 0;
  const int count = throughSpdlog ? 2 : 1;
  const unsigned long events = argc > count ? std::strtoul(argv[count], nullptr, 10) : 200000;

  if (throughSpdlog) {
    const std::unique_ptr<Peer> spdlog = makeSpdlogPeer(PeerColours::asTheOutputAsks);
    if (!spdlog) {
      std::fputs("nuv_workload: built without spdlog\n", stderr);
      return 2;
    }
    // Through the C library's standard output, fully buffered and flushed by the sink after
    // each message: one write per message, as the core makes.
    writeStandardOutputAsGiven();
    std::setvbuf(stdout, nullptr, _IOFBF, 64 * 1024);
    PeerRound round(*spdlog);
    logEvents("spdlog", events, [&round](unsigned long cycle, unsigned n) { round.log(cycle, n); });
    return 0;
  }

  DynamicLibrary plugin(executableDirectory() + NUV_LIBRARY_FOLDER + NUV_CONSOLELOG_FILE);
  if (!plugin.isLoaded()) {
    std::fprintf(stderr, "nuv_workload: %s\n", plugin.error().c_str());
    return 2;
  }
  logEvents("plugin", events, [](unsigned long cycle, unsigned n) { logRound(cycle, n); });
  return 0;
}
