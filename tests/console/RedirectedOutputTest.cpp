// The shipped module on the real core, with standard output redirected to a file.
#include "ChildProcess.h"
#include "Scenarios.h"

#include "ProgramLocation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

std::string utf8(const std::u32string& text) {
  std::string bytes;
  for (const char32_t c : text) {
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else {
      bytes += static_cast<char>(0xE0 | (c >> 12));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return bytes;
}

/// The bytes the scenario writes to a file.
std::string fileWrittenBy(const std::string& scenario) {
  const std::string path = executableDirectory() + "redirected-" + scenario + ".txt";
  const testing_support::ChildResult result =
      testing_support::runProgram(executablePath(), {"--scenario", scenario}, {"", path, ""});
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  file.close();
  std::remove(path.c_str());
  return contents.str();
}

TEST(RedirectedOutput, IsPlainTextWithTagsPaddedToColumn56) {
  const std::string expected = "\nStarting service number 1" + std::string(31, ' ') + "[  OK  ]" +
                               "\nDisk usage at 91% on /var, above the threshold of 90%" +
                               "\n" + std::string(56, ' ') + "[ FAIL ]" +
                               "\n" + utf8(scenarios::hostileTextShown) +
                               "\ndone";
  EXPECT_EQ(fileWrittenBy("sequence"), expected);
}

TEST(RedirectedOutput, MessageOfOneMebibyteIsWrittenWhole) {
  const std::wstring message = scenarios::bigMessage();
  // A file's rows never end, so the column behind the message is far past 48.
  const std::string expected = "\n" + std::string(message.begin(), message.end()) + "\n" + std::string(56, ' ') + "[  OK  ]";
  const std::string written = fileWrittenBy("big");
  ASSERT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected);
}

} // namespace
