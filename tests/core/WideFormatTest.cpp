#include "WideFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nuv::detail::formatWide;
using nuv::detail::MessageBuffer;

std::wstring formatted(const wchar_t* format, ...) {
  MessageBuffer buffer;
  va_list args;
  va_start(args, format);
  std::wstring text(formatWide(buffer, format, args));
  va_end(args);
  return text;
}

TEST(WideFormat, StringsAndCharactersAreWideOnEveryPlatform) {
  EXPECT_EQ(formatted(L"[%s|%5.2s|%-4s]", L"abc", L"xyz", L"a"), L"[abc|   xy|a   ]");
  EXPECT_EQ(formatted(L"%c%c", L'Q', L'\u00e9'), L"Q\u00e9");
  EXPECT_EQ(formatted(L"%s", L"caf\u00e9 \u2713"), L"caf\u00e9 \u2713");
}

TEST(WideFormat, OtherConversionsAreThePlatformsOwn) {
  EXPECT_EQ(formatted(L"%d %05.1f %x %u%%", 42, 3.14159, 255, 7u), L"42 003.1 ff 7%");
}

TEST(WideFormat, NullStringsAndFormatsReadNull) {
  EXPECT_EQ(formatted(L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)");
  EXPECT_EQ(formatted(L"<%s>", static_cast<const wchar_t*>(nullptr)), L"<(null)>");
  EXPECT_EQ(formatted(nullptr), L"(null)");
}

TEST(WideFormat, TextOfAnyLengthComesOutWhole) {
  const std::wstring part(70000, L'x');
  const std::wstring text = formatted(L"%s-%s-%d", part.c_str(), part.c_str(), 12);
  EXPECT_EQ(text, part + L"-" + part + L"-12");
}

TEST(WideFormat, ResultJustPastTheInlineBufferIsWhole) {
  const std::wstring part(nuv::detail::inlineMessageLength, L'y');
  EXPECT_EQ(formatted(L"%s!", part.c_str()), part + L"!");
  EXPECT_EQ(formatted(L"%ls", part.c_str()), part);
}

} // namespace
