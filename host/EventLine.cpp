#include "EventLine.h"

#include "EscapedText.h"
#include "unicode/WideEncoding.h"

#include <cstring>
#include <new>
#include <optional>

namespace nuv_host {

namespace {

/// Words longer than this are cut short in reasons, so a diagnostic stays one short line.
constexpr std::size_t longestQuotedWord = 32;

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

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

RejectedLine nulAt(std::size_t place) { return {"NUL character at byte " + std::to_string(place)}; }

} // namespace

ParsedLine parseEventLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r')
    line.remove_suffix(1);
  if (isBlankLine(line) || line.front() == '#')
    return SkippedLine{};
  if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos)
    return nulAt(nul + 1);
  return parseEvent(line);
}

EventLineParser::EventLineParser(bool firstLine, std::size_t lineLimit)
    : longestLine(lineLimit), markPending(firstLine) {}

void EventLineParser::feed(std::string_view bytes) {
  if (markPending)
    bytes = skipByteOrderMark(bytes);
  take(bytes);
}

std::string_view EventLineParser::skipByteOrderMark(std::string_view bytes) {
  while (!bytes.empty() && markMatched < byteOrderMark.size()) {
    if (bytes.front() != byteOrderMark[markMatched]) {
      markPending = false;
      take(byteOrderMark.substr(0, markMatched));
      return bytes;
    }
    ++markMatched;
    bytes.remove_prefix(1);
  }
  if (markMatched == byteOrderMark.size())
    markPending = false;
  return bytes;
}

void EventLineParser::take(std::string_view bytes) {
  if (bytes.empty())
    return;
  endsWithCarriageReturn = bytes.back() == '\r';
  // The bytes up to the limit are read as any others, so that a NUL or a comment among them
  // tells as it would in smaller pieces.
  const std::size_t room = length < longestLine ? longestLine - length : 0;
  if (holding() && bytes.size() > room) {
    process(bytes.substr(0, room));
    bytes.remove_prefix(room);
    if (holding())
      stopHolding(Stage::TooLong);
  }
  process(bytes);
}

bool EventLineParser::holding() const {
  return stage == Stage::Word || stage == Stage::Held || stage == Stage::Text;
}

void EventLineParser::process(std::string_view bytes) {
  if (bytes.empty())
    return;
  length += bytes.size();
  try {
    switch (stage) {
    case Stage::Word:
      takeWordBytes(bytes);
      break;
    case Stage::Held:
      takeHeldBytes(bytes);
      break;
    case Stage::Text:
      takeTextBytes(bytes);
      break;
    case Stage::Comment:
    case Stage::Nul:
    case Stage::TooLong:
      break;
    }
  } catch (const std::bad_alloc&) {
    stopHolding(Stage::TooLong);
  }
}

void EventLineParser::takeWordBytes(std::string_view bytes) {
  if (held.empty() && bytes.front() == '#') {
    stopHolding(Stage::Comment);
    return;
  }
  const std::size_t blank = bytes.find_first_of(" \t");
  if (blank == std::string_view::npos) {
    takeHeldBytes(bytes);
    return;
  }
  // Only a word as short as "warning" can be a message word; joining such a word's pieces
  // costs nothing.
  constexpr std::size_t longestMessageWord = 7;
  const std::optional<Level> messageWord = held.size() + blank <= longestMessageWord
                                               ? levelNamed(held + std::string(bytes.substr(0, blank)))
                                               : std::nullopt;
  if (!messageWord) {
    stage = Stage::Held;
    takeHeldBytes(bytes);
    return;
  }
  held.clear();
  level = *messageWord;
  stage = Stage::Text;
  takeTextBytes(bytes.substr(blank + 1));
}

void EventLineParser::takeHeldBytes(std::string_view bytes) {
  // Comments never get here, and a line with a NUL is neither blank nor anything but an error.
  if (noteNul(bytes))
    return;
  held.append(bytes);
}

void EventLineParser::takeTextBytes(std::string_view bytes) {
  if (noteNul(bytes))
    return;
  // A text that grows long may grow to the longest line, and no byte decodes to more than
  // one unit.
  constexpr std::size_t longText = std::size_t{1} << 20;
  if (!roomSetAside && text.size() + bytes.size() > longText) {
    roomSetAside = true;
    text.setAsideRoom(longestLine);
  }
  decoder.decode(bytes, [this](char32_t c) { nuv::unicode::appendWide(text, c); });
}

bool EventLineParser::noteNul(std::string_view bytes) {
  const void* nul = std::memchr(bytes.data(), '\0', bytes.size());
  if (nul == nullptr)
    return false;
  firstNul = length - bytes.size() + static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data()) + 1;
  stopHolding(Stage::Nul);
  return true;
}

void EventLineParser::stopHolding(Stage next) {
  stage = next;
  held = std::string();
  text.release();
}

ParsedLine EventLineParser::finish() {
  if (markPending)
    take(byteOrderMark.substr(0, markMatched));
  switch (stage) {
  case Stage::Word:
  case Stage::Held:
    return parseEventLine(held);
  case Stage::Text:
    try {
      decoder.finish([this](char32_t c) { nuv::unicode::appendWide(text, c); });
    } catch (const std::bad_alloc&) {
      stopHolding(Stage::TooLong);
      return finish();
    }
    if (endsWithCarriageReturn)
      text.pop_back();
    text.shrinkToFit();
    return Event{MessageEvent{level, std::move(text)}};
  case Stage::Comment:
    return SkippedLine{};
  case Stage::Nul:
    return nulAt(firstNul);
  case Stage::TooLong:
    break;
  }
  return RejectedLine{"line too long to hold in memory (" + std::to_string(length) + " bytes)"};
}

} // namespace nuv_host
