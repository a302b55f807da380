/*
 * Checks OutputFile::writeAll on real Windows pipes, once with the reading end closed and once
 * with a pipe much smaller than the text.
 */
#include "OutputFile.h"

#include <gtest/gtest.h>

#include <thread>
#include <windows.h>

namespace {

using nuv::detail::OutputFile;

TEST(OutputFile, PipeWhoseReaderHasGoneFailsTheWrite) {
  HANDLE reader = nullptr;
  HANDLE writer = nullptr;
  ASSERT_TRUE(CreatePipe(&reader, &writer, nullptr, 0));
  CloseHandle(reader);
  const char text[] = "lost";
  EXPECT_FALSE(OutputFile(writer).writeAll(text, sizeof text - 1));
  CloseHandle(writer);
}

TEST(OutputFile, SmallPipeDeliversEverythingInOrder) {
  HANDLE reader = nullptr;
  HANDLE writer = nullptr;
  ASSERT_TRUE(CreatePipe(&reader, &writer, nullptr, 512));
  std::string text(1024 * 1024, 'x');
  // Marks at multiples of 509 vary the filler, so that blocks in the wrong order do not compare
  // equal.
  for (std::size_t i = 0; i < text.size(); i += 509)
    text[i] = static_cast<char>('a' + i % 26);
  std::string received;
  std::thread drain([&] {
    char chunk[4096];
    DWORD n = 0;
    while (ReadFile(reader, chunk, sizeof chunk, &n, nullptr) && n > 0)
      received.append(chunk, n);
  });

  EXPECT_TRUE(OutputFile(writer).writeAll(text.data(), text.size()));
  // Closing the writer makes ReadFile fail once the pipe is empty, which ends the drain loop that
  // join waits for.
  CloseHandle(writer);
  drain.join();
  CloseHandle(reader);
  EXPECT_TRUE(received == text);
}

} // namespace
