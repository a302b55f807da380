// nuv_bench [--output=null|file|pty] [--thread-rounds=N] [benchmark options]: the cost of one
// log event on the real core, with standard output on /dev/null, on a regular file, or on a
// pseudo-terminal a thread drains. Each event is measured four ways:
//   plugin  through the whole stack: the log, the shipped console log module and the core;
//   direct  the same console calls from a listener of this program, without the module;
//   floor   the bytes the event produces, written with one write(2);
//   spdlog  spdlog's colour sink writing the same messages (when built with spdlog).
// The five-event cycle of nuv_workload is a case of its own, also logged by eight threads at
// once. The console picks its backend once per process, so each run serves one kind of output.
// The report goes to the standard output the program started with; a summary of medians,
// spreads and ratios closes it. Then N rounds (default 5) of the cycle from eight threads at
// once, each beside one thread alone (ThreadRounds.h): each thread's share of the events, one
// thread's waits for its log calls, and the throughput. The silent Beep library is loaded
// before the module, so a failed result costs no 200 ms tone.
#include "Beep.h"
#include "ProcessOutput.h"
#include "DynamicLibrary.h"
#include "Events.h"
#include "Peer.h"
#include "ProgramLocation.h"
#include "ThreadRounds.h"
#include "nuv/Console.h"
#include "nuv/ConsoleScreenBufferInfo.h"
#include "nuv/Log.h"
#include "nuv/LogListener.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <pty.h>
#include <string>
#include <sys/mman.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

using nuv::platform::DynamicLibrary;
using nuv::platform::executableDirectory;

using nuv::Console;
using nuv::Log;

void Event::log() const {
  void (*const levels[])(const wchar_t*, ...) = {Log::error, Log::warning, Log::info, Log::debug};
  if (kind == Kind::resultOk || kind == Kind::resultFail) {
    Log::result(kind == Kind::resultOk);
    return;
  }
  const auto level = levels[static_cast<int>(kind)];
  if (text != nullptr)
    level(format, text->c_str());
  else
    level(format, number);
}

namespace {

// ---- Events

std::wstring sampleText(std::size_t length) {
  static const std::wstring words = L"abcdefghijklmnopqrstuvwxyz ";
  std::wstring text(length, L' ');
  for (std::size_t i = 0; i < length; ++i)
    text[i] = words[i % words.size()];
  return text;
}

const std::wstring text20 = sampleText(20);
const std::wstring text200 = sampleText(200);
const std::wstring text1MiB = sampleText(1 << 20);
const std::wstring diskWarning = L"Disk usage at 91% on /var (threshold 90%)";
const std::wstring refusedError = L"Connection refused by 127.0.0.1:5432 after 3 attempts";

Event message(Event::Kind kind, const std::wstring& text) {
  return {kind, L"%s", &text, 0, "{}", std::string(text.begin(), text.end())};
}
Event formatted(Event::Kind kind, const wchar_t* format, unsigned long number, std::string narrowFormat) {
  return {kind, format, nullptr, number, std::move(narrowFormat), ""};
}
Event result(bool success) {
  return {success ? Event::Kind::resultOk : Event::Kind::resultFail, L"", nullptr, 0, "", success ? "[  OK  ]" : "[ FAIL ]"};
}

/// The cycle nuv_workload logs, with the number it counts up held still, so that every round
/// writes the same bytes.
const std::vector<Event> workloadCycle = {
    formatted(Event::Kind::info, L"Starting service number %lu", 12345, "Starting service number {}"),
    result(true),
    message(Event::Kind::warning, diskWarning),
    message(Event::Kind::error, refusedError),
    formatted(Event::Kind::debug, L"tick %lu cache=hit latency=12us", 12345, "tick {} cache=hit latency=12us"),
};

const std::string workloadCase = "workload_cycle";
constexpr int loggingThreads = 8;

/// A result leaves the cursor at column 64, past 48: a result after a result goes to the next
/// row, and one after a short message stays on its row, so that one is measured in a pair.
const std::vector<Case> cases = {
    {"error_20", {message(Event::Kind::error, text20)}},
    {"error_200", {message(Event::Kind::error, text200)}},
    {"warning_20", {message(Event::Kind::warning, text20)}},
    {"warning_200", {message(Event::Kind::warning, text200)}},
    {"info_20", {message(Event::Kind::info, text20)}},
    {"info_200", {message(Event::Kind::info, text200)}},
    {"debug_20", {message(Event::Kind::debug, text20)}},
    {"debug_200", {message(Event::Kind::debug, text200)}},
    {"info_20+result_ok_same_row", {message(Event::Kind::info, text20), result(true)}},
    {"result_ok_next_row", {result(true)}},
    {"result_fail_next_row_silent_beep", {result(false)}},
    {workloadCase, workloadCycle},
    {"info_1MiB", {message(Event::Kind::info, text1MiB)}},
};

void logThroughTheCore(const Case& measured) {
  for (const Event& event : measured.events)
    event.log();
}

// ---- The listener without the module

/// Makes exactly the console calls the shipped module makes.
class DirectListener final : public nuv::LogListener {
public:
  void onError(const wchar_t* text) override { outputMessage(text, 12); }
  void onWarning(const wchar_t* text) override { outputMessage(text, 14); }
  void onInfo(const wchar_t* text) override { outputMessage(text, 15); }
  void onDebug(const wchar_t* text) override { outputMessage(text, 7); }

  void onResult(bool success) override {
    nuv::ConsoleScreenBufferInfo info;
    if (Console::getScreenBufferInfo(info) && info.cursorPosition.x > 48)
      Console::output(L"\n");
    if (Console::getScreenBufferInfo(info)) {
      info.cursorPosition.x = 56;
      Console::setCursorPosition(info.cursorPosition);
    }
    outputColoured(success ? L"[  OK  ]" : L"[ FAIL ]", success ? 10 : 12);
    if (!success)
      Beep(440, 200);
  }

private:
  static void outputColoured(const wchar_t* text, unsigned long attribute) {
    Console::setTextAttribute(attribute);
    Console::output(L"%s", text);
    Console::setTextAttribute(7);
  }
  static void outputMessage(const wchar_t* text, unsigned long attribute) {
    Console::output(L"\n");
    outputColoured(text, attribute);
  }
};

/// The direct listener, added to the log while this lives.
struct AttachedListener {
  DirectListener listener;
  AttachedListener() { Log::addListener(&listener); }
  ~AttachedListener() { Log::removeListener(&listener); }
  AttachedListener(const AttachedListener&) = delete;
  AttachedListener& operator=(const AttachedListener&) = delete;
};

/// The shipped module's full path, found from this program's folder in main.
std::string modulePath;

std::unique_ptr<Peer> spdlogPeer;

// ---- Standard output

enum class Output { null, file, pty };

Output output = Output::null;

bool writeAll(int descriptor, const std::string& bytes) {
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(descriptor, next, left);
    if (written < 0 && errno == EINTR)
      continue;
    if (written <= 0)
      return false;
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

/// What `write` hands to the system, caught by pointing standard output at a memory file
/// meanwhile. The console keeps its backend; on the terminal the width it reads from a file is
/// its fallback, 80 columns, the width the pseudo-terminal is given. Empty when no memory file
/// can be made.
template <typename Write> std::optional<std::string> captured(Write&& write) {
  const int target = ::dup(STDOUT_FILENO);
  const int memory = ::memfd_create("nuv_bench-capture", 0);
  if (target < 0 || memory < 0 || ::dup2(memory, STDOUT_FILENO) < 0) {
    ::close(target);
    ::close(memory);
    return std::nullopt;
  }
  write();
  ::dup2(target, STDOUT_FILENO);
  ::close(target);
  std::string bytes(static_cast<std::size_t>(::lseek(memory, 0, SEEK_END)), '\0');
  const bool read = ::pread(memory, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
  ::close(memory);
  return read ? std::optional<std::string>(std::move(bytes)) : std::nullopt;
}

/// The bytes each event of the case hands to the system; empty when they cannot be caught.
std::vector<std::string> captureEachEvent(const Case& measured) {
  std::vector<std::string> bytes;
  for (const Event& event : measured.events) {
    std::optional<std::string> written = captured([&event] { event.log(); });
    if (!written)
      return {};
    bytes.push_back(std::move(*written));
  }
  return bytes;
}

void writeFloor(const std::vector<std::string>& floorBytes) {
  for (const std::string& bytes : floorBytes)
    writeAll(STDOUT_FILENO, bytes);
}

/// Whether the floor writes, byte for byte, what a round through the module writes.
bool floorWritesTheModulesBytes(const Case& measured, const std::vector<std::string>& floorBytes) {
  const std::optional<std::string> module = captured([&measured] { logThroughTheCore(measured); });
  const std::optional<std::string> floor = captured([&floorBytes] { writeFloor(floorBytes); });
  return module && floor && !module->empty() && *module == *floor;
}

/// Empties the output file, so that it holds one run at most; nothing to do elsewhere.
bool restartOutput() {
  return output != Output::file || (::ftruncate(STDOUT_FILENO, 0) == 0 && ::lseek(STDOUT_FILENO, 0, SEEK_SET) == 0);
}

/// Reads and discards what the pseudo-terminal shows, until its last slave descriptor closes.
struct PtyDrain {
  int master = -1;
  std::thread reader;

  ~PtyDrain() {
    if (!reader.joinable())
      return;
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
    reader.join();
    ::close(master);
  }
};

/// Points standard output at the target; returns a line for the report, empty on failure.
std::string pointStandardOutputAt(Output target, PtyDrain& drain) {
  int descriptor = -1;
  std::string description;
  if (target == Output::null) {
    descriptor = ::open("/dev/null", O_WRONLY);
    description = "/dev/null";
  } else if (target == Output::file) {
    std::string path = (std::filesystem::temp_directory_path() / "nuv_bench-XXXXXX").string();
    descriptor = ::mkstemp(path.data());
    if (descriptor >= 0)
      ::unlink(path.c_str());
    description = "regular file " + path + " (unlinked), emptied before each run";
  } else {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 24;
    if (::openpty(&drain.master, &descriptor, nullptr, nullptr, &size) == 0) {
      termios settings{};
      ::tcgetattr(descriptor, &settings);
      cfmakeraw(&settings);
      ::tcsetattr(descriptor, TCSANOW, &settings);
      drain.reader = std::thread([master = drain.master] {
        static char discarded[64 * 1024];
        for (;;) {
          const ssize_t got = ::read(master, discarded, sizeof discarded);
          if (got <= 0 && !(got < 0 && errno == EINTR))
            return;
        }
      });
    }
    description = "pseudo-terminal, 80x24, raw (no OPOST), drained by a reader thread";
  }
  if (descriptor < 0 || ::dup2(descriptor, STDOUT_FILENO) < 0)
    return {};
  ::close(descriptor);
  return description;
}

// ---- Measuring

enum class Path { plugin, direct, floor, spdlog };

/// The module, loaded by the first thread of a benchmark for all of them.
std::optional<DynamicLibrary> loadedPlugin;

/// Sets up the path for the first thread; false, with the benchmark skipped, when it cannot.
bool prepare(benchmark::State& state, Path path, const Case& measured, std::optional<AttachedListener>& direct,
             std::vector<std::string>& floorBytes) {
  if (!restartOutput()) {
    state.SkipWithError("cannot empty the output file");
    return false;
  }
  if (path == Path::spdlog)
    return true;
  if (path == Path::direct) {
    direct.emplace();
  } else {
    loadedPlugin.emplace(modulePath);
    if (!loadedPlugin->isLoaded()) {
      state.SkipWithError(loadedPlugin->error().c_str());
      return false;
    }
  }
  // One round first, so that every iteration starts from the same cursor state.
  logThroughTheCore(measured);
  if (path != Path::floor)
    return true;
  floorBytes = captureEachEvent(measured);
  const bool same = !floorBytes.empty() && floorWritesTheModulesBytes(measured, floorBytes);
  loadedPlugin.reset();
  if (!same)
    state.SkipWithError("the floor's bytes are not the module's");
  return same;
}

void measure(benchmark::State& state, Path path, const Case* measured) {
  const bool first = state.thread_index() == 0;
  std::optional<AttachedListener> direct;
  std::vector<std::string> floorBytes;
  if (first && !prepare(state, path, *measured, direct, floorBytes))
    return;

  const unsigned long long before = bytesWrittenSoFar();
  if (path == Path::floor) {
    for (auto _ : state)
      writeFloor(floorBytes);
  } else if (path == Path::spdlog) {
    for (auto _ : state) {
      for (const Event& event : measured->events)
        spdlogPeer->log(event);
    }
  } else {
    for (auto _ : state)
      logThroughTheCore(*measured);
  }
  const auto events = static_cast<benchmark::IterationCount>(measured->events.size());
  state.SetItemsProcessed(state.iterations() * events);
  if (!first)
    return;
  const unsigned long long bytes = bytesWrittenSoFar() - before;
  loadedPlugin.reset();
  state.counters["bytes_per_event"] = benchmark::Counter(
      static_cast<double>(bytes) / static_cast<double>(events * state.threads()), benchmark::Counter::kAvgIterations);
}

const char* const pathNames[] = {"plugin", "direct", "floor", "spdlog"};
const char* const outputNames[] = {"null", "file", "pty"};

std::string benchmarkName(const std::string& caseName, Path path) {
  return std::string(outputNames[static_cast<int>(output)]) + "/" + caseName + "/" + pathNames[static_cast<int>(path)];
}

// ---- Report

/// The console report of the aggregates, followed by a table per case: events per second
/// through the module, the floor and spdlog, each the median of the repetitions with their
/// lowest and highest, and the module's ratio to each, the median and range of the ratios of
/// repetitions run in the same round; then the same for many threads against one.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
  using ConsoleReporter::ConsoleReporter;

  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> aggregates;
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate) {
        aggregates.push_back(run);
        continue;
      }
      if (run.error_occurred)
        continue;
      Measures& measures = measured[run.run_name.str()];
      const auto eventsPerSecond = run.counters.find("items_per_second");
      const auto bytes = run.counters.find("bytes_per_event");
      measures.eventsPerSecond[run.repetition_index] =
          eventsPerSecond == run.counters.end() ? 0 : eventsPerSecond->second.value;
      if (bytes != run.counters.end())
        measures.bytesPerEvent = bytes->second.value;
    }
    if (!aggregates.empty())
      ConsoleReporter::ReportRuns(aggregates);
  }

  void Finalize() override {
    const char* const outputName = outputNames[static_cast<int>(output)];
    print("\nEvents per second on %s: median [lowest, highest] of the repetitions; ratios of repetitions in "
          "the same round\n",
          outputName);
    print("%-33s %27s %27s %17s %27s %17s %17s %7s\n", "case", "plugin", "floor", "plugin/floor", "spdlog",
          "plugin/spdlog", "plugin/direct", "bytes");
    for (const Case& each : cases) {
      const Measures* plugin = find(benchmarkName(each.name, Path::plugin));
      if (plugin == nullptr)
        continue;
      const Measures* floor = find(benchmarkName(each.name, Path::floor));
      const Measures* peer = find(benchmarkName(each.name, Path::spdlog));
      const Measures* direct = find(benchmarkName(each.name, Path::direct));
      print("%-33s %27s %27s %17s %27s %17s %17s %7.1f\n", each.name.c_str(), spread(plugin->values()).c_str(),
            floor ? spread(floor->values()).c_str() : "-", floor ? ratios(*plugin, *floor).c_str() : "-",
            peer ? spread(peer->values()).c_str() : "-", peer ? ratios(*plugin, *peer).c_str() : "-",
            direct ? ratios(*plugin, *direct).c_str() : "-", plugin->bytesPerEvent);
    }
    const std::string threaded = benchmarkName(workloadCase, Path::plugin);
    const Measures* one = find(threaded + "/real_time");
    const Measures* many = find(threaded + "/real_time/threads:" + std::to_string(loggingThreads));
    if (one != nullptr && many != nullptr)
      print("%-33s %27s %27s %17s\n", (workloadCase + ", " + std::to_string(loggingThreads) + " threads").c_str(),
            spread(many->values()).c_str(), ("1 thread " + spread(one->values())).c_str(), ratios(*many, *one).c_str());
    GetOutputStream().flush();
  }

private:
  struct Measures {
    std::map<std::int64_t, double> eventsPerSecond; ///< By repetition.
    double bytesPerEvent = 0;

    std::vector<double> values() const {
      std::vector<double> all;
      for (const auto& [repetition, value] : eventsPerSecond)
        all.push_back(value);
      return all;
    }
  };

  static double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
  }

  /// "median [lowest, highest]", with as many decimals.
  static std::string spread(const std::vector<double>& values, int decimals = 0) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f [%.*f, %.*f]", decimals, median(values), decimals,
                  *std::min_element(values.begin(), values.end()), decimals,
                  *std::max_element(values.begin(), values.end()));
    return text;
  }

  /// The ratios of the first's repetitions to the second's of the same round.
  static std::string ratios(const Measures& first, const Measures& second) {
    std::vector<double> each;
    for (const auto& [repetition, value] : first.eventsPerSecond) {
      const auto other = second.eventsPerSecond.find(repetition);
      if (other != second.eventsPerSecond.end() && other->second > 0)
        each.push_back(value / other->second);
    }
    return each.empty() ? "-" : spread(each, 2);
  }

  /// The measures of a benchmark by its name, "/real_time" added where the name lacks it.
  const Measures* find(const std::string& name) const {
    auto found = measured.find(name);
    if (found == measured.end())
      found = measured.find(name + "/real_time");
    return found == measured.end() || found->second.eventsPerSecond.empty() ? nullptr : &found->second;
  }

  template <typename... Values> void print(const char* format, Values... values) {
    char line[400];
    std::snprintf(line, sizeof line, format, values...);
    GetOutputStream() << line;
  }

  std::map<std::string, Measures> measured;
};

/// Where the module's Beep comes from: the file that provides it once the module is loaded.
std::string beepFile() {
  DynamicLibrary plugin(modulePath);
  if (!plugin.isLoaded())
    return "";
  Dl_info info{};
  void* beep = ::dlsym(plugin.nativeHandle(), "Beep");
  return beep != nullptr && ::dladdr(beep, &info) != 0 && info.dli_fname != nullptr ? info.dli_fname : "";
}

/// Rounds of the workload cycle from many threads, after the benchmarks.
int threadRounds = 5;
constexpr std::chrono::milliseconds threadRoundLength{250};

/// Takes --output=KIND and --thread-rounds=N out of the arguments; false when either is not
/// understood.
bool takeOwnOptions(int& argc, char** argv) {
  int kept = 1;
  bool known = true;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind("--output=", 0) == 0) {
      const std::string kind = argument.substr(9);
      known = known && (kind == "null" || kind == "file" || kind == "pty");
      output = kind == "file" ? Output::file : kind == "pty" ? Output::pty : Output::null;
    } else if (argument.rfind("--thread-rounds=", 0) == 0) {
      char* end = nullptr;
      threadRounds = static_cast<int>(std::strtol(argument.c_str() + 16, &end, 10));
      known = known && *end == '\0' && end != argument.c_str() + 16 && threadRounds >= 0;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  return known;
}

/// The workload cycle logged through the module from loggingThreads threads at once, against
/// one thread alone: each thread's share of the events, one thread's waits, the throughput.
void measureThreads(std::ostream& report) {
  if (threadRounds == 0)
    return;
  if (!restartOutput()) {
    report << "thread rounds skipped: cannot empty the output file\n";
    return;
  }
  loadedPlugin.emplace(modulePath);
  if (!loadedPlugin->isLoaded()) {
    report << "thread rounds skipped: " << loadedPlugin->error() << "\n";
    return;
  }
  report << "\n";
  const std::vector<ThreadRound> rounds = measureThreadRounds(
      threadRounds, loggingThreads, threadRoundLength,
      [](unsigned long index) { workloadCycle[index % workloadCycle.size()].log(); }, report);
  reportThreadRounds(rounds, loggingThreads, report);
  loadedPlugin.reset();
}

void registerBenchmarks() {
  for (const Case& measured : cases) {
    for (const Path path : {Path::plugin, Path::direct, Path::floor, Path::spdlog}) {
      if (path == Path::spdlog && !spdlogPeer)
        continue;
      benchmark::RegisterBenchmark(benchmarkName(measured.name, path).c_str(), measure, path, &measured)
          ->UseRealTime()
          ->Unit(measured.events.front().text == &text1MiB ? benchmark::kMicrosecond : benchmark::kNanosecond);
    }
  }
  const Case& workload = *std::find_if(cases.begin(), cases.end(), [](const Case& c) { return c.name == workloadCase; });
  benchmark::RegisterBenchmark(benchmarkName(workloadCase, Path::plugin).c_str(), measure, Path::plugin, &workload)
      ->UseRealTime()
      ->Threads(loggingThreads)
      ->Unit(benchmark::kNanosecond);
}

} // namespace

int main(int argc, char** argv) {
  if (!takeOwnOptions(argc, argv)) {
    std::fprintf(stderr, "nuv_bench: --output takes null, file or pty; --thread-rounds a count\n");
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0)
      std::printf("nuv_bench [--output=null|file|pty] (default null) [--thread-rounds=N] (default 5, 0 for "
                  "none), then the benchmark options:\n");
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 2;

  const std::string folder = executableDirectory();
  if (folder.empty()) {
    std::fprintf(stderr, "nuv_bench: cannot tell where this program lies\n");
    return 2;
  }
  modulePath = folder + NUV_LIBRARY_FOLDER + NUV_CONSOLELOG_FILE;
  const std::string beep = beepFile();
  if (beep.find("/silent-beep/") == std::string::npos) {
    std::fprintf(stderr, "nuv_bench: the module's Beep is not the silent one: \"%s\"\n", beep.c_str());
    return 2;
  }

  // The report keeps to the standard output the program started with; no console call has
  // been made yet, so the console will pick its backend for the target.
  const int reportDescriptor = ::dup(STDOUT_FILENO);
  std::ofstream report("/proc/self/fd/" + std::to_string(reportDescriptor), std::ios::app);
  if (reportDescriptor < 0 || !report) {
    std::fprintf(stderr, "nuv_bench: cannot keep the report's output: %s\n", std::strerror(errno));
    return 2;
  }
  PtyDrain drain;
  const std::string target = pointStandardOutputAt(output, drain);
  if (target.empty()) {
    std::fprintf(stderr, "nuv_bench: cannot point standard output at %s: %s\n",
                 outputNames[static_cast<int>(output)], std::strerror(errno));
    return 2;
  }
  // spdlog writes through the C library's standard output: fully buffered, and flushed by the
  // sink after each message, that is one write per message on every kind of output.
  std::setvbuf(stdout, nullptr, _IOFBF, 64 * 1024);
  spdlogPeer = makeSpdlogPeer(PeerColours::always);

  benchmark::AddCustomContext("output", target);
  benchmark::AddCustomContext("beep", std::string("silent, ") + beep + ", loaded before the module");
  benchmark::AddCustomContext("colours", std::getenv("NO_COLOR") && *std::getenv("NO_COLOR") ? "off (NO_COLOR)" : "on");
  benchmark::AddCustomContext("times", "wall clock; bytes_per_event counted by /proc/self/io wchar");
  benchmark::AddCustomContext("spdlog", spdlogPeer ? "ansicolor_stdout_sink_st, pattern %^%v%$, colour always"
                                                   : "not built: spdlog was not found");
  registerBenchmarks();

  const bool colourReport = ::isatty(reportDescriptor) && std::getenv("TERM") != nullptr;
  SummaryReporter reporter(colourReport ? benchmark::ConsoleReporter::OO_ColorTabular
                                        : benchmark::ConsoleReporter::OO_Tabular);
  reporter.SetOutputStream(&report);
  reporter.SetErrorStream(&report);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  measureThreads(report);
  return 0;
}
