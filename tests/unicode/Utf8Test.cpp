/*
 * Checks conversion between UTF-8 and wide text in both directions, above all how many U+FFFD
 * invalid input becomes. One table of decoding cases runs through four tests: decoding whole,
 * decoding in two pieces with the state kept between them, decoding two separately converted
 * parts, and validity. The valid cases also serve a round trip back to bytes. Encoding from wide
 * text has its own cases, with surrogates that form no pair.
 */
#include "unicode/Utf8.h"
#include "unicode/WideEncoding.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using nuv::unicode::encodeUtf8;
using nuv::unicode::utf8FromWide;
using nuv::unicode::wideFromUtf8;

struct DecodeCase {
  // Also the last part of the test's name, so it holds letters and digits only and is unique
  // within its instantiation.
  const char* name;
  std::string bytes;
  std::wstring expected; ///< As the compiler writes it: UTF-16 where wchar_t is 16 bits, else UTF-32.
};

// GoogleTest finds this by argument-dependent lookup and prints the case by name, rather than as
// the raw bytes of the struct.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class Utf8Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, GivesTheCodePointsOrOneReplacementPerMaximalInvalidPart) {
  EXPECT_EQ(wideFromUtf8(GetParam().bytes), GetParam().expected);
}

TEST_P(Utf8Decoding, DecodesTheSameFromPiecesCutAnywhere) {
  const std::string& bytes = GetParam().bytes;
  // Both ends are included, so one piece may be empty; a cut inside a sequence needs the decoder
  // to remember its first bytes until the next call.
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    std::wstring text;
    const auto append = [&text](char32_t c) { nuv::unicode::appendWide(text, c); };
    // A new decoder for each cut, so that nothing is carried over from the one before.
    nuv::unicode::Utf8Decoder decoder;
    decoder.decode(std::string_view(bytes).substr(0, cut), append);
    decoder.decode(std::string_view(bytes).substr(cut), append);
    // Only here is it known that no more bytes follow: "a\xE2\x82" needs its one U+FFFD from this
    // call, at whichever byte it was cut.
    decoder.finish(append);
    EXPECT_EQ(text, GetParam().expected) << "cut after byte " << cut;
  }
}

TEST_P(Utf8Decoding, DecodesTheSameInTwoPartsCutBeforeAnUnfinishedSequence) {
  const std::string& bytes = GetParam().bytes;
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    const std::string_view before = std::string_view(bytes).substr(0, cut);
    // The cut moves back to the start of a sequence it would split, since wideFromUtf8 keeps
    // nothing between calls. For "\xE2\x82\xAC" cut after byte 2, two bytes are unfinished, so the
    // parts are split at byte 0.
    const std::size_t at = cut - nuv::unicode::unfinishedUtf8Length(before);
    EXPECT_EQ(wideFromUtf8(bytes.substr(0, at)) + wideFromUtf8(bytes.substr(at)), GetParam().expected)
        << "cut after byte " << cut << ", moved to byte " << at;
  }
}

// Works only while no valid case holds U+FFFD itself: its bytes "\xEF\xBF\xBD" are valid, yet the
// expected text would then contain the replacement.
TEST_P(Utf8Decoding, IsValidExactlyWhereNothingIsReplaced) {
  EXPECT_EQ(nuv::unicode::isValidUtf8(GetParam().bytes), GetParam().expected.find(L'\uFFFD') == std::wstring::npos);
}

// Used for decoding and for the round trip, so every entry must be well-formed UTF-8. An entry
// with a NUL gives its length, as a plain literal would end there.
const DecodeCase validCases[] = {
    DecodeCase{"Empty", "", L""}, DecodeCase{"Ascii", "a %s~", L"a %s~"},
    DecodeCase{"TwoBytes", "\xC3\xA9", L"\u00E9"}, DecodeCase{"ThreeBytes", "\xE2\x82\xAC", L"\u20AC"},
    DecodeCase{"FourBytes", "\xF0\x9F\x98\x80", L"\U0001F600"},
    DecodeCase{"SmallestOfEachLength", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", L"\u0080\u0800\U00010000"},
    DecodeCase{"LargestOfEachLength", "\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", L"\u007F\u07FF\uFFFF\U0010FFFF"},
    DecodeCase{"BesideTheSurrogates", "\xED\x9F\xBF\xEE\x80\x80", L"\uD7FF\uE000"},
    DecodeCase{"ControlsPassUnchanged", std::string("\x1B\r\0", 3), std::wstring(L"\x1B\r\0", 3)}};

INSTANTIATE_TEST_SUITE_P(Valid, Utf8Decoding, ::testing::ValuesIn(validCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

// A sequence cut short after a good beginning is one invalid part: "\xE2\x82" gives one U+FFFD. In
// "\xE0\x9F\xBF" the second byte may not follow 0xE0, so the lead stands alone and each byte
// behind it is replaced by itself: three in all.
INSTANTIATE_TEST_SUITE_P(
    Invalid, Utf8Decoding,
    ::testing::Values(DecodeCase{"LoneContinuation", "a\x80z", L"a\uFFFDz"},
                      DecodeCase{"TwoContinuations", "\x80\xBF", L"\uFFFD\uFFFD"},
                      DecodeCase{"TruncatedAtTheEnd", "a\xE2\x82", L"a\uFFFD"},
                      DecodeCase{"TruncatedBeforeAscii", "\xF0\x9F\x98z", L"\uFFFDz"},
                      DecodeCase{"LeadAfterLead", "\xC3\xC3\xA9", L"\uFFFD\u00E9"},
                      DecodeCase{"OverlongNul", "\xC0\x80", L"\uFFFD\uFFFD"},
                      DecodeCase{"OverlongTwoBytes", "\xC1\xBF", L"\uFFFD\uFFFD"},
                      DecodeCase{"OverlongThreeBytes", "\xE0\x9F\xBF", L"\uFFFD\uFFFD\uFFFD"},
                      DecodeCase{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      DecodeCase{"HighSurrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
                      DecodeCase{"LowSurrogate", "\xED\xBF\xBF", L"\uFFFD\uFFFD\uFFFD"},
                      DecodeCase{"SurrogatePairInUtf8", "\xED\xA0\xBD\xED\xB8\x80", std::wstring(6, L'\uFFFD')},
                      DecodeCase{"PastTheLastCodePoint", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      DecodeCase{"NeverALead", "\xF5\x80|\xFE|\xFF", L"\uFFFD\uFFFD|\uFFFD|\uFFFD"},
                      DecodeCase{"FiveByteForm", "\xF8\x88\x80\x80\x80", std::wstring(5, L'\uFFFD')},
                      DecodeCase{"ValidAroundInvalid", "\xC3\xA9\xFF\xE2\x82\xAC", L"\u00E9\uFFFD\u20AC"}),
    [](const auto& instance) { return std::string(instance.param.name); });

// Spells the expected units out as numbers, where the FourBytes case leaves their form to the
// compiler's literal.
TEST(Utf8Decoding, CodePointsPastTheBasicPlaneTakeThePlatformsForm) {
  const std::wstring text = wideFromUtf8("\xF0\x9F\x98\x80");
  if (sizeof(wchar_t) == 2)
    EXPECT_EQ(text, std::wstring({static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDE00)}));
  else
    EXPECT_EQ(text, std::wstring(1, static_cast<wchar_t>(0x1F600)));
}

TEST(Utf8, EncodesEachLength) {
  const struct {
    char32_t c;
    std::string bytes;
  } cases[] = {{U'A', "A"}, {U'\u00e9', "\xc3\xa9"}, {U'\u20ac', "\xe2\x82\xac"}, {U'\U0001F600', "\xf0\x9f\x98\x80"}};
  for (const auto& c : cases) {
    // Four bytes hold the longest sequence. The string is built from the returned length, so no
    // terminating NUL is needed.
    char out[4];
    EXPECT_EQ(std::string(out, encodeUtf8(c.c, out)), c.bytes);
  }
}

constexpr wchar_t highSurrogate = static_cast<wchar_t>(0xD800);
constexpr wchar_t lastHighSurrogate = static_cast<wchar_t>(0xDBFF);
constexpr wchar_t lowSurrogate = static_cast<wchar_t>(0xDC00);
// U+FFFD in UTF-8, three bytes.
const std::string replacement = "\xEF\xBF\xBD";

struct EncodeCase {
  const char* name;
  std::wstring text;
  std::string bytes;
};

void PrintTo(const EncodeCase& c, std::ostream* out) { *out << c.name; }

class WideToUtf8 : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(WideToUtf8, GivesTheBytesOrOneReplacementPerInvalidUnit) {
  EXPECT_EQ(utf8FromWide(GetParam().text), GetParam().bytes);
}

// The same bytes are expected whether U+1F600 is one wide unit or a surrogate pair. A low
// surrogate before a high one forms no pair, so each is replaced.
INSTANTIATE_TEST_SUITE_P(
    Cases, WideToUtf8,
    ::testing::Values(
        EncodeCase{"Empty", L"", ""}, EncodeCase{"Ascii", L"a %s~", "a %s~"},
        EncodeCase{"EachLength", L"A\u00e9\u20ac\U0001F600", "A\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
        EncodeCase{"NulKept", std::wstring(L"a\0b", 3), std::string("a\0b", 3)},
        EncodeCase{"LoneHighSurrogate", std::wstring{L'a', highSurrogate, L'b'}, "a" + replacement + "b"},
        EncodeCase{"LoneHighSurrogateAtTheEnd", std::wstring{L'a', lastHighSurrogate}, "a" + replacement},
        EncodeCase{"LoneLowSurrogate", std::wstring{lowSurrogate, L'b'}, replacement + "b"},
        EncodeCase{"SurrogatesInTheWrongOrder", std::wstring{lowSurrogate, highSurrogate}, replacement + replacement}),
    [](const auto& instance) { return std::string(instance.param.name); });

// A fixture apart from Utf8Decoding, because invalid cases cannot come back: "\x80" decodes to
// U+FFFD, which encodes as "\xEF\xBF\xBD".
class Utf8RoundTrip : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8RoundTrip, ValidTextComesBackAsItWentIn) {
  EXPECT_EQ(utf8FromWide(wideFromUtf8(GetParam().bytes)), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Valid, Utf8RoundTrip, ::testing::ValuesIn(validCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

} // namespace
