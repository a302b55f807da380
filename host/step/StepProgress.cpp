#include "StepProgress.h"

#include "ConsoleLog/TagLayout.h"
#include "StepTime.h"
#include "unicode/Utf8.h"

#include "nuv/Console.h"
#include "nuv/ConsoleScreenBufferInfo.h"

namespace nuv_host {

namespace {

using nuv::ConsoleLog::resultColumn;
using nuv::ConsoleLog::tagWidth;

constexpr long narrowestRow = resultColumn + tagWidth;
constexpr std::chrono::milliseconds firstShown{250};
constexpr wchar_t textFormat[] = L"%s";

/// Whether the cells of the message's row can be written again: the core gives a size only
/// for a screen it can move the cursor on, a terminal that takes cursor moves or a Windows
/// console; a file, a pipe or a terminal that takes no escape sequences has rows without end,
/// of size 0.
bool canWriteAgain(const nuv::ConsoleScreenBufferInfo& state) { return state.size.x >= narrowestRow; }

} // namespace

StepProgress::StepProgress(bool showTime, bool forTheModule) : timeShown(showTime) {
  nuv::ConsoleScreenBufferInfo state{};
  if (!forTheModule || !nuv::Console::getScreenBufferInfo(state))
    return;
  messageEnd = state.cursorPosition.x;
  row = state.cursorPosition.y;
  drawable = canWriteAgain(state) && nuv::ConsoleLog::tagStaysOnTheRow(messageEnd);
}

void StepProgress::show() {
  const std::chrono::milliseconds sofar = clock.elapsed();
  nuv::ConsoleScreenBufferInfo state{};
  if (!drawable || sofar < firstShown || !nuv::Console::getScreenBufferInfo(state))
    return;
  // A terminal made too narrow for the row meanwhile has the indicator cleared, until it is
  // wide enough again.
  if (!canWriteAgain(state)) {
    if (indicatorShows())
      drawInTagCells(blankTag());
    return;
  }
  const std::wstring text = nuv::unicode::wideFromUtf8(runningTagText(sofar));
  if (text != drawn)
    drawInTagCells(text);
}

void StepProgress::finish() {
  const std::string time = timeShown ? stepTimeText(took) : "";
  const std::wstring behind = time.empty() ? L"" : nuv::unicode::wideFromUtf8(" " + time);
  // The tag takes the indicator's cells when it stands beside the message; otherwise they are
  // cleared first.
  if (indicatorShows() && !nuv::ConsoleLog::tagStaysOnTheRow(messageEnd + static_cast<long>(behind.size())))
    drawInTagCells(blankTag());
  if (behind.empty())
    return;
  // A terminal that rewrapped the row while the indicator stood on it may have moved its
  // cursor within the row: the time goes right behind the message all the same.
  if (!drawn.empty())
    nuv::Console::setCursorPosition({messageEnd, row});
  nuv::Console::output(textFormat, behind.c_str());
}

bool StepProgress::indicatorShows() const { return !drawn.empty() && drawn != blankTag(); }

std::wstring StepProgress::blankTag() { return std::wstring(tagWidth, L' '); }

void StepProgress::drawInTagCells(const std::wstring& text) {
  // A row no longer on the screen, or one too narrow to reach the tag's first cell, is left
  // alone. On a row narrower than the tag's end the text wraps as the tag will.
  if (!nuv::Console::setCursorPosition({resultColumn, row}))
    return;
  nuv::Console::output(textFormat, text.c_str());
  nuv::ConsoleScreenBufferInfo state{};
  drawn = text;
  // A console that wraps at once has moved the cursor to the start of the next row, and at
  // the bottom of its buffer moved every row up: the message's row is the one above.
  if (nuv::Console::getScreenBufferInfo(state) && state.cursorPosition.y != row)
    row = state.cursorPosition.y - 1;
  nuv::Console::setCursorPosition({messageEnd, row});
}

} // namespace nuv_host
