/*
 * Maps scenario names to functions that log through nuv::Log, and starts this same program again
 * on one scenario to collect what it wrote to a file. run searches the shared table first and the
 * platform's own second, then calls the function on the caller's thread. The messages stand here
 * beside the forms they must be shown in, so tests compare with the data the scenarios log. run
 * does not call loadPlugin: loading the module is a separate step.
 */
#include "Scenarios.h"
#include "StackUse.h"

#include "DynamicLibrary.h"
#include "MemoryLimit.h"
#include "ProgramLocation.h"
#include "TestPaths.h"
#include "nuv/Console.h"
#include "nuv/Log.h"
#include "unicode/WideEncoding.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using nuv::platform::DynamicLibrary;
using nuv::platform::executableDirectory;
using nuv::platform::executablePath;

namespace scenarios {

using nuv::Log;

// The literal is broken after \x9b because a hex escape takes in all the hex digits that follow
// it: joined to 5A it would be the single value 0x9B5A.
const wchar_t hostileText[] = L"a\x1b[31mred\x1b]0;owned\x07\x1b]52;c;aGk=\x07\x1b[2J\x1bPq\x1b\\\x9b"
                              L"5A\r\b\x7f"
                              L"z";
// A control below 0x20 appears as U+2400 plus its code, so ESC, 0x1B, is U+241B; DEL is U+2421.
// The C1 control 0x9B is written M-^ and a bracket: less 0x80 it is 0x1B, and 0x1B + 0x40 is the
// bracket.
const char32_t hostileTextShown[] = U"a\u241b[31mred\u241b]0;owned\u2407\u241b]52;c;aGk=\u2407\u241b[2J\u241bPq\u241b\\M-^["
                                    U"5A\u240d\u2408\u2421z";

const std::u32string emojiMessage = std::u32string(30, U'\U0001F7E0') + U"END";
const std::u32string hexagramMessage = std::u32string(30, U'\u4dc0') + U"END";
// Hindi "namaste": virama U+094D and vowel sign E U+0947; Sanskrit "klpta": vowel sign vocalic L
// U+0962 and a virama; Arabic "marhaban": fatha U+064E, sukun U+0652 and fathatan U+064B.
const std::u32string combiningMarksMessage = U"Hindi \u0928\u092e\u0938\u094d\u0924\u0947, "
                                            U"Sanskrit \u0915\u0962\u092a\u094d\u0924, "
                                            U"Arabic \u0645\u064e\u0631\u0652\u062d\u064e\u0628\u064b\u0627, 48 cells";

// Only the line feed is taken off, so a carriage return before it stays at the end of the row. A
// final line break adds no empty row, and empty text gives no rows.
std::vector<std::string> rowsOf(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    rows.push_back(line);
  return rows;
}

namespace {
std::wstring units(std::initializer_list<unsigned long> values) {
  std::wstring text;
  for (const unsigned long value : values)
    text += static_cast<wchar_t>(value);
  return text;
}
// U+FFFD in UTF-8. It stays above badInputs, which joins it into its strings: objects at namespace
// scope in one file are built in the order of their definitions.
const std::string replacement = "\xEF\xBF\xBD";

/// The platform's wide form of the text.
std::wstring wide(const std::u32string& text) {
  std::wstring units;
  for (const char32_t c : text) {
    wchar_t unit[nuv::unicode::longestWideSequence];
    units.append(unit, nuv::unicode::encodeWide(c, unit));
  }
  return units;
}

void infoThenOk(const std::u32string& message) {
  Log::info(L"%s", wide(message).c_str());
  Log::result(true);
}
} // namespace

// In the expected UTF-8, E2 90 9B is U+241B, the visible ESC. For C1 controls, 0x85 less 0x80 is
// 5, and 5 + 0x40 is E, hence M-^E.
const std::vector<BadInput> badInputs = {
    {"FormatSequences", L"%s %n %ls %999999999d %% %", "%s %n %ls %999999999d %% %"},
    {"ColourAndCursorSequences", L"\x1b[31mred\x1b[2J\x1b[H", "\xE2\x90\x9B[31mred\xE2\x90\x9B[2J\xE2\x90\x9B[H"},
    {"TitleAndClipboardSequences", L"\x1b]0;owned\x07\x1b]52;c;aGk=\x1b\\",
     "\xE2\x90\x9B]0;owned\xE2\x90\x87\xE2\x90\x9B]52;c;aGk=\xE2\x90\x9B\\"},
    {"DeviceControlString", L"\x1bP1$qm\x1b\\", "\xE2\x90\x9BP1$qm\xE2\x90\x9B\\"},
    {"C1Controls", units({0x9B, '2', 'J', 0x9D, '0', ';', 't', 0x9C, 0x85}), "M-^[2JM-^]0;tM-^\\M-^E"},
    {"BidiControls", L"a\u202eb\u2067c\u200fd", "a<U+202E>b<U+2067>c<U+200F>d"},
    {"LoneSurrogates", units({'a', 0xD800, 'b', 0xDFFF}), "a" + replacement + "b" + replacement},
    {"Empty", L"", ""},
};

// The size of the code point decides between one and four bytes: U+241B takes three, E2 90 9B.
// Surrogates are not looked for, so the text must hold none.
std::string utf8(const std::u32string& text) {
  std::string bytes;
  for (const char32_t c : text) {
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if (c < 0x800) {
      bytes += static_cast<char>(0xC0 | (c >> 6));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      bytes += static_cast<char>(0xE0 | (c >> 12));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      bytes += static_cast<char>(0xF0 | (c >> 18));
      bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return bytes;
}

std::wstring bigMessage() {
  std::wstring message(1024 * 1024, L' ');
  for (std::size_t i = 0; i < message.size(); ++i)
    message[i] = static_cast<wchar_t>(L'0' + i % 10);
  return message;
}

// The static is built by the first call and kept until the process exits. Later calls report that
// first outcome, so a failed load is not tried again.
bool loadPlugin() {
  static DynamicLibrary plugin(testing_support::shippedFile(testing_support::pluginFileName()));
  return plugin.isLoaded();
}

namespace {

const std::wstring longWarning = L"Disk usage at 91% on /var, above the threshold of 90%"; // 53 columns

/// `count` threads at once, each logging `events` events: an info, a warning and an error
/// "thread T event I", then a result, over and over; the first thread's results at event
/// `firstFailure` and every `failureEvery` events after it fail (results are the events I with
/// I % 4 == 3).
void logFromManyThreads(int count, int events, int firstFailure = -1, int failureEvery = 1) {
  std::vector<std::thread> threads;
  for (int t = 0; t < count; ++t) {
    // Captured by value, since t changes while earlier threads already run.
    threads.emplace_back([t, events, firstFailure, failureEvery] {
      for (int i = 0; i < events; ++i) {
        switch (i % 4) {
        case 0:
          Log::info(L"thread %d event %d", t, i);
          break;
        case 1:
          Log::warning(L"thread %d event %d", t, i);
          break;
        case 2:
          Log::error(L"thread %d event %d", t, i);
          break;
        default:
          // A negative firstFailure turns failures off. With 51 and 100, the first thread's
          // results at events 51, 151, 251 and so on fail.
          Log::result(!(t == 0 && firstFailure >= 0 && i >= firstFailure && (i - firstFailure) % failureEvery == 0));
        }
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
}

/// Whether an allocation far past a memory limit just set is refused.
bool limitHolds() {
  // Volatile, so that the compiler cannot drop the unused allocation and take it as granted.
  static void* volatile kept;
  kept = std::malloc(64 * 1024 * 1024);
  const bool refused = kept == nullptr;
  std::free(kept);
  return refused;
}

void logWithMemoryExhausted() {
  // Built before the limit is set. With a wchar_t of 4 bytes it holds 64 MiB, so a formatted copy
  // cannot fit in the 16 MiB then left.
  const std::wstring huge(exhaustingLength, L'h');
  Log::info(L"%s", L"before the limit");
  if (!testing_support::limitMemoryToCurrentPlus(16 * 1024 * 1024) || !limitHolds()) {
    std::fputs("\nno memory limit\n", stderr);
    return;
  }
  Log::info(L"<%s>", huge.c_str());
  Log::warning(L"%s|%5.1f", huge.c_str(), 2.5);
  Log::info(L"%s", huge.c_str());
  Log::result(true);
  // Room for the formatted text once, not twice.
  testing_support::limitMemoryToCurrentPlus(huge.size() * sizeof(wchar_t) * 3 / 2);
  // With a wchar_t of 4 bytes the new limit leaves 96 MiB: one copy of 64 MiB fits, a second does
  // not.
  Log::warning(L"%s|%5.1f", huge.c_str(), 2.5);
  std::fprintf(stderr, "\nfirst write error: %ld\n", nuv::Console::firstWriteError());
}

const std::map<std::string, std::function<void()>> all = {
    {"levels",
     [] {
       Log::info(L"%s", L"info text");
       Log::warning(L"%s", L"warning text");
       Log::error(L"%s", L"error text");
       Log::debug(L"%s", L"debug text");
     }},
    {"placements",
     [] {
       Log::info(L"%s", L"Short message");
       Log::result(true);
       Log::warning(L"%s", longWarning.c_str());
       Log::result(false);
     }},
    {"wrap",
     [] {
       Log::info(L"%s", std::wstring(100, L'w').c_str());
       Log::result(true);
     }},
    {"escapes", [] { Log::info(L"%s", hostileText); }},
    {"wide",
     [] {
       Log::info(L"%s", L"\u4e00\u4e01 wide");
       Log::result(true);
     }},
    {"emoji", [] { infoThenOk(emojiMessage); }},
    {"hexagrams", [] { infoThenOk(hexagramMessage); }},
    {"marks", [] { infoThenOk(combiningMarksMessage); }},
    {"big",
     [] {
       Log::info(L"%s", bigMessage().c_str());
       Log::result(true);
     }},
    {"sequence",
     [] {
       Log::info(L"Starting service number %d", 1);
       Log::result(true);
       Log::warning(L"%s", longWarning.c_str());
       Log::result(false);
       Log::error(L"%s", hostileText);
       Log::debug(L"%s", L"done");
     }},
    {"threads", [] { logFromManyThreads(threadCount, eventsPerThread); }},
    // Spread over the first thread's events, so that every thread meets a tone: at events 51,
    // 151, 251 and 351.
    {"threads-with-tones",
     [] {
       constexpr int every = eventsPerToneThread / toneFailures;
       static_assert(every % 4 == 0, "each failure falls on a result");
       // With every at 100 the first failure is event 51, and 51 % 4 is 3, a result. Without the +
       // 1 it would be event 50, an error, and no result would fail.
       logFromManyThreads(toneThreadCount, eventsPerToneThread, every / 2 + 1, every);
     }},
    {"stack", [] { std::fputs(reportOf(measureStackUse()).c_str(), stderr); }},
    {"memory", logWithMemoryExhausted},
    {"bad-input",
     [] {
       for (const BadInput& input : badInputs)
         Log::info(L"%s", input.message.c_str());
       Log::info(L"%s", static_cast<const wchar_t*>(nullptr));
       // In a wchar_t of 16 bits, 0x110000 would be cut to 0 and end the text after the c.
       if (sizeof(wchar_t) == 4)
         Log::info(L"%s", units({'c', 0x110000, 'd', 0xFFFFFFFF}).c_str());
     }},
    {"many",
     [] {
       for (int i = 0; i < manyMessages; ++i)
         Log::info(L"message %d", i);
     }},
};

} // namespace

// True means that the name was found and its function returned, not that the logging went well. A
// name in both tables runs the shared scenario.
bool run(const std::string& name) {
  auto found = all.find(name);
  if (found == all.end()) {
    found = platformScenarios().find(name);
    if (found == platformScenarios().end())
      return false;
  }
  found->second();
  return true;
}

FileRun runWithOutputOnFile(const std::string& scenario) {
  // A name of this run's own: runs at the same time never share a file.
  const std::string path =
      executableDirectory() + "redirected-" + scenario + "-" + std::to_string(std::random_device()()) + ".txt";
  testing_support::ChildOptions options;
  options.standardOutputFile = path;
  FileRun run{testing_support::runProgram(executablePath(), {"--scenario", scenario}, options), ""};
  // Binary, so that line breaks arrive as they were written.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  // Closed first, because Windows does not remove a file that is still open here.
  file.close();
  std::remove(path.c_str());
  run.written = contents.str();
  return run;
}

} // namespace scenarios
