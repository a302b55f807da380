/*
 * Starts a program with fork and execve, its standard streams on pipes or a file, and collects
 * what it writes and how it ends. runProgram prepares the arguments, the environment and the
 * pipes; after the fork the child goes through becomeProgram, while the parent closes the child's
 * ends and moves the bytes in exchange. The wait for the child comes after the reading, because a
 * child blocked on a full output pipe would not end. In the child, a limit, folder or output file
 * that cannot be set up gives exit code 126, a failed execve 127.
 */
#include "ProgramRun.h"
#include "Environment.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {

// Both ends are close-on-exec; the copies dup2 makes on the standard descriptors are not, so the
// program keeps just those. When pipe2 fails, both ends stay -1.
struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) == 0) {
      read = ends[0];
      write = ends[1];
    }
  }
};

// Writes -1 back through the reference, so a second call on the same variable does nothing.
void closeIfOpen(int& descriptor) {
  if (descriptor >= 0)
    close(descriptor);
  descriptor = -1;
}

/// Feeds the input and reads both outputs at once, so that no pipe fills up and stalls.
void exchange(int input, const std::string& text, int output, std::string& outputText, int error,
              std::string& errorText) {
  std::size_t fed = 0;
  if (text.empty())
    closeIfOpen(input);
  char chunk[65536];
  while (input >= 0 || output >= 0 || error >= 0) {
    // poll passes over negative descriptors and leaves their revents 0, so closed streams can keep
    // their places in the array.
    pollfd watched[3] = {{input, POLLOUT, 0}, {output, POLLIN, 0}, {error, POLLIN, 0}};
    if (poll(watched, 3, -1) < 0) {
      if (errno == EINTR)
        continue;
      break;
    }
    // Error events count too: when the child has closed its input, the write fails and the
    // descriptor is closed below.
    if (input >= 0 && watched[0].revents) {
      const ssize_t n = write(input, text.data() + fed, text.size() - fed);
      if (n > 0)
        fed += static_cast<std::size_t>(n);
      if (n < 0 || fed == text.size())
        closeIfOpen(input);
    }
    const struct {
      int* descriptor;
      std::string* text;
      short events;
    } readers[] = {{&output, &outputText, watched[1].revents}, {&error, &errorText, watched[2].revents}};
    for (const auto& reader : readers) {
      // A hang-up without data gets through here as well: read then returns 0, which closes the
      // descriptor and lets the loop end.
      if (*reader.descriptor < 0 || reader.events == 0)
        continue;
      const ssize_t n = read(*reader.descriptor, chunk, sizeof chunk);
      if (n > 0)
        reader.text->append(chunk, static_cast<std::size_t>(n));
      else if (n == 0 || errno != EINTR)
        closeIfOpen(*reader.descriptor);
    }
  }
}

void limit(int resource, unsigned long long bytes) {
  if (bytes == 0)
    return;
  // Soft and hard limit are the same, so an unprivileged child cannot raise it again.
  const rlimit limits{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  if (setrlimit(resource, &limits) != 0)
    _exit(126);
}

/// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void becomeProgram(const std::string& program, char** argv, char** envp, const ChildOptions& options,
                                int input, int output, int error) {
  // A session of its own: the child has no controlling terminal, so nothing it does reaches
  // the terminal the tests run in.
  setsid();
  dup2(input, STDIN_FILENO);
  if (options.standardOutputClosed) {
    close(STDOUT_FILENO);
  } else if (!options.standardOutputFile.empty()) {
    // Reading only wins over appending when both are set.
    const int flags = options.standardOutputReadOnly   ? O_RDONLY | O_CREAT
                      : options.standardOutputAppended ? O_WRONLY | O_CREAT | O_APPEND
                                                       : O_WRONLY | O_CREAT | O_TRUNC;
    const int file = open(options.standardOutputFile.c_str(), flags, 0644);
    if (file < 0 || dup2(file, STDOUT_FILENO) < 0)
      _exit(126);
    close(file);
  } else if (!options.standardOutputInherited) {
    dup2(output, STDOUT_FILENO);
  }
  // Comes after standard output has its final target, since this copies whatever descriptor 1
  // refers to at that moment.
  dup2(options.standardErrorToOutput ? STDOUT_FILENO : error, STDERR_FILENO);
  if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0)
    _exit(126);
  limit(RLIMIT_FSIZE, options.fileSizeLimit);
  limit(RLIMIT_AS, options.addressSpaceLimit);
  // The parent ignores SIGPIPE at the fork, and an ignored signal stays ignored through execve.
  // The default is restored before the loop, so a SIGPIPE listed in ignoredSignals still takes
  // effect.
  signal(SIGPIPE, SIG_DFL);
  for (const int ignored : options.ignoredSignals)
    signal(ignored, SIG_IGN);
  execve(program.c_str(), argv, envp);
  // Reached only when execve fails. _exit leaves the parent's exit handlers and buffered output,
  // copied by the fork, alone.
  _exit(127);
}

} // namespace

ChildResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const ChildOptions& options) {
  ChildResult result;
  Pipe input, output, error;
  // The pointer arrays are built before the fork, as allocating is not async-signal-safe. They
  // borrow from program, arguments and environment, which must stay unchanged until execve.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> environment = changedEnvironment(ourEnvironment(), options.environment);
  std::vector<char*> envp;
  for (std::string& entry : environment)
    envp.push_back(entry.data());
  envp.push_back(nullptr);

  // A child that stops reading must not end the test with SIGPIPE.
  struct sigaction ignore {}, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);

  // Closed before the fork, so the child inherits no read end that would keep the pipe alive.
  if (options.standardOutputReaderGone)
    closeIfOpen(output.read);
  const pid_t child = fork();
  if (child == 0)
    becomeProgram(program, argv.data(), envp.data(), options, input.read, output.write, error.write);
  // While the parent held a write end, read would never report the end of the output and exchange
  // would not return.
  closeIfOpen(input.read);
  closeIfOpen(output.write);
  closeIfOpen(error.write);
  if (!options.standardOutputFile.empty() || options.standardOutputClosed)
    closeIfOpen(output.read);
  if (child > 0)
    exchange(input.write, options.standardInput, output.read, result.standardOutput, error.read, result.standardError);
  closeIfOpen(input.write);
  closeIfOpen(output.read);
  closeIfOpen(error.read);

  int status = 0;
  // A child that exits with 3 gives exitCode 3 and signal 0; one killed by signal 9 gives exitCode
  // -1 and signal 9.
  if (child > 0 && waitpid(child, &status, 0) == child) {
    if (WIFEXITED(status))
      result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
      result.signal = WTERMSIG(status);
  }
  sigaction(SIGPIPE, &previous, nullptr);
  return result;
}

} // namespace testing_support
