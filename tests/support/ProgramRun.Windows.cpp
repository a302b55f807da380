/*
 * Runs a program through CreateProcessW and returns its captured output and exit code. runProgram
 * makes the pipes, picks the handles for standard output and error, and joins the arguments into
 * one command line and the environment into one block. Once the child has started, two threads
 * read its outputs while the calling thread feeds the input, and the wait for the process comes
 * last. The parent lets go of the child's pipe ends before reading, since a pipe reports its end
 * only when no writer is left.
 */
#include "ProgramRun.h"
#include "Environment.h"
#include "unicode/Utf8.h"

#include <algorithm>
#include <cwctype>
#include <thread>
#include <windows.h>

namespace testing_support {

namespace {

/// One argument as the C runtime splits a command line: quoted, backslashes before a quote
/// doubled.
void appendQuoted(std::wstring& commandLine, const std::wstring& argument) {
  // The quotes are put on in every case: they keep spaces inside the argument, and an empty
  // argument stays visible as "".
  commandLine += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Held-back backslashes are written once the next character is known. Before a quote, n of
    // them become 2n+1, the last one escaping the quote: a\"b goes out as a\\\"b. Before anything
    // else they stay as they are, as in C:\x.
    commandLine.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    commandLine += c;
  }
  commandLine.append(backslashes * 2, L'\\');
  commandLine += L'"';
}

struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  /// The end the child gets is inheritable, the parent's is not.
  explicit Pipe(bool childReads) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    CreatePipe(&read, &write, &inheritable, 0);
    // A child that inherited the write end of its own input would hold it open and never see the
    // input end.
    SetHandleInformation(childReads ? write : read, HANDLE_FLAG_INHERIT, 0);
  }
};

// Passes over INVALID_HANDLE_VALUE too, which a failed CreateFileW returns. The handle is nulled,
// so closing the same variable again does nothing.
void closeIfOpen(HANDLE& handle) {
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE)
    CloseHandle(handle);
  handle = nullptr;
}

void drain(HANDLE from, std::string& into) {
  char chunk[65536];
  DWORD n = 0;
  // ReadFile fails once the last write handle is closed and the pipe is empty, which ends the
  // loop.
  while (ReadFile(from, chunk, sizeof chunk, &n, nullptr) && n > 0)
    into.append(chunk, n);
}

/// This process's environment with the changes, as the block CreateProcessW takes: sorted
/// by name without regard to case, each entry ended by a NUL, the block by another.
std::wstring environmentBlock(const std::vector<std::string>& changes) {
  std::vector<std::wstring> entries;
  for (const std::string& entry : changedEnvironment(ourEnvironment(), changes))
    entries.push_back(nuv::unicode::wideFromUtf8(entry));
  std::sort(entries.begin(), entries.end(), [](const std::wstring& a, const std::wstring& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](wchar_t x, wchar_t y) { return std::towupper(x) < std::towupper(y); });
  });
  // The entries A=1 and B=2 become A=1\0B=2\0\0.
  std::wstring block;
  for (const std::wstring& entry : entries)
    block += entry + L'\0';
  return block + L'\0';
}

} // namespace

ChildResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const ChildOptions& options) {
  ChildResult result;
  Pipe input(true), output(false), error(false);
  // A file named in the options replaces this choice below.
  HANDLE outputTarget = options.standardOutputClosed      ? nullptr
                        : options.standardOutputInherited ? GetStdHandle(STD_OUTPUT_HANDLE)
                                                          : output.write;
  HANDLE file = nullptr;
  if (options.standardOutputReaderGone)
    closeIfOpen(output.read);
  if (!options.standardOutputFile.empty()) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    // Read-only, the handle refuses every write.
    file = CreateFileW(nuv::unicode::wideFromUtf8(options.standardOutputFile).c_str(),
                       options.standardOutputReadOnly ? GENERIC_READ : GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                       options.standardOutputReadOnly || options.standardOutputAppended ? OPEN_ALWAYS : CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    // As cmd's ">>" does: the file pointer at the end.
    if (options.standardOutputAppended)
      SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_END);
    outputTarget = file;
  }
  // A handle of its own to the same file or pipe, as cmd's "2>&1" makes.
  HANDLE errorTarget = error.write;
  if (options.standardErrorToOutput)
    DuplicateHandle(GetCurrentProcess(), outputTarget, GetCurrentProcess(), &errorTarget, 0, TRUE,
                    DUPLICATE_SAME_ACCESS);

  std::wstring commandLine;
  // CreateProcessW gets no application name, so it takes the program from this first token; the
  // quotes keep a path with spaces whole.
  appendQuoted(commandLine, nuv::unicode::wideFromUtf8(program));
  for (const std::string& argument : arguments) {
    commandLine += L' ';
    appendQuoted(commandLine, nuv::unicode::wideFromUtf8(argument));
  }

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.read;
  startup.hStdOutput = outputTarget;
  startup.hStdError = errorTarget;
  PROCESS_INFORMATION process{};
  const std::wstring directory = nuv::unicode::wideFromUtf8(options.workingDirectory);
  // Not const, like commandLine: CreateProcessW takes both through pointers to writable memory and
  // may change the command line in place.
  std::wstring environment = environmentBlock(options.environment);
  const bool started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                                      environment.data(), directory.empty() ? nullptr : directory.c_str(), &startup,
                                      &process) != 0;
  closeIfOpen(input.read);
  closeIfOpen(output.write);
  closeIfOpen(error.write);
  if (errorTarget != error.write)
    closeIfOpen(errorTarget);
  closeIfOpen(file);
  if (started) {
    // Each thread fills a string of its own, so no lock is needed. Reading runs beside the feeding
    // because a child may fill an output pipe before it has read all its input.
    std::thread outputReader([&] {
      if (output.read != nullptr)
        drain(output.read, result.standardOutput);
    });
    std::thread errorReader(drain, error.read, std::ref(result.standardError));
    DWORD written = 0;
    for (std::size_t fed = 0; fed < options.standardInput.size(); fed += written) {
      // Fails when the child has closed its input or ended; the rest of the text is then dropped.
      if (!WriteFile(input.write, options.standardInput.data() + fed,
                     static_cast<DWORD>(options.standardInput.size() - fed), &written, nullptr))
        break;
    }
    // Must come before the joins: a child that reads to the end of its input would otherwise keep
    // running, and the readers would wait with it.
    closeIfOpen(input.write);
    outputReader.join();
    errorReader.join();
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code))
      result.exitCode = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  // Closes what is still open, which includes the input when the program did not start.
  closeIfOpen(input.write);
  closeIfOpen(output.read);
  closeIfOpen(error.read);
  return result;
}

} // namespace testing_support
