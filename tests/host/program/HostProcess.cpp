/*
 * Runs host programs as child processes and keeps the files they read and write in one scratch
 * folder. The run functions meet in runHostProgram, which completes the child's options and reads
 * back what the host wrote. Runs that name no output file share the file "output" there, so within
 * one process they must follow one another.
 */
#include "HostProcess.h"

#include "TestPaths.h"

#include <fstream>
#include <iterator>
#include <random>
#include <utility>

using nuv::platform::executableDirectory;

namespace host_testing {

const std::string testsFolder = executableDirectory();
// The constants below are set in the order they stand: those built from testsFolder must stay
// after it.
const std::string hostFile = testing_support::shippedProgram(NUV_HOST_FILE);
const std::string pluginFile = testing_support::shippedFile(testing_support::pluginFileName());
const std::string coreFile = testing_support::shippedFile(NUV_CORE_FILE);
const std::string commandFile = testsFolder + NUV_TEST_COMMAND_FILE;
const std::string fixedClockHostFile = testsFolder + "../tests-fixed-clock/" + NUV_FIXED_CLOCK_HOST_FILE;

namespace {

class ScratchFolder {
public:
  ScratchFolder() { std::filesystem::create_directory(fileSystemPath(path)); }
  ~ScratchFolder() { std::filesystem::remove_all(fileSystemPath(path)); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Set before the constructor's body makes the folder; the random number keeps test processes
  // apart.
  const std::string path = testsFolder + "HostTests-" + std::to_string(std::random_device()()) + "/";
};

} // namespace

const std::string& scratchFolder() {
  // Made at the first call and removed, with all it holds, when the process ends normally.
  static const ScratchFolder scratch;
  return scratch.path;
}

std::string readFile(const std::string& path) {
  std::ifstream in(fileSystemPath(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TemporaryFile::TemporaryFile(const std::string& name, const std::string& bytes) : path(scratchFolder() + name) {
  // The unnamed stream closes at the end of the statement, so the bytes are in the file before a
  // child opens it.
  std::ofstream(fileSystemPath(path), std::ios::binary) << bytes;
}

TemporaryFile::~TemporaryFile() { std::filesystem::remove(fileSystemPath(path)); }

namespace {

HostRun runHostProgram(const std::string& program, const Arguments& arguments, const std::string& input,
                       testing_support::ChildOptions options) {
  const std::string outputFile = scratchFolder() + "output";
  options.standardInput = input;
  // A closed standard output must not be given a file here.
  if (options.standardOutputFile.empty() && !options.standardOutputClosed)
    options.standardOutputFile = outputFile;
  options.workingDirectory = testsFolder;
  const testing_support::ChildResult result = testing_support::runProgram(program, arguments, options);
  const bool ownFile = options.standardOutputFile == outputFile;
  // A caller that named a file, or closed the output, gets "" and reads its file itself.
  return {result.exitCode, ownFile ? readFile(outputFile) : "", result.standardError, result.signal};
}

} // namespace

HostRun runHost(const Arguments& arguments, const std::string& input, testing_support::ChildOptions options) {
  return runHostProgram(hostFile, arguments, input, std::move(options));
}

std::string stepTimeVariable(long milliseconds) { return "NUV_TEST_STEP_TIME=" + std::to_string(milliseconds); }

Arguments withShippedModule(Arguments arguments) {
  // In front, since what follows "--" belongs to the command a run starts.
  arguments.insert(arguments.begin(), {"--module", pluginFile});
  return arguments;
}

HostRun runHostWithStepTime(long milliseconds, const Arguments& arguments, testing_support::ChildOptions options) {
  options.environment.push_back(stepTimeVariable(milliseconds));
  return runHostProgram(fixedClockHostFile, withShippedModule(arguments), "", std::move(options));
}

bool isGone(const std::string& processId) {
  return testing_support::runProgram(commandFile, {"is-running", processId}).exitCode == 1;
}

std::vector<std::string> rowsOfText(const std::string& text) {
  std::vector<std::string> rows;
  // Bytes after the last "\n" are dropped: "a\nb" gives only "a".
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    rows.push_back(text.substr(start, end - start));
  return rows;
}

} // namespace host_testing
