#include "Host.h"

#include "CommandLine.h"
#include "Demo.h"
#include "HostOutput.h"
#include "HostPlatform.h"
#include "Modules.h"
#include "ProgramLocation.h"
#include "Replay.h"
#include "Run.h"
#include "SystemMessage.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <variant>

namespace nuv_host {

namespace {

constexpr char standardInputName[] = "standard input";

/// Where the events come from: a file the host opened, or standard input, which stays open.
class EventInput {
public:
  EventInput(std::string inputName, NativeHandle openFile, bool closeWhenDone)
      : name(std::move(inputName)), file(openFile), owned(closeWhenDone) {}
  ~EventInput() {
    if (owned)
      closeFile(file);
  }
  EventInput(const EventInput&) = delete;
  EventInput& operator=(const EventInput&) = delete;

  const std::string name; ///< The file's path as given, or "standard input".
  const NativeHandle file;

private:
  const bool owned;
};

/// Standard input for an empty path, else the file; reports a file that cannot be opened.
std::unique_ptr<EventInput> openInput(const std::string& path, HostOutput& output) {
  if (path.empty())
    return std::make_unique<EventInput>(standardInputName, standardInput(), false);
  NativeHandle file{};
  if (const long error = openForReading(path, file)) {
    output.report("cannot open " + path + ": " + nuv::platform::systemMessage(error));
    return nullptr;
  }
  return std::make_unique<EventInput>(path, file, true);
}

/// The full path of each module to load: those named, or the default one from the host's folder.
std::optional<std::vector<std::string>> fullModulePaths(const std::vector<std::string>& named, HostOutput& output) {
  if (named.empty()) {
    // A bare file name would send the loader searching; only the host's own folder will do.
    const std::string folder = nuv::platform::executableDirectory();
    if (folder.empty()) {
      output.report("cannot find the host's own folder to load " NUV_DEFAULT_MODULE_FILE " from");
      return std::nullopt;
    }
    return std::vector<std::string>{folder + NUV_DEFAULT_MODULE_FILE};
  }
  std::vector<std::string> paths;
  for (const std::string& path : named) {
    std::string reason;
    const std::optional<std::string> fullPath = absolutePath(path, reason);
    if (!fullPath) {
      output.report("cannot make " + path + " a full path: " + reason);
      return std::nullopt;
    }
    paths.push_back(*fullPath);
  }
  return paths;
}

bool loadModules(const std::vector<std::string>& fullPaths, LoadedModules& modules, HostOutput& output) {
  for (const std::string& path : fullPaths) {
    if (const std::optional<std::string> failure = modules.load(path)) {
      output.report(*failure);
      return false;
    }
  }
  return true;
}

int replay(const EventInput& input, HostOutput& output) {
  LineReader lines(bytesOf(input.file));
  const ReplaySummary summary = replayLines(
      lines, input.name, [&output](const Event& event) { return output.log(event); },
      [&output](const std::string& rejection) { output.report(rejection); });
  if (summary.stopped)
    return hostFailure;
  if (summary.readError != 0) {
    output.report("cannot read " + input.name + ": " + nuv::platform::systemMessage(summary.readError));
    return hostFailure;
  }
  return summary.rejectedLines > 0 ? linesRejected : everyLineGood;
}

int playDemo(HostOutput& output) {
  for (const Event& event : demoEvents()) {
    if (!output.log(event))
      return hostFailure;
  }
  return everyLineGood;
}

int endModules(LoadedModules& modules, bool keepLoaded, HostOutput& output) {
  if (keepLoaded) {
    modules.keepUntilExit();
    return everyLineGood;
  }
  const std::vector<std::string> failures = modules.unloadAll();
  for (const std::string& failure : failures)
    output.report(failure);
  return failures.empty() ? everyLineGood : hostFailure;
}

/// Reports standard output that cannot take the modules' text; false then.
bool standardOutputWorks(const char* when, HostOutput& output) {
  const std::optional<std::string> problem = standardOutputProblem();
  if (problem)
    output.report(*problem + when);
  return !problem;
}

/// The host's own text, --help or --version, on standard output.
int print(const std::string& text, HostOutput& output) {
  if (const long error = writeText(StandardStream::Output, text)) {
    output.outputRefused(error);
    return hostFailure;
  }
  return everyLineGood;
}

/// The exit status of a replay: the worse of the events' status and the end's.
int worseOf(int status, int endStatus) { return std::max(status, endStatus); }

/// The exit status of "run": the command's own, unless it was success.
int commandStatusFirst(int status, int endStatus) { return status == everyLineGood ? endStatus : status; }

/// Loads the modules, does the mode's work, then ends the log's last row and the modules.
/// The exit status is what `combine` makes of the work's status and the end's, which fails
/// when a module would not unload or a write to standard output or standard error failed.
template <typename Work>
int withModulesLoaded(const HostOptions& options, HostOutput& output, Work&& work, int (*combine)(int, int)) {
  const std::optional<std::vector<std::string>> modulePaths = fullModulePaths(options.modulePaths, output);
  LoadedModules modules;
  if (!modulePaths || !loadModules(*modulePaths, modules, output))
    return hostFailure;
  const int status = work();
  output.end();
  int endStatus = endModules(modules, options.keepLoaded, output);
  if (output.outputFailed() || output.reportLost())
    endStatus = hostFailure;
  return combine(status, endStatus);
}

int runMode(const HelpMode&, const HostOptions&, HostOutput& output) { return print(usageText(), output); }

int runMode(const VersionMode&, const HostOptions&, HostOutput& output) { return print(versionText(), output); }

int runMode(const DemoMode&, const HostOptions& options, HostOutput& output) {
  return withModulesLoaded(options, output, [&output] { return playDemo(output); }, worseOf);
}

int runMode(const ReplayMode& mode, const HostOptions& options, HostOutput& output) {
  // The input is opened first, so that no module is loaded for an input that cannot be read.
  const std::unique_ptr<EventInput> input = openInput(mode.inputPath, output);
  if (!input)
    return hostFailure;
  return withModulesLoaded(options, output, [&input, &output] { return replay(*input, output); }, worseOf);
}

int runMode(const RunMode& mode, const HostOptions& options, HostOutput& output) {
  return withModulesLoaded(options, output, [&mode, &output] { return runStep(mode, output); }, commandStatusFirst);
}

int runOptions(const HostOptions& options, HostOutput& output) {
  // With standard output closed, a file opened now could take its place and be written to.
  if (!standardOutputWorks(": nothing would be shown", output))
    return hostFailure;
  return std::visit([&](const auto& mode) { return runMode(mode, options, output); }, options.mode);
}

} // namespace

int runHost(const std::vector<std::string>& arguments) {
  HostOutput output(errorsGoWhereOutputGoes());
  try {
    const std::variant<HostOptions, UsageError> commandLine = parseCommandLine(arguments);
    if (const auto* usageError = std::get_if<UsageError>(&commandLine)) {
      output.report(usageError->message + " (see nuv_host --help)");
      return hostFailure;
    }
    const int status = runOptions(std::get<HostOptions>(commandLine), output);
    return output.readerGone() ? goneReaderStatus() : status;
  } catch (const std::bad_alloc&) {
    output.report("out of memory");
    return hostFailure;
  } catch (const std::exception& failure) {
    output.report(std::string("internal error: ") + failure.what());
    return hostFailure;
  }
}

} // namespace nuv_host
