// Fuzzes the host's line reader and event grammar. Checked for every input, with the longest
// piece and the sizes of the reads taken from the input:
//   - the pieces of each line put together are the line without its line end ("\n", and one
//     "\r" before it or at the end of the input); none is longer than the longest piece, and
//     none but a line's first is empty;
//   - each piece decodes as its part of the whole line: no piece ends inside a character;
//   - read whole, a line that is blank or a comment yields nothing, any other exactly one
//     event or error; read in pieces, a line whose first piece is neither yields one or more,
//     and no line more than one error;
//   - errors are one line of printable ASCII naming the source and the line;
//   - an event's text holds no NUL, and a result comes only from "ok" or "fail".
#include "EventLine.h"
#include "FuzzedLines.h"
#include "Replay.h"
#include "unicode/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace nuv_host;
using fuzzed_lines::linesOf;
using fuzzed_lines::slowBytes;

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

bool isBlankOrComment(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos || line.front() == '#';
}

bool isPrintableAsciiLine(const std::string& text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7E)
      return false;
  }
  return !text.empty();
}

void checkParsedLine(const std::string& line) {
  const ParsedLine parsed = parseEventLine(line);
  if (std::holds_alternative<SkippedLine>(parsed)) {
    check(isBlankOrComment(line), "a line that is neither blank nor a comment was skipped");
  } else if (const auto* rejected = std::get_if<RejectedLine>(&parsed)) {
    check(isPrintableAsciiLine(rejected->reason), "a reason that is not one line of printable ASCII");
  } else if (const auto* message = std::get_if<MessageEvent>(&std::get<Event>(parsed))) {
    check(message->text.find(L'\0') == std::wstring::npos, "a NUL in an event's text");
    check(line.find('\0') == std::string::npos, "an event from a line holding a NUL");
  } else {
    check(line.size() > 7 && (line.substr(7) == "ok" || line.substr(7) == "fail"), "a result from another word");
  }
}

/// Reads the input in pieces and checks them against the lines; returns each line's first
/// piece.
std::vector<std::string> checkPieces(const std::string& input, const std::vector<std::string>& lines,
                                     std::size_t longest, std::uint8_t seed) {
  LineReader reader(slowBytes(input, seed), longest);
  std::vector<std::string> joined;
  std::vector<std::string> firstPieces;
  std::wstring decodedInPieces;
  const auto checkDecoding = [&] {
    if (!joined.empty())
      check(decodedInPieces == nuv::unicode::wideFromUtf8(joined.back()), "a piece ends inside a character");
  };
  while (const std::optional<LinePiece> piece = reader.next()) {
    check(piece->bytes.size() <= longest, "a piece longer than the longest");
    check(!piece->continued || !joined.empty(), "a first piece that goes on with a line");
    check(!piece->continued || !piece->bytes.empty(), "an empty piece that goes on with a line");
    if (!piece->continued) {
      checkDecoding();
      joined.emplace_back();
      firstPieces.emplace_back(piece->bytes);
      decodedInPieces.clear();
    }
    joined.back() += piece->bytes;
    decodedInPieces += nuv::unicode::wideFromUtf8(piece->bytes);
  }
  checkDecoding();
  check(reader.readError() == 0, "a read error on memory");
  check(joined == lines, "the pieces are not the lines");
  return firstPieces;
}

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

/// The line, or first piece, as the grammar gets it: a byte order mark at the very start of
/// the input skipped.
std::string asParsed(const std::string& line, std::size_t index) {
  return index == 0 && line.compare(0, byteOrderMark.size(), byteOrderMark) == 0 ? line.substr(byteOrderMark.size())
                                                                                 : line;
}

/// Replays the input; checks each error and that no line has two. Returns the events and the
/// errors given.
std::size_t replayed(const std::string& input, std::size_t longest, std::uint8_t seed) {
  LineReader reader(slowBytes(input, seed), longest);
  std::size_t given = 0;
  std::size_t lastLineWithAnError = 0;
  const ReplaySummary summary = replayLines(
      reader, "fuzz",
      [&](const Event& event) {
        ++given;
        if (const auto* message = std::get_if<MessageEvent>(&event))
          check(message->text.find(L'\0') == std::wstring::npos, "a NUL in an event's text");
        return true;
      },
      [&](const std::string& error) {
        ++given;
        check(isPrintableAsciiLine(error) && error.rfind("fuzz:", 0) == 0, "an error not naming its source");
        const std::size_t line = std::stoul(error.substr(5));
        check(line > lastLineWithAnError, "two errors for one line, or out of order");
        lastLineWithAnError = line;
      });
  check(summary.readError == 0, "a read error on memory");
  return given;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = linesOf(input);
  const std::uint8_t seed = size > 1 ? data[1] : 0;

  // Whole lines: each yields exactly one event or error, unless it is blank or a comment.
  std::size_t quietLines = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string line = asParsed(lines[i], i);
    checkParsedLine(line);
    quietLines += isBlankOrComment(line) ? 1 : 0;
  }
  check(replayed(input, longestLinePiece, seed) == lines.size() - quietLines,
        "a line yielded no event and no error, or two");

  // In pieces: each line that does not start blank or as a comment yields one or more.
  const std::size_t longest = 4 + (size > 0 ? data[0] % 64 : 0);
  const std::vector<std::string> firstPieces = checkPieces(input, lines, longest, seed);
  std::size_t quietStarts = 0;
  for (std::size_t i = 0; i < firstPieces.size(); ++i)
    quietStarts += isBlankOrComment(asParsed(firstPieces[i], i)) ? 1 : 0;
  check(replayed(input, longest, seed) >= lines.size() - quietStarts, "a line yielded no event and no error");
  return 0;
}
