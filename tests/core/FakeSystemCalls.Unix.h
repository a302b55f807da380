#ifndef NUV_TESTS_FAKESYSTEMCALLS_UNIX_H
#define NUV_TESTS_FAKESYSTEMCALLS_UNIX_H

#include "SystemCalls.Unix.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

/// Stands in for the system calls of the POSIX console while a test runs: what is written is
/// kept, each write can be answered by a script, and the terminal has the width the test sets.
class FakeSystemCalls : public ::testing::Test {
protected:
  /// Answers one write: returns what write(2) would, setting errno on -1. By default every
  /// byte is taken.
  using WriteAnswer = std::function<ssize_t(const char* bytes, size_t size)>;

  void SetUp() override {
    saved = nuv::platform::os::replaceableCalls();
    current = this;
    nuv::platform::os::replaceableCalls() = {&fakeWrite, &fakePoll, &fakeWindowSize};
  }
  void TearDown() override {
    nuv::platform::os::replaceableCalls() = saved;
    current = nullptr;
  }

  /// Takes the first `taken` bytes, as a write that was cut short.
  ssize_t take(const char* bytes, size_t taken) {
    written.append(bytes, taken);
    return static_cast<ssize_t>(taken);
  }
  static ssize_t refuse(int error) {
    errno = error;
    return -1;
  }

  std::string written;
  WriteAnswer answer;
  int polls = 0;
  int windowSizeQueries = 0;
  unsigned short columns = 80;
  unsigned short rows = 24;

private:
  static ssize_t fakeWrite(int, const void* bytes, size_t size) {
    const char* text = static_cast<const char*>(bytes);
    return current->answer ? current->answer(text, size) : current->take(text, size);
  }
  static int fakePoll(pollfd*, nfds_t, int) {
    ++current->polls;
    return 1;
  }
  static int fakeWindowSize(int, winsize* size) {
    ++current->windowSizeQueries;
    *size = winsize{};
    size->ws_col = current->columns;
    size->ws_row = current->rows;
    return 0;
  }

  static inline FakeSystemCalls* current = nullptr;
  nuv::platform::os::SystemCalls saved{};
};

#endif
