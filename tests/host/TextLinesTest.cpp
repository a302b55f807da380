/*
 * Checks how lines of bytes become wide text ready to show: decoding, line ends, replacement
 * characters and the cutting of long lines into parts. Input flows from memory through a
 * LineReader into readTextLines, which calls back for each text; the tests collect those and
 * compare them. The callback's result decides whether reading goes on.
 */
#include "MemoryBytes.h"
#include "TextLines.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

namespace {

using nuv_host::WideText;

/// The bytes as a stream of reads of `readSize` bytes, ending with `error` when not 0.
nuv_host::LineReader linesOf(std::string bytes, std::size_t readSize = 1 << 20, int error = 0) {
  return nuv_host::LineReader(memoryBytes(std::move(bytes), readSize, error));
}

// Always asks for more, so it reads to the end, and expects the result 0, which means no read
// error.
std::vector<std::wstring> textLines(nuv_host::LineReader lines, std::size_t longestPart = nuv_host::longestShownPart) {
  std::vector<std::wstring> texts;
  EXPECT_EQ(nuv_host::readTextLines(
                lines,
                [&texts](const WideText& line) {
                  // Copies the characters into a string of its own, so the result does not depend
                  // on how long the view stays valid.
                  texts.emplace_back(line.view());
                  return true;
                },
                longestPart),
            0);
  return texts;
}

struct TextCase {
  const char* name;
  std::string bytes;
  std::size_t longestPart;
  std::vector<std::wstring> expected;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class TextLineReading : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextLineReading, GivesEachLineAsTextToShow) {
  // Reads of a single byte split multi-byte characters and "\r\n" across reads, which must not
  // change the texts.
  for (const std::size_t readSize : {std::size_t{1}, std::size_t{1} << 20})
    EXPECT_EQ(textLines(linesOf(GetParam().bytes, readSize), GetParam().longestPart), GetParam().expected)
        << "reads of " << readSize << " bytes";
}

const std::size_t anyLength = nuv_host::longestShownPart;

// The part limit counts bytes, but a character is never cut. With limit 3, "ab" and a two-byte é
// make 4 bytes in the first part; the next part is é and x, exactly 3 bytes; "yz" is left. Only
// one "\r" directly before the line feed is dropped, so one that merely ends a part stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLineReading,
    ::testing::Values(
        TextCase{"NoOutput", "", anyLength, {}},
        TextCase{"LinesAndEmptyLines", "a\n\nb\n", anyLength, {L"a", L"", L"b"}},
        TextCase{"LastLineWithoutLineEnd", "a\nb", anyLength, {L"a", L"b"}},
        TextCase{"OneCarriageReturnDroppedAtTheEnd", "a\r\nb\r\r\nc\rd\n", anyLength, {L"a", L"b\r", L"c\rd"}},
        TextCase{"InvalidUtf8Replaced", "a\xFF\xE2\x82\n\xC3\n", anyLength, {L"a\uFFFD\uFFFD", L"\uFFFD"}},
        TextCase{"NulShownAsItsSymbol", std::string("a\0b\n", 4), anyLength, {L"a\u2400b"}},
        TextCase{"ControlsLeftToTheLog", "\x1B[2J\x07\n", anyLength, {L"\x1B[2J\x07"}},
        TextCase{"LongLineInParts", "abcdefghij\n", 4, {L"abcd", L"efgh", L"ij"}},
        TextCase{"LineOfExactlyOnePart", "abcd\nef\n", 4, {L"abcd", L"ef"}},
        TextCase{"PartsEndBetweenCharacters", "ab\xC3\xA9\xC3\xA9xyz\n", 3, {L"ab\u00E9", L"\u00E9x", L"yz"}},
        TextCase{"CarriageReturnBeforeAPartEndStays", "abc\rd\r\n", 4, {L"abc\r", L"d"}}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(TextLines, StopsWhenAskedAndTellsAReadError) {
  std::vector<std::wstring> texts;
  nuv_host::LineReader lines = linesOf("a\nb\nc\n");
  EXPECT_EQ(nuv_host::readTextLines(lines,
                                    [&texts](const WideText& line) {
                                      texts.emplace_back(line.view());
                                      // True after the first text and false after the second, so
                                      // "c" is never handed over. Stopping this way still gives 0.
                                      return texts.size() < 2;
                                    }),
            0);
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"a", L"b"}));

  nuv_host::LineReader failing = linesOf("a\nb", 1 << 20, EIO);
  // The callback never stops the reading, so the result can only come from the stream's error.
  EXPECT_EQ(nuv_host::readTextLines(failing, [](const WideText&) { return true; }), EIO);
}

} // namespace
