// Fuzzes the host's line reader and event grammar. Checked for every input:
//   - every line yields exactly one event or one error, unless it is blank or a comment;
//   - errors are one line of printable ASCII naming the source and the line;
//   - an event's text holds no NUL, and a result comes only from "ok" or "fail";
//   - a line read a piece at a time, the pieces cut anywhere, reads as the whole line does,
//     and the reads of the input may give any number of bytes.
#include "EventLine.h"
#include "Replay.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace nuv_host;

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

/// The lines as the reader must see them: split at "\n", a last line without one counted.
std::vector<std::string> linesOf(const std::string& input) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = input.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(input.substr(start, end - start));
  if (start < input.size())
    lines.push_back(input.substr(start));
  return lines;
}

bool isBlankOrComment(std::string line) {
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  return line.find_first_not_of(" \t") == std::string::npos || line.front() == '#';
}

bool isPrintableAsciiLine(const std::string& text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7E)
      return false;
  }
  return !text.empty();
}

void checkLine(const std::string& line) {
  const ParsedLine parsed = parseEventLine(line);
  if (std::holds_alternative<SkippedLine>(parsed)) {
    check(isBlankOrComment(line), "a line that is neither blank nor a comment was skipped");
  } else if (const auto* rejected = std::get_if<RejectedLine>(&parsed)) {
    check(isPrintableAsciiLine(rejected->reason), "a reason that is not one line of printable ASCII");
  } else if (const auto* message = std::get_if<MessageEvent>(&std::get<Event>(parsed))) {
    check(message->text.view().find(L'\0') == std::wstring_view::npos, "a NUL in an event's text");
    check(line.find('\0') == std::string::npos, "an event from a line holding a NUL");
  } else {
    std::string word = line;
    if (!word.empty() && word.back() == '\r')
      word.pop_back();
    check(word.size() > 7 && (word.substr(7) == "ok" || word.substr(7) == "fail"), "a result from another word");
  }
}

/// The outcome in words, to compare two of them.
std::string describe(const ParsedLine& parsed) {
  if (std::holds_alternative<SkippedLine>(parsed))
    return "skipped";
  if (const auto* rejected = std::get_if<RejectedLine>(&parsed))
    return "rejected " + rejected->reason;
  if (const auto* message = std::get_if<MessageEvent>(&std::get<Event>(parsed))) {
    std::string text = "message " + std::to_string(static_cast<int>(message->level)) + " ";
    for (const wchar_t c : message->text)
      text += std::to_string(static_cast<unsigned long>(c)) + ",";
    return text;
  }
  return std::get<ResultEvent>(std::get<Event>(parsed)).success ? "ok" : "fail";
}

/// Feeds the line in pieces whose sizes come from `seed`, 1 to 8 bytes each.
ParsedLine parseInPieces(const std::string& line, bool firstLine, std::uint8_t seed) {
  EventLineParser parser(firstLine);
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t size = 1 + (seed + at) % 8;
    parser.feed(std::string_view(line).substr(at, size));
    at += size;
  }
  return parser.finish();
}

/// The input as a stream whose reads give 1 to 16 bytes each, as a slow pipe would.
ByteSource memoryBytes(const std::string& input, std::uint8_t seed) {
  return [&input, seed, at = std::size_t{0}](char* buffer, std::size_t size) mutable {
    const std::size_t count = std::min({size, input.size() - at, std::size_t{1} + (seed + at) % 16});
    std::copy_n(input.data() + at, count, buffer);
    at += count;
    return ReadResult{count, 0};
  };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = linesOf(input);
  std::size_t skipped = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A byte order mark is skipped at the very start of the input only.
    const bool markedStart = i == 0 && lines[0].compare(0, 3, "\xEF\xBB\xBF") == 0;
    const std::string line = markedStart ? lines[0].substr(3) : lines[i];
    checkLine(line);
    const ParsedLine whole = parseEventLine(line);
    check(describe(parseInPieces(lines[i], i == 0, size > 0 ? data[0] : 0)) == describe(whole),
          "a line read in pieces reads otherwise than whole");
    skipped += std::holds_alternative<SkippedLine>(whole) ? 1 : 0;
  }

  LineReader reader(memoryBytes(input, size > 1 ? data[1] : 0));
  std::size_t events = 0;
  std::size_t rejected = 0;
  const ReplaySummary summary = replayLines(
      reader, "fuzz",
      [&](const Event&) {
        ++events;
        return true;
      },
      [&](const std::string& error) {
        ++rejected;
        check(isPrintableAsciiLine(error) && error.rfind("fuzz:", 0) == 0, "an error not naming its source");
      });
  check(summary.readError == 0, "a read error on memory");
  check(summary.rejectedLines == rejected, "rejections miscounted");
  check(events + rejected + skipped == lines.size(), "a line yielded no event and no error, or two");
  return 0;
}
