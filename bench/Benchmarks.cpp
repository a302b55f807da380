// nuv_bench [--output=null|file|pty] [benchmark options]: the cost of one log event on the
// real core, with standard output on /dev/null, on a regular file, or on a pseudo-terminal
// a thread drains. Each event is measured three ways:
//   plugin  through the whole stack: the log, the shipped console log module and the core;
//   direct  the same console calls from a listener of this program, without the module;
//   floor   the bytes the event produces, written with one write(2).
// The console picks its backend once per process, so each run serves one kind of output.
// The report goes to the standard output the program started with; a summary of the module's
// overhead closes it. The silent Beep library is loaded before the module, so a failed result
// costs no 200 ms tone.
#include "Beep.h"
#include "BytesWritten.h"
#include "DynamicLibrary.h"
#include "ProgramLocation.h"
#include "nuv/Console.h"
#include "nuv/ConsoleScreenBufferInfo.h"
#include "nuv/Log.h"
#include "nuv/LogListener.h"

#include <benchmark/benchmark.h>

#include <cerrno>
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

namespace {

using nuv::Console;
using nuv::Log;

// ---- Events

/// One log event: a message at a level, or a result.
struct Event {
  void (*message)(const wchar_t* format, ...) = nullptr;
  const std::wstring* text = nullptr;
  bool success = true;

  void log() const {
    if (message != nullptr)
      message(L"%s", text->c_str());
    else
      Log::result(success);
  }
};

/// What one iteration logs.
struct Case {
  std::string name;
  std::vector<Event> events;

  void log() const {
    for (const Event& event : events)
      event.log();
  }
};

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

Event message(void (*level)(const wchar_t*, ...), const std::wstring& text) { return {level, &text, true}; }
Event result(bool success) { return {nullptr, nullptr, success}; }

/// A result leaves the cursor at column 64, past 48: a result after a result goes to the next
/// row, and one after a short message stays on its row, so that one is measured in a pair.
const std::vector<Case> cases = {
    {"error_20", {message(Log::error, text20)}},
    {"error_200", {message(Log::error, text200)}},
    {"warning_20", {message(Log::warning, text20)}},
    {"warning_200", {message(Log::warning, text200)}},
    {"info_20", {message(Log::info, text20)}},
    {"info_200", {message(Log::info, text200)}},
    {"debug_20", {message(Log::debug, text20)}},
    {"debug_200", {message(Log::debug, text200)}},
    {"info_20+result_ok_same_row", {message(Log::info, text20), result(true)}},
    {"result_ok_next_row", {result(true)}},
    {"result_fail_next_row_silent_beep", {result(false)}},
    {"info_1MiB", {message(Log::info, text1MiB)}},
};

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

/// The bytes each event of the case hands to the system, caught by pointing standard output
/// at a memory file for one round. The console keeps its backend; on the terminal the width
/// it reads from a file is its fallback, 80 columns, the width the pseudo-terminal is given.
/// Empty when no memory file can be made.
std::vector<std::string> captureBytes(const Case& measured) {
  std::vector<std::string> bytes;
  const int target = ::dup(STDOUT_FILENO);
  for (const Event& event : measured.events) {
    const int memory = ::memfd_create("nuv_bench-capture", 0);
    if (memory < 0 || ::dup2(memory, STDOUT_FILENO) < 0) {
      ::close(target);
      return {};
    }
    event.log();
    ::dup2(target, STDOUT_FILENO);
    std::string written(static_cast<std::size_t>(::lseek(memory, 0, SEEK_END)), '\0');
    if (::pread(memory, written.data(), written.size(), 0) != static_cast<ssize_t>(written.size()))
      written.clear();
    ::close(memory);
    bytes.push_back(std::move(written));
  }
  ::close(target);
  return bytes;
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

enum class Path { plugin, direct, floor };

void measure(benchmark::State& state, Path path, const Case* measured) {
  if (!restartOutput()) {
    state.SkipWithError("cannot empty the output file");
    return;
  }
  std::optional<DynamicLibrary> plugin;
  std::optional<AttachedListener> direct;
  if (path == Path::direct) {
    direct.emplace();
  } else {
    plugin.emplace(modulePath);
    if (!plugin->isLoaded()) {
      state.SkipWithError(plugin->error().c_str());
      return;
    }
  }
  // One round first, so that every iteration starts from the same cursor state.
  measured->log();
  std::vector<std::string> floorBytes;
  if (path == Path::floor) {
    floorBytes = captureBytes(*measured);
    plugin.reset();
    if (floorBytes.empty()) {
      state.SkipWithError("cannot capture the bytes of an event");
      return;
    }
  }

  const unsigned long long before = bytesWrittenSoFar();
  if (path == Path::floor) {
    for (auto _ : state) {
      for (const std::string& bytes : floorBytes)
        writeAll(STDOUT_FILENO, bytes);
    }
  } else {
    for (auto _ : state)
      measured->log();
  }
  const unsigned long long bytes = bytesWrittenSoFar() - before;

  const double eventsPerIteration = static_cast<double>(measured->events.size());
  state.SetItemsProcessed(state.iterations() * static_cast<benchmark::IterationCount>(measured->events.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["bytes_per_event"] =
      benchmark::Counter(static_cast<double>(bytes) / eventsPerIteration, benchmark::Counter::kAvgIterations);
}

const char* const pathNames[] = {"plugin", "direct", "floor"};
const char* const outputNames[] = {"null", "file", "pty"};

std::string benchmarkName(const Case& measured, Path path) {
  return std::string(outputNames[static_cast<int>(output)]) + "/" + measured.name + "/" +
         pathNames[static_cast<int>(path)];
}

// ---- Report

/// The console report, followed by a table per case: wall time per event and events per
/// second through the module, bytes per event, the direct listener and the floor beside it,
/// and the module's overhead over the direct listener. Figures are the median of repetitions
/// when there are any, else the mean of the runs.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
  using ConsoleReporter::ConsoleReporter;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred)
        continue;
      Figures& figures = measured[run.run_name.function_name];
      const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      const auto counter = run.counters.find("bytes_per_event");
      const double bytes = counter == run.counters.end() ? 0 : counter->second.value;
      if (run.run_type == Run::RT_Iteration) {
        figures.sumSeconds += seconds;
        figures.sumBytes += bytes;
        ++figures.runs;
      } else if (run.aggregate_name == "median") {
        figures.medianSeconds = seconds;
        figures.medianBytes = bytes;
      }
    }
  }

  void Finalize() override {
    print("\nPer event on %s, wall clock; overhead = plugin / direct - 1\n", outputNames[static_cast<int>(output)]);
    print("%-34s %14s %12s %12s %14s %14s %9s\n", "case", "plugin ns", "events/s", "bytes", "direct ns", "floor ns",
          "overhead");
    double logRatios = 0;
    int ratios = 0;
    for (const Case& each : cases) {
      const Figures* plugin = find(each, Path::plugin);
      const Figures* direct = find(each, Path::direct);
      const Figures* floor = find(each, Path::floor);
      if (plugin == nullptr || direct == nullptr)
        continue;
      const double events = static_cast<double>(each.events.size());
      const double pluginNs = plugin->seconds() * 1e9 / events;
      const double directNs = direct->seconds() * 1e9 / events;
      print("%-34s %14.1f %12.0f %12.1f %14.1f %14.1f %+8.1f%%\n", each.name.c_str(), pluginNs, 1e9 / pluginNs,
            plugin->bytes(), directNs, floor ? floor->seconds() * 1e9 / events : 0.0, (pluginNs / directNs - 1) * 100);
      if (each.events.front().text != &text1MiB) {
        logRatios += std::log(pluginNs / directNs);
        ++ratios;
      }
    }
    if (ratios > 0)
      print("%-34s %84.1f%%\n", "geometric mean, all but 1 MiB", (std::exp(logRatios / ratios) - 1) * 100);
    GetOutputStream().flush();
  }

private:
  struct Figures {
    double sumSeconds = 0;
    double sumBytes = 0;
    int runs = 0;
    double medianSeconds = -1;
    double medianBytes = 0;

    /// Per iteration.
    double seconds() const { return medianSeconds >= 0 ? medianSeconds : sumSeconds / runs; }
    double bytes() const { return medianSeconds >= 0 ? medianBytes : sumBytes / runs; }
  };

  const Figures* find(const Case& each, Path path) const {
    const auto found = measured.find(benchmarkName(each, path));
    if (found == measured.end() || (found->second.runs == 0 && found->second.medianSeconds < 0))
      return nullptr;
    return &found->second;
  }

  template <typename... Values> void print(const char* format, Values... values) {
    char line[200];
    std::snprintf(line, sizeof line, format, values...);
    GetOutputStream() << line;
  }

  std::map<std::string, Figures> measured;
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

/// Takes --output=KIND out of the arguments; false when it names no kind.
bool takeOutputOption(int& argc, char** argv) {
  int kept = 1;
  bool known = true;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind("--output=", 0) != 0) {
      argv[kept++] = argv[i];
      continue;
    }
    const std::string kind = argument.substr(9);
    known = kind == "null" || kind == "file" || kind == "pty";
    output = kind == "file" ? Output::file : kind == "pty" ? Output::pty : Output::null;
  }
  argc = kept;
  argv[argc] = nullptr;
  return known;
}

} // namespace

int main(int argc, char** argv) {
  if (!takeOutputOption(argc, argv)) {
    std::fprintf(stderr, "nuv_bench: --output takes null, file or pty\n");
    return 2;
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0)
      std::printf("nuv_bench [--output=null|file|pty] (default null), then the benchmark options:\n");
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 2;

  const std::string folder = executableDirectory();
  if (folder.empty()) {
    std::fprintf(stderr, "nuv_bench: cannot tell where this program lies\n");
    return 2;
  }
  modulePath = folder + "../bin/" + NUV_CONSOLELOG_FILE;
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

  benchmark::AddCustomContext("output", target);
  benchmark::AddCustomContext("beep", std::string("silent, ") + beep + ", loaded before the module");
  benchmark::AddCustomContext("colours", std::getenv("NO_COLOR") && *std::getenv("NO_COLOR") ? "off (NO_COLOR)" : "on");
  benchmark::AddCustomContext("times", "wall clock; bytes_per_event counted by /proc/self/io wchar");
  for (const Case& measured : cases) {
    for (const Path path : {Path::plugin, Path::direct, Path::floor}) {
      benchmark::RegisterBenchmark(benchmarkName(measured, path).c_str(), measure, path, &measured)
          ->UseRealTime()
          ->Unit(measured.events.front().text == &text1MiB ? benchmark::kMicrosecond : benchmark::kNanosecond);
    }
  }

  const bool colourReport = ::isatty(reportDescriptor) && std::getenv("TERM") != nullptr;
  SummaryReporter reporter(colourReport ? benchmark::ConsoleReporter::OO_ColorTabular
                                        : benchmark::ConsoleReporter::OO_Tabular);
  reporter.SetOutputStream(&report);
  reporter.SetErrorStream(&report);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
