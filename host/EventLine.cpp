#include "EventLine.h"

#include "Utf8.h"

#include <optional>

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
  static constexpr char hexDigits[] = "0123456789abcdef";
  std::string text = "\"";
  for (const char c : word.substr(0, longestQuotedWord)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      text += c;
    } else {
      text += "\\x";
      text += hexDigits[byte >> 4];
      text += hexDigits[byte & 0xF];
    }
  }
  text += '"';
  if (word.size() > longestQuotedWord)
    text += "...";
  return text;
}

std::optional<Level> messageLevel(std::string_view word) {
  if (word == "error")
    return Level::Error;
  if (word == "warning")
    return Level::Warning;
  if (word == "info")
    return Level::Info;
  if (word == "debug")
    return Level::Debug;
  return std::nullopt;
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
  if (const std::optional<Level> level = messageLevel(word))
    return Event{MessageEvent{*level, wideFromUtf8(argument)}};
  if (word == "result")
    return parseResult(argument);
  return RejectedLine{"unknown event word " + quoted(word) + " (expected error, warning, info, debug or result)"};
}

} // namespace

ParsedLine parseEventLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r')
    line.remove_suffix(1);
  if (isBlankLine(line) || line.front() == '#')
    return SkippedLine{};
  if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos)
    return RejectedLine{"NUL character at byte " + std::to_string(nul + 1)};
  return parseEvent(line);
}

} // namespace nuv_host
