#ifndef NUV_TESTS_PROGRAMRUN_H
#define NUV_TESTS_PROGRAMRUN_H

#include <string>
#include <vector>

namespace testing_support {

struct ChildResult {
  int exitCode = -1; ///< The exit status, or -1 when the child could not be run or was killed.
  int signal = 0;    ///< The signal that ended the child (POSIX), or 0.
  std::string standardOutput;
  std::string standardError;
};

struct ChildOptions {
  std::string standardInput;
  /// When set, standard output goes to this file instead of being captured.
  std::string standardOutputFile;
  /// The child starts with no standard output at all.
  bool standardOutputClosed = false;
  /// Standard output is a pipe whose reader has gone before the child starts.
  bool standardOutputReaderGone = false;
  /// Standard output is standardOutputFile opened for reading only, so writes to it fail.
  bool standardOutputReadOnly = false;
  /// standardOutputFile is written after the bytes it holds, as a shell's ">>" gives it.
  bool standardOutputAppended = false;
  /// Standard error goes where standard output goes, as a shell's "2>&1" sends it; nothing
  /// is captured of it apart.
  bool standardErrorToOutput = false;
  /// The child's standard output is this process's own.
  bool standardOutputInherited = false;
  /// When set, the child starts in this folder.
  std::string workingDirectory;
  /// Changes to this process's environment for the child: "NAME=value" sets NAME, a bare
  /// "NAME" removes it.
  std::vector<std::string> environment;
  /// Limits of the child's resources, in bytes, 0 for none: the largest file it may write
  /// (RLIMIT_FSIZE) and its address space (RLIMIT_AS). POSIX only.
  unsigned long long fileSizeLimit = 0;
  unsigned long long addressSpaceLimit = 0;
  /// Signals the child starts ignoring, as a parent may leave them to it (POSIX).
  std::vector<int> ignoredSignals;
};

/// Runs a program with its standard streams on pipes (or standard output on a file), feeds it
/// the input, and waits for it to end. On POSIX it runs without a controlling terminal.
ChildResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const ChildOptions& options = {});

} // namespace testing_support

#endif
