#include "Host.h"

#include "CommandLine.h"
#include "Demo.h"
#include "EventLog.h"
#include "HostPlatform.h"
#include "Modules.h"
#include "ProgramLocation.h"
#include "Replay.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace nuv_host {

namespace {

constexpr char standardInputName[] = "standard input";

void reportError(const std::string& message) { writeText(StandardStream::Error, "nuv_host: " + message + "\n"); }

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

/// Where the events come from.
struct EventInput {
  std::string name; ///< The file's path as given, or "standard input".
  std::FILE* stream;
  std::unique_ptr<std::FILE, FileCloser> file; ///< Null for standard input, which stays open.
};

/// Standard input for an empty path, else the file; reports a file that cannot be opened.
std::optional<EventInput> openInput(const std::string& path) {
  if (path.empty())
    return EventInput{standardInputName, standardInputBytes(), nullptr};
  std::unique_ptr<std::FILE, FileCloser> file(openForReading(path));
  if (!file) {
    reportError("cannot open " + path + ": " + std::strerror(errno));
    return std::nullopt;
  }
  std::FILE* stream = file.get();
  return EventInput{path, stream, std::move(file)};
}

/// The full path of each module to load: those named, or the default one beside the host.
std::optional<std::vector<std::string>> fullModulePaths(const std::vector<std::string>& named) {
  if (named.empty()) {
    // A bare file name would send the loader searching; only the host's own folder will do.
    const std::string folder = executableDirectory();
    if (folder.empty()) {
      reportError("cannot find the host's own folder to load " NUV_DEFAULT_MODULE_FILE " from");
      return std::nullopt;
    }
    return std::vector<std::string>{folder + NUV_DEFAULT_MODULE_FILE};
  }
  std::vector<std::string> paths;
  for (const std::string& path : named) {
    std::string reason;
    const std::optional<std::string> fullPath = absolutePath(path, reason);
    if (!fullPath) {
      reportError("cannot make " + path + " a full path: " + reason);
      return std::nullopt;
    }
    paths.push_back(*fullPath);
  }
  return paths;
}

bool loadModules(const std::vector<std::string>& fullPaths, LoadedModules& modules) {
  for (const std::string& path : fullPaths) {
    if (const std::optional<std::string> failure = modules.load(path)) {
      reportError(*failure);
      return false;
    }
  }
  return true;
}

int replay(const EventInput& input) {
  const ReplaySummary summary = replayLines(input.stream, input.name, logEvent, reportError);
  if (summary.readError != 0) {
    reportError("cannot read " + input.name + ": " + std::strerror(summary.readError));
    return hostFailure;
  }
  return summary.rejectedLines > 0 ? linesRejected : everyLineGood;
}

int playDemo() {
  for (const Event& event : demoEvents())
    logEvent(event);
  return everyLineGood;
}

int endModules(LoadedModules& modules, bool keepLoaded) {
  if (keepLoaded) {
    modules.keepUntilExit();
    return everyLineGood;
  }
  const std::vector<std::string> failures = modules.unloadAll();
  for (const std::string& failure : failures)
    reportError(failure);
  return failures.empty() ? everyLineGood : hostFailure;
}

/// Reports standard output that cannot take the modules' text; false then.
bool standardOutputWorks(const char* when) {
  const std::optional<std::string> problem = standardOutputProblem();
  if (problem)
    reportError(*problem + when);
  return !problem;
}

int runOptions(const HostOptions& options) {
  // With standard output closed, a file opened now could take its place and be written to.
  if (!standardOutputWorks(": nothing would be shown"))
    return hostFailure;
  if (options.help) {
    writeText(StandardStream::Output, usageText());
    return everyLineGood;
  }
  // The input is opened first, so that no module is loaded for an input that cannot be read.
  std::optional<EventInput> input;
  if (!options.demo) {
    input = openInput(options.inputPath);
    if (!input)
      return hostFailure;
  }
  const std::optional<std::vector<std::string>> modulePaths = fullModulePaths(options.modulePaths);
  LoadedModules modules;
  if (!modulePaths || !loadModules(*modulePaths, modules))
    return hostFailure;
  const int replayed = options.demo ? playDemo() : replay(*input);
  const int outputStatus = standardOutputWorks(": what the events wrote was lost") ? everyLineGood : hostFailure;
  // The statuses rank by how bad they are: the worse one tells.
  return std::max({replayed, outputStatus, endModules(modules, options.keepLoaded)});
}

} // namespace

int runHost(const std::vector<std::string>& arguments) {
  const std::variant<HostOptions, UsageError> commandLine = parseCommandLine(arguments);
  if (const auto* usageError = std::get_if<UsageError>(&commandLine)) {
    reportError(usageError->message + " (see nuv_host --help)");
    return hostFailure;
  }
  return runOptions(std::get<HostOptions>(commandLine));
}

} // namespace nuv_host
