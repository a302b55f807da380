/*
 * Checks how bytes become lines of text: split at line feeds, cut into pieces when too long, and
 * decoded. A LineReader over bytes in memory feeds readTextLines, which hands each piece to a
 * callback with a flag telling whether it ends its line. A table of cases runs with two read
 * sizes, and separate tests cover the other encoding, a callback that stops and a read that fails.
 */
#include "MemoryBytes.h"
#include "TextLines.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <vector>

namespace {

/// Each piece's text, and "|" behind a piece that ends its line.
std::vector<std::wstring> textLines(const std::string& bytes, std::size_t readSize, std::size_t longestPiece,
                                    const nuv_host::OtherEncoding& otherEncoding = {}) {
  nuv_host::LineReader lines(memoryBytes(bytes, readSize), longestPiece);
  std::vector<std::wstring> texts;
  EXPECT_EQ(nuv_host::readTextLines(lines, otherEncoding,
                                    [&texts](std::wstring text, bool endsLine) {
                                      texts.push_back(text + (endsLine ? L"|" : L""));
                                      return true;
                                    }),
            0);
  return texts;
}

struct TextCase {
  const char* name;
  std::string bytes;
  std::size_t longestPiece;
  std::vector<std::wstring> expected;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class TextLineReading : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextLineReading, GivesEachLineAsTextToShow) {
  // One-byte reads split each multi-byte character and "\r\n" between reads, while the large size
  // takes a case's bytes in one. The pieces must come out the same.
  for (const std::size_t readSize : {std::size_t{1}, std::size_t{1} << 20})
    EXPECT_EQ(textLines(GetParam().bytes, readSize, GetParam().longestPiece), GetParam().expected)
        << "reads of " << readSize << " bytes";
}

const std::size_t anyLength = nuv_host::longestLinePiece;

// The NUL case gives its length, since a plain literal would end at the NUL. In the last case,
// with 4 bytes at most, "abc" stops at 3 because the next character takes two bytes, that one
// stops at 2 because the next takes three, and those three with "d" make 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLineReading,
    ::testing::Values(
        TextCase{"NoOutput", "", anyLength, {}},
        TextCase{"LinesAndEmptyLines", "a\n\nb\n", anyLength, {L"a|", L"|", L"b|"}},
        TextCase{"OneCarriageReturnDroppedAtTheEnd", "a\r\nb\r\r\nc\rd\n", anyLength, {L"a|", L"b\r|", L"c\rd|"}},
        TextCase{"InvalidUtf8Replaced", "a\xFF\xE2\x82\n\xC3\n", anyLength, {L"a\uFFFD\uFFFD|", L"\uFFFD|"}},
        TextCase{"NulShownAsItsSymbol", std::string("a\0b\n", 4), anyLength, {L"a\u2400b|"}},
        TextCase{"ControlsLeftToTheLog", "\x1B[2J\x07\n", anyLength, {L"\x1B[2J\x07|"}},
        TextCase{"LongLineInPieces", "abcdefghij\n", 4, {L"abcd", L"efgh", L"ij|"}},
        TextCase{"PiecesEndBetweenCharacters", "abc\xC3\xA9\xE2\x82\xAC" "d\n", 4, {L"abc", L"\u00E9", L"\u20AC" L"d|"}}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(TextLines, DecodeWhatIsNotUtf8InTheOtherEncodingThereIsOne) {
  // Each byte as the code point of its value, as Latin-1 has it.
  const nuv_host::OtherEncoding latin1 = [](std::string_view bytes) {
    std::wstring text;
    for (const char byte : bytes)
      text += static_cast<wchar_t>(static_cast<unsigned char>(byte));
    return text;
  };
  // The encoding is chosen line by line: the first and third lines are not valid UTF-8, the second
  // is and keeps its two-byte characters. The length of 15 takes in the NUL.
  EXPECT_EQ(textLines(std::string("caf\xE9\n\xC3\xA9t\xC3\xA9\nx\xFF\0\n", 15), 1 << 20, anyLength, latin1),
            (std::vector<std::wstring>{L"caf\u00E9|", L"\u00E9t\u00E9|", L"x\u00FF\u2400|"}));
}

TEST(TextLines, StopsWhenAskedAndTellsAReadError) {
  std::vector<std::wstring> texts;
  nuv_host::LineReader lines(memoryBytes("a\nb\nc\n", 1 << 20));
  EXPECT_EQ(nuv_host::readTextLines(lines, {},
                                    [&texts](std::wstring text, bool) {
                                      texts.push_back(text);
                                      // False at the second piece ends the reading before "c", and
                                      // the result is still 0.
                                      return texts.size() < 2;
                                    }),
            0);
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"a", L"b"}));

  nuv_host::LineReader failing(memoryBytes("a\nb", 1 << 20, EIO));
  EXPECT_EQ(nuv_host::readTextLines(failing, {}, [](std::wstring, bool) { return true; }), EIO);
}

} // namespace
