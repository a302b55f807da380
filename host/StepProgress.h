#ifndef NUV_HOST_STEPPROGRESS_H
#define NUV_HOST_STEPPROGRESS_H

#include <chrono>
#include <string>

namespace nuv_host {

/// What a step shows on its message's row, through the framework's console so that the core
/// always knows where its cursor is: while the command runs, a running indicator in the eight
/// cells the tag will take (columns 56 to 63); when it has ended, the time it took behind the
/// message.
///
/// The indicator is drawn only where cells can be written again, on a terminal that takes
/// cursor moves or a Windows console, and only where the tag will stand beside the message: a
/// row of 64 columns or more whose message ends at column 48 or before. It first shows after a
/// quarter of a second, so that a quick step writes what it always wrote.
class StepProgress {
public:
  /// Right behind the message: takes note of where its row ends.
  explicit StepProgress(bool showTime);

  /// The indicator may be drawn: it is worth waking for.
  bool drawsIndicator() const { return drawable; }
  /// Shows the time so far in the indicator, when that changes what it shows. False once a
  /// write to standard output has failed.
  bool show(std::chrono::milliseconds sofar);
  /// The step ended after `taken`: writes the time behind the message, a second or more, and
  /// clears the indicator where the tag will not take its cells.
  void finish(std::chrono::milliseconds taken);

private:
  /// Writes the text into the tag's cells and puts the cursor back behind the message.
  void drawInTagCells(const std::wstring& text);

  const bool timeShown;
  bool drawable = false;
  long messageEnd = 0;
  long row = 0;
  std::wstring drawn;
};

} // namespace nuv_host

#endif
