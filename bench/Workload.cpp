// nuv_workload [N]: writes N events (default 200000) through the whole stack, the log, the
// shipped console log module and the core, to standard output, and prints on standard error
//   plugin N SECONDS EVENTS_PER_S BYTES_WRITTEN
// Events cycle through an info, an OK result, a warning, an error and a debug message.
#include "BytesWritten.h"
#include "DynamicLibrary.h"
#include "ProgramLocation.h"
#include "nuv/Log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

using nuv::platform::DynamicLibrary;
using nuv::platform::executableDirectory;

namespace {

void logEvent(unsigned long index) {
  const unsigned long cycle = index / 5;
  switch (index % 5) {
  case 0:
    nuv::Log::info(L"Starting service number %lu", cycle);
    break;
  case 1:
    nuv::Log::result(true);
    break;
  case 2:
    nuv::Log::warning(L"%s", L"Disk usage at 91% on /var (threshold 90%)");
    break;
  case 3:
    nuv::Log::error(L"%s", L"Connection refused by 127.0.0.1:5432 after 3 attempts");
    break;
  default:
    nuv::Log::debug(L"tick %lu cache=hit latency=12us", cycle);
    break;
  }
}

} // namespace

int main(int argc, char** argv) {
  const unsigned long events = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200000;
  DynamicLibrary plugin(executableDirectory() + NUV_LIBRARY_FOLDER + NUV_CONSOLELOG_FILE);
  if (!plugin.isLoaded()) {
    std::fprintf(stderr, "nuv_workload: %s\n", plugin.error().c_str());
    return 2;
  }

  const unsigned long long bytesBefore = bytesWrittenSoFar();
  const auto start = std::chrono::steady_clock::now();
  for (unsigned long i = 0; i < events; ++i)
    logEvent(i);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  const unsigned long long bytes = bytesWrittenSoFar() - bytesBefore;

  std::fprintf(stderr, "plugin %lu %.6f %.0f %llu\n", events, elapsed.count(), events / elapsed.count(), bytes);
  return 0;
}
