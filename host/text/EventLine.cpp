#include "EventLine.h"

#include "EscapedText.h"
#include "unicode/Utf8.h"

#include <optional>
#include <utility>

namespace nuv_host {

namespace {

/// Words longer than this are cut short in reasons, so a diagnostic stays one short line.
constexpr std::size_t longestQuotedWord = 32;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isBlankLine(std::string_view line) {
  for (const char c : line) {
    if (!isBlank(c))
      return false;
  }
  return true;
}

/// The word in double quotes, every byte that is not printable ASCII escaped as \xNN, so
/// that a diagnostic cannot drive the terminal it is shown on.
std::string quoted(std::string_view word) {
  std::string text = "\"";
  for (const char c : word.substr(0, longestQuotedWord)) {
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else {
      text += escapedText(std::string_view(&c, 1), KeptText::PrintableAscii);
    }
  }
  text += '"';
  if (word.size() > longestQuotedWord)
    text += "...";
  return text;
}

ParsedLine parseResult(std::string_view argument) {
  if (argument == "ok")
    return Event{ResultEvent{true}};
  if (argument == "fail")
    return Event{ResultEvent{false}};
  if (argument.empty())
    return RejectedLine{"missing result word (expected ok or fail)"};
  return RejectedLine{"invalid result word " + quoted(argument) + " (expected ok or fail)"};
}

ParsedLine parseEvent(std::string_view line) {
  const std::size_t wordEnd = line.find_first_of(" \t");
  if (wordEnd == 0)
    return RejectedLine{"white space before the event word"};
  const std::string_view word = line.substr(0, wordEnd);
  const std::string_view argument = wordEnd == std::string_view::npos ? std::string_view() : line.substr(wordEnd + 1);
  if (const std::optional<Level> level = levelNamed(word))
    return Event{MessageEvent{*level, nuv::unicode::wideFromUtf8(argument)}};
  if (word == "result")
    return parseResult(argument);
  return RejectedLine{"unknown event word " + quoted(word) + " (expected error, warning, info, debug or result)"};
}

/// The rejection of bytes that hold a NUL, `offset` bytes into their line; none without one.
std::optional<RejectedLine> nulIn(std::string_view bytes, std::size_t offset) {
  const std::size_t nul = bytes.find('\0');
  if (nul == std::string_view::npos)
    return std::nullopt;
  return RejectedLine{"NUL character at byte " + std::to_string(offset + nul + 1)};
}

} // namespace

ParsedLine parseEventLine(std::string_view line) {
  if (isBlankLine(line) || line.front() == '#')
    return SkippedLine{};
  if (std::optional<RejectedLine> nul = nulIn(line, 0))
    return *std::move(nul);
  return parseEvent(line);
}

ParsedLine parseMessagePiece(Level level, std::string_view piece, std::size_t offset) {
  if (std::optional<RejectedLine> nul = nulIn(piece, offset))
    return *std::move(nul);
  return Event{MessageEvent{level, nuv::unicode::wideFromUtf8(piece)}};
}

} // namespace nuv_host
