/*
 * Runs a program to its end and returns its exit code and what it wrote to the pipes on its
 * standard streams. runProgram lists the child's redirections, spawns it and closes its own copies
 * of the child's pipe ends. exchange then moves the data until both outputs end, and only then is
 * the child waited for, so a grandchild that keeps an output pipe open holds up the call too.
 */
#include "ChildProcess.h"
#include "Environment.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int ends[2];
    // Close-on-exec keeps these descriptors out of the child, whose duplicates on 0 to 2 lack the
    // flag. Otherwise the child would hold the write end of its own input and never see that input
    // end.
    if (pipe2(ends, O_CLOEXEC) == 0) {
      read = ends[0];
      write = ends[1];
    }
  }
};

void closeIfOpen(int& descriptor) {
  if (descriptor >= 0)
    close(descriptor);
  descriptor = -1;
}

/// Feeds the input and gathers both outputs at once, so that no pipe fills up and stalls.
void exchange(int input, const std::string& text, int output, std::string& outputText, int error,
              std::string& errorText) {
  std::size_t fed = 0;
  if (text.empty())
    closeIfOpen(input);
  char chunk[65536];
  while (input >= 0 || output >= 0 || error >= 0) {
    // poll skips a negative descriptor and sets its revents to 0, so a closed stream drops out.
    pollfd watched[3] = {{input, POLLOUT, 0}, {output, POLLIN, 0}, {error, POLLIN, 0}};
    if (poll(watched, 3, -1) < 0) {
      if (errno == EINTR)
        continue;
      break;
    }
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
      // A hang-up without data counts as an event too: the read then returns 0 and the stream is
      // closed.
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

} // namespace

ChildResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const ChildOptions& options) {
  ChildResult result;
  Pipe input, output, error;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input.read, STDIN_FILENO);
  // The first option that applies wins. When output does not go to the pipe, the pipe ends at once
  // and standardOutput stays empty.
  if (options.standardOutputClosed)
    posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
  else if (!options.standardOutputFile.empty())
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.standardOutputFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  else if (!options.standardOutputInherited)
    posix_spawn_file_actions_adddup2(&actions, output.write, STDOUT_FILENO);
  if (options.standardOutputReaderGone)
    closeIfOpen(output.read);
  posix_spawn_file_actions_adddup2(&actions, error.write, STDERR_FILENO);
  // Actions run in the order added: a relative output file is opened from our directory, but a
  // relative program path is resolved from the new one.
  if (!options.workingDirectory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());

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
  // An ignored signal stays ignored across exec, so the child starts with SIGPIPE ignored too, and
  // its write to a pipe without a reader fails with EPIPE.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);

  // A session of its own: the child has no controlling terminal, so nothing it does reaches
  // the terminal the tests run in.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

  pid_t child = -1;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // As long as we held a write end ourselves, the reads in exchange would never reach the end.
  closeIfOpen(input.read);
  closeIfOpen(output.write);
  closeIfOpen(error.write);
  if (spawned == 0)
    exchange(input.write, options.standardInput, output.read, result.standardOutput, error.read, result.standardError);
  closeIfOpen(input.write);
  closeIfOpen(output.read);
  closeIfOpen(error.read);

  // After a failed spawn, or when a signal ended the child, exitCode keeps its initial value.
  int status = 0;
  if (spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
    result.exitCode = WEXITSTATUS(status);
  sigaction(SIGPIPE, &previous, nullptr);
  return result;
}

} // namespace testing_support
