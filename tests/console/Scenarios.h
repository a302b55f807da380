#ifndef NUV_TESTS_SCENARIOS_H
#define NUV_TESTS_SCENARIOS_H

#include "ProgramRun.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

/// Runs of log events for the shipped module on the real core, each written by a test
/// program to a real console, terminal or file and checked there.
namespace scenarios {

/// A message that tries every way text could drive a terminal: colour, screen clearing, the
/// window title, the clipboard, a device control string, a C1 control sequence, a bell, and
/// line-editing controls.
extern const wchar_t hostileText[];
/// hostileText as it must be shown: every control a visible character.
extern const char32_t hostileTextShown[];

/// The UTF-8 form of shown text.
std::string utf8(const std::u32string& text);

/// The rows of text written to a file: what lies between its line breaks.
std::vector<std::string> rowsOf(const std::string& text);

/// The message of the "emoji" scenario: 30 U+1F7E0 (two cells each), then "END": 63 cells.
extern const std::u32string emojiMessage;
/// The message of the "hexagrams" scenario: 30 U+4DC0 (two cells each), then "END".
extern const std::u32string hexagramMessage;
/// The message of the "marks" scenario: Devanagari and Arabic with their combining marks,
/// 48 cells, so that its tag stands beside it.
extern const std::u32string combiningMarksMessage;

/// The message of the "big" scenario: 1 MiB of ASCII, "0123456789" over and over.
std::wstring bigMessage();

/// A message a host should never have to think twice about, and the UTF-8 it must come out as.
struct BadInput {
  const char* name;
  std::wstring message;
  std::string shown;
};
extern const std::vector<BadInput> badInputs;

inline constexpr int threadCount = 8;
inline constexpr int eventsPerThread = 10000;
/// The "threads-with-tones" scenario: more threads than the other, and fewer events each.
inline constexpr int toneThreadCount = 16;
inline constexpr int eventsPerToneThread = 400;
/// The failed results among them, each holding every thread for its tone.
inline constexpr int toneFailures = 4;
inline constexpr int manyMessages = 100000;
/// The "memory" scenario's message, held before memory is limited.
inline constexpr std::size_t exhaustingLength = 16 * 1024 * 1024;

/// Loads the shipped console log module for the rest of the process; false when it fails.
bool loadPlugin();

/// Runs the named scenario; false when there is none of that name.
///   levels      one message of each level
///   placements  a short info with its OK tag beside it, a long warning with its FAIL tag
///               on the next row
///   wrap        a message of 100 characters, then an OK tag
///   escapes     hostileText as an info
///   wide        a message holding wide characters, then an OK tag
///   emoji       emojiMessage, then an OK tag
///   hexagrams   hexagramMessage, then an OK tag
///   marks       combiningMarksMessage, then an OK tag
///   big         bigMessage as an info, then an OK tag
///   sequence    what a service's start-up might log, hostileText among it
///   threads     threadCount threads at once, each logging eventsPerThread events: an info,
///               a warning and an error "thread T event I", then an OK result, over and over
///   threads-with-tones  as threads, toneThreadCount threads of eventsPerToneThread events,
///               toneFailures of the first thread's results failed, with their tones
///   many        manyMessages infos "message I" in a row
///   bad-input   each of badInputs as an info
///   stack       the events of measureStackUse, the report of their stack use on standard error
///   console-steps  (Windows) mixed events, by the module on a screen buffer and as the console
///               requests its console calls stand for, one by one, on another, both compared
///               after every event; exits with status 4 at the first difference, told on
///               standard error
///   memory      an info, then with memory limited to 16 MiB more than the process holds, a
///               message of exhaustingLength characters three ways: formatted "<%s>" (no
///               room to format it), formatted "%s|%5.1f" by the C library, and as "%s"
///               (nothing to format); then an OK result; then with room for the message
///               once more, not twice, "%s|%5.1f" again; and "first write error: CODE" on
///               standard error. Says "no memory limit" there instead when the system keeps
///               none.
bool run(const std::string& name);

/// The scenarios this platform has on its own, which run also knows.
const std::map<std::string, std::function<void()>>& platformScenarios();

/// A run of this program on one scenario with its standard output on a file of its own.
struct FileRun {
  testing_support::ChildResult result;
  std::string written; ///< What the file holds afterwards.
};
FileRun runWithOutputOnFile(const std::string& scenario);

} // namespace scenarios

#endif
