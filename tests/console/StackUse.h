#ifndef NUV_TESTS_STACKUSE_H
#define NUV_TESTS_STACKUSE_H

#include <cstddef>
#include <string>
#include <vector>

namespace scenarios {

/// What one kind of event took of its thread's stack, and what it may take.
struct StackUse {
  std::string event;
  std::size_t bytes;
  std::size_t limit; ///< 4 KiB, and as much again for each log call a listener makes inside.
};

/// The threads the events are measured on have this much stack.
inline constexpr std::size_t measuringStack = 64 * 1024;

/// Logs each kind of event through the loaded module on a thread of measuringStack bytes of
/// stack, messages of 20, 4096 and 1 MiB characters among them, each also with a listener
/// logging once or twice from inside its operation, and measures the stack each takes.
/// Empty when the thread cannot be made.
std::vector<StackUse> measureStackUse();
/// How many kinds of event measureStackUse measures.
std::size_t measuredEventCount();

/// Expects a measure of each kind of event, each within its limit unless built with
/// sanitizers, which make every frame larger, and prints them.
void expectEachWithinItsBound(const std::vector<StackUse>& uses);

/// The measures as lines of text, for a program to pass on to the test that runs it.
std::string reportOf(const std::vector<StackUse>& uses);
/// The measures the report holds, in the same order, wherever it lies in the text.
std::vector<StackUse> parseReport(const std::string& text);

/// A message measureStackUse logs, and how many times.
struct ExpectedText {
  std::wstring text;
  int count;
};
std::vector<ExpectedText> textsOfStackUse();

} // namespace scenarios

#endif
