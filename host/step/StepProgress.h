#ifndef NUV_HOST_STEPPROGRESS_H
#define NUV_HOST_STEPPROGRESS_H

#include "StepClock.h"

#include <chrono>
#include <string>

namespace nuv_host {

/// What a step shows on its message's row, through the framework's console so that the core
/// always knows where its cursor is: while the command runs, a running indicator in the cells
/// the console log module's tag will take (ConsoleLog/TagLayout.h); when it has ended, the time
/// it took behind the message.
///
/// The indicator is drawn only for that module, where cells can be written again (a terminal
/// that takes cursor moves or a Windows console) and where the tag will stand beside the
/// message: a row wide enough for the tag, whose message ends where the tag stays on it. It
/// first shows after a quarter of a second, so that a quick step writes what it always wrote.
/// A terminal made narrower than the tag's end while the step runs has it cleared, and drawn
/// again once it is wide enough; the core follows the width, so its cells stay the tag's.
class StepProgress {
public:
  /// Right behind the message: takes note of where its row ends. `forTheModule`: the module
  /// loaded is the one whose tag the indicator stands in for.
  StepProgress(bool showTime, bool forTheModule);

  /// The indicator may be drawn: it is worth waking for.
  bool drawsIndicator() const { return drawable; }
  /// Shows the time so far in the indicator, when that changes what it shows.
  void show();
  /// The command has ended: the time it took so far is the step's, however long its row then
  /// takes to come (HostOutput.h).
  void commandEnded() { took = clock.elapsed(); }
  /// The step has ended: writes the time it took behind the message, a second or more, and
  /// clears the indicator where the tag will not take its cells.
  void finish();

private:
  /// What clears the indicator: spaces in every cell of the tag.
  static std::wstring blankTag();
  /// Some of the indicator stands in the tag's cells.
  bool indicatorShows() const;
  /// Writes the text into the tag's cells and puts the cursor back behind the message.
  void drawInTagCells(const std::wstring& text);

  const StepClock clock;
  const bool timeShown;
  bool drawable = false;
  long messageEnd = 0;
  long row = 0;
  std::wstring drawn;
  std::chrono::milliseconds took{0};
};

} // namespace nuv_host

#endif
