#include "LineReader.h"

#include "ProgramLocation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

/// A file in the tests' folder holding the bytes, open for reading; removed at the end.
class InputFile {
public:
  explicit InputFile(const std::string& bytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    file = std::fopen(path.c_str(), "rb");
  }
  ~InputFile() {
    std::fclose(file);
    std::remove(path.c_str());
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  Lines readAll() {
    nuv_host::LineReader reader(file);
    Lines lines;
    for (std::string line; reader.next(line);)
      lines.push_back(line);
    EXPECT_EQ(reader.readError(), 0);
    return lines;
  }

private:
  // A name of this test process's own, so that test runs at the same time never share it.
  const std::string path =
      executableDirectory() + "LineReaderTest-" + std::to_string(std::random_device()()) + ".input";
  std::FILE* file = nullptr;
};

struct ReadCase {
  const char* name;
  std::string bytes;
  Lines expected;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class LineReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LineReading, SplitsAtLineFeedsOnlyAndKeepsEveryOtherByte) {
  InputFile input(GetParam().bytes);
  EXPECT_EQ(input.readAll(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineReading,
    ::testing::Values(ReadCase{"EmptyInput", "", {}}, ReadCase{"OneLine", "info a\n", {"info a"}},
                      ReadCase{"LastLineWithoutLineFeed", "a\nb", {"a", "b"}},
                      ReadCase{"EmptyLinesCount", "\n\na\n\n", {"", "", "a", ""}},
                      ReadCase{"CarriageReturnsKept", "a\r\nb\r", {"a\r", "b\r"}},
                      ReadCase{"NulAndCtrlZKept", std::string("g\0h\x1Ai\n", 6), {std::string("g\0h\x1Ai", 5)}},
                      ReadCase{"LongLine", std::string(3 << 20, 'x') + "\nend", {std::string(3 << 20, 'x'), "end"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
