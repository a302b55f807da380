#include "Host.h"

#include "CommandLine.h"
#include "ConsoleLog/TagLayout.h"
#include "Demo.h"
#include "ExitStatus.h"
#include "File.h"
#include "HostOutput.h"
#include "Modules.h"
#include "Path.h"
#include "ProgramLocation.h"
#include "Replay.h"
#include "RunMode.h"
#include "SignalWatch.h"
#include "StandardStreams.h"
#include "SystemMessage.h"

#include <algorithm>
#include <exception>
#include <new>
#include <optional>
#include <utility>
#include <variant>

namespace nuv_host {

namespace {

constexpr char standardInputName[] = "standard input";

/// Where the events come from: a file the host opened, or standard input, which stays open.
struct EventInput {
  std::string name; ///< The file's path as given, or "standard input".
  nuv::platform::File opened;
  nuv::platform::NativeHandle file;
};

/// Standard input for an empty path, else the file; reports a file that cannot be opened.
std::optional<EventInput> openInput(const std::string& path, HostOutput& output) {
  if (path.empty())
    return EventInput{standardInputName, {}, nuv::platform::standardInput()};
  nuv::platform::File file;
  if (const long error = nuv::platform::File::openForReading(path, file)) {
    output.report("cannot open " + path + ": " + nuv::platform::systemMessage(error));
    return std::nullopt;
  }
  const nuv::platform::NativeHandle handle = file.get();
  return EventInput{path, std::move(file), handle};
}

/// The file's bytes as they are, read as they come; errors as system error codes.
ByteSource bytesOf(nuv::platform::NativeHandle file) {
  return [file](char* buffer, std::size_t size) {
    ReadResult read;
    read.error = nuv::platform::readSome(file, buffer, size, read.count);
    return read;
  };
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
    const std::optional<std::string> fullPath = nuv::platform::absolutePath(path, reason);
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

/// The host's own text, --help or --version, on standard output.
int print(const std::string& text, HostOutput& output) {
  return output.print(text) == 0 ? everyLineGood : hostFailure;
}

/// Whether the modules are the console log module alone, in whose tag's cells a step may show
/// that it runs.
bool onlyTheConsoleLog(const std::vector<std::string>& modulePaths) {
  if (modulePaths.size() != 1)
    return false;
  const std::string& path = modulePaths.front();
  const std::string name = path.substr(path.find_last_of("\\/") + 1);
  const std::string stem = name.substr(0, name.rfind('.'));
  const std::string module = nuv::ConsoleLog::moduleName;
  return stem == module || stem == module + "_d";
}

/// The exit status of a replay: the worse of the events' status and the end's.
int worseOf(int status, int endStatus) { return std::max(status, endStatus); }

/// The exit status of "run": the command's own, unless it was success.
int commandStatusFirst(int status, int endStatus) { return status == everyLineGood ? endStatus : status; }

/// Loads the modules, does the mode's work with their full paths, then ends the log's last row and the modules.
/// The exit status is what `combine` makes of the work's status and the end's, which fails
/// when a module would not unload or a write to standard output or standard error failed.
template <typename Work>
int withModulesLoaded(const HostOptions& options, HostOutput& output, Work&& work, int (*combine)(int, int)) {
  const std::optional<std::vector<std::string>> modulePaths = fullModulePaths(options.modulePaths, output);
  LoadedModules modules;
  if (!modulePaths || !loadModules(*modulePaths, modules, output))
    return hostFailure;
  const int status = work(*modulePaths);
  output.end();
  int endStatus = endModules(modules, options.keepLoaded, output);
  if (output.outputFailed() || output.reportLost())
    endStatus = hostFailure;
  return combine(status, endStatus);
}

int runMode(const HelpMode&, const HostOptions&, HostOutput& output) { return print(usageText(), output); }

int runMode(const VersionMode&, const HostOptions&, HostOutput& output) { return print(versionText(), output); }

int runMode(const DemoMode&, const HostOptions& options, HostOutput& output) {
  return withModulesLoaded(
      options, output, [&output](const std::vector<std::string>&) { return playDemo(output); }, worseOf);
}

int runMode(const ReplayMode& mode, const HostOptions& options, HostOutput& output) {
  // The input is opened first, so that no module is loaded for an input that cannot be read.
  const std::optional<EventInput> input = openInput(mode.inputPath, output);
  if (!input)
    return hostFailure;
  return withModulesLoaded(
      options, output, [&input, &output](const std::vector<std::string>&) { return replay(*input, output); },
      worseOf);
}

int runMode(const RunMode& mode, const HostOptions& options, HostOutput& output) {
  return withModulesLoaded(
      options, output,
      [&mode, &output](const std::vector<std::string>& modules) {
        return runStep(mode, output, onlyTheConsoleLog(modules));
      },
      commandStatusFirst);
}

int runOptions(const HostOptions& options, HostOutput& output) {
  // With standard output closed, a file opened now could take its place and be written to.
  if (!output.standardOutputWorks(": nothing would be shown"))
    return hostFailure;
  return std::visit([&](const auto& mode) { return runMode(mode, options, output); }, options.mode);
}

/// The exit status of a host that a signal stopped before it showed anything: that of a command
/// the signal ended.
int statusAfter(int signal) {
  return nuv::platform::isInterrupt(signal) ? static_cast<int>(nuv::platform::interruptedExitStatus())
                                            : signalledStatus(signal);
}

} // namespace

int runHost(const std::vector<std::string>& arguments) {
  HostOutput output;
  try {
    const std::variant<HostOptions, UsageError> commandLine = parseCommandLine(arguments);
    if (const auto* usageError = std::get_if<UsageError>(&commandLine)) {
      output.report(usageError->message + " (see nuv_host --help)");
      return hostFailure;
    }
    const int status = runOptions(std::get<HostOptions>(commandLine), output);
    if (output.signalBeforeRow() != 0)
      return statusAfter(output.signalBeforeRow());
    return output.readerGone() ? nuv::platform::goneReaderStatus() : status;
  } catch (const std::bad_alloc&) {
    output.report("out of memory");
    return hostFailure;
  } catch (const std::exception& failure) {
    output.report(std::string("internal error: ") + failure.what());
    return hostFailure;
  }
}

} // namespace nuv_host
