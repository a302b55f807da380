#ifndef NUV_TESTS_HOSTPROCESS_H
#define NUV_TESTS_HOSTPROCESS_H

// The shipped nuv_host run as a child process, and the files the tests give it.

#include "ProgramRun.h"

#include <filesystem>
#include <string>
#include <vector>

namespace host_testing {

using Arguments = std::vector<std::string>;

extern const std::string testsFolder;
extern const std::string hostFile;
extern const std::string pluginFile;
extern const std::string coreFile;
/// nuv_test_command, the command the run tests start.
extern const std::string commandFile;
/// The tests' build of the host, whose steps take as long as the test says.
extern const std::string fixedClockHostFile;

inline const std::string ok = "[  OK  ]";
inline const std::string fail = "[ FAIL ]";
inline const std::string replacement = "\xEF\xBF\xBD";

inline std::string spaces(std::size_t count) { return std::string(count, ' '); }

/// Paths are UTF-8; on Windows they are opened by their UTF-16 form.
inline std::filesystem::path fileSystemPath(const std::string& path) { return std::filesystem::u8path(path); }

/// A folder of this test process's own for the files it writes, so that test runs at the
/// same time never share one, ending in "/"; removed at the end.
const std::string& scratchFolder();

std::string readFile(const std::string& path);

/// A file in the scratch folder holding the bytes; removed at the end.
class TemporaryFile {
public:
  TemporaryFile(const std::string& name, const std::string& bytes);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string path;
};

struct HostRun {
  int exitCode;
  std::string output; ///< What reached the host's standard output file.
  std::string errors;
  int signal; ///< The signal that ended the host (POSIX), or 0.
};

/// Runs the host in the tests' folder, away from the shipped files, so that only the
/// host's own folder can supply its default module. Standard output goes to a file of the
/// scratch folder unless `options` names another.
HostRun runHost(const Arguments& arguments, const std::string& input = "",
                testing_support::ChildOptions options = {});

/// The environment and the arguments that run the tests' build of the host with the shipped
/// module, every step of it taking `milliseconds`, as the host shows it.
std::string stepTimeVariable(long milliseconds);
Arguments withShippedModule(Arguments arguments);

/// Runs the tests' build of the host as runHost runs the shipped one.
HostRun runHostWithStepTime(long milliseconds, const Arguments& arguments, testing_support::ChildOptions options = {});

/// Whether the process has gone, as nuv_test_command sees it.
bool isGone(const std::string& processId);

/// The rows of text that ends its last row, each without its line end.
std::vector<std::string> rowsOfText(const std::string& text);

} // namespace host_testing

#endif
