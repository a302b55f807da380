#include "HostOutput.h"

#include "EscapedText.h"
#include "RowWait.h"
#include "SignalWatch.h"
#include "StandardStreams.h"
#include "SystemMessage.h"

#include "nuv/Console.h"
#include "nuv/Log.h"
#include "nuv/ConsoleScreenBufferInfo.h"

#include <optional>

namespace nuv_host {

using nuv::platform::StandardStream;

namespace {

constexpr wchar_t rowBreak[] = L"\n";
constexpr wchar_t textFormat[] = L"%s";

/// Gives the message to the framework's log at its level, the text as the argument of "%s",
/// never as the format, so that "%" in it is shown as it is.
void logAtLevel(Level level, const wchar_t* text) {
  switch (level) {
  case Level::Error:
    nuv::Log::error(textFormat, text);
    break;
  case Level::Warning:
    nuv::Log::warning(textFormat, text);
    break;
  case Level::Info:
    nuv::Log::info(textFormat, text);
    break;
  case Level::Debug:
    nuv::Log::debug(textFormat, text);
    break;
  }
}

/// The output's lock as the wait for the row drives it, the watch noting the signals meanwhile.
class WatchedRowLock final : public RowLock {
public:
  WatchedRowLock(nuv::platform::StandardOutputLock& outputLock, nuv::platform::SignalWatch& watch)
      : lock(outputLock), signals(watch) {}

  nuv::platform::LockWait waitToTake(milliseconds longest) override { return lock.waitToTake(longest, signals); }

private:
  nuv::platform::StandardOutputLock& lock;
  nuv::platform::SignalWatch& signals;
};

} // namespace

HostOutput::HostOutput() : reportsShareTheOutput(nuv::platform::errorsGoWhereOutputGoes()) {}

HostOutput::~HostOutput() {
  // The core would end it at exit, when another process may have the output already.
  if (logged)
    endLogRow();
}

bool HostOutput::takeRowIfFree() {
  if (row == Row::NotAsked && sharedRow.tryTake())
    row = Row::Held;
  return row == Row::Held;
}

int HostOutput::waitForRow(nuv::platform::SignalWatch& signals, milliseconds grace, bool signalledBefore) {
  if (row != Row::NotAsked)
    return 0;
  WatchedRowLock lock(sharedRow, signals);
  const RowWaitEnd end = nuv_host::waitForRow(lock, &WaitClock::now, grace, signalledBefore);
  row = end.taken ? Row::Held : Row::Missed;
  return end.signal;
}

bool HostOutput::holdRow() {
  if (row == Row::NotAsked && !takeRowIfFree()) {
    nuv::platform::SignalWatch signals;
    rowSignal = waitForRow(signals, milliseconds(0), false);
  }
  return rowSignal == 0;
}

bool HostOutput::log(const Event& event) {
  if (const auto* message = std::get_if<MessageEvent>(&event))
    return logMessage(message->level, message->text.c_str());
  if (outputFailure || !holdRow())
    return false;
  nuv::Log::result(std::get<ResultEvent>(event).success);
  logged = true;
  return outputWorks();
}

bool HostOutput::logMessage(Level level, const wchar_t* text) {
  if (outputFailure || !holdRow())
    return false;
  showWaitingReports();
  logAtLevel(level, text);
  logged = true;
  return outputWorks();
}

void HostOutput::report(const std::string& message) {
  const std::string line = "nuv_host: " + escapedText(message, KeptText::Utf8);
  if (reportsShareTheOutput)
    holdRow();
  const bool onTheLogsRows = reportsShareTheOutput && logged && !outputFailure;
  if (onTheLogsRows && !ended) {
    waiting.push_back(line);
    return;
  }
  if (onTheLogsRows)
    endLogRow();
  write(line + "\n");
}

void HostOutput::showWaitingReports() {
  // Each after a row break of the core's, written as the output takes one ("\r\n" on a
  // terminal), so that the core also knows the row it ends. No break after the last: the next
  // message's, or the end's, ends its row.
  for (const std::string& line : waiting) {
    nuv::Console::output(rowBreak);
    write(line);
  }
  waiting.clear();
}

void HostOutput::endLogRow() {
  nuv::ConsoleScreenBufferInfo state{};
  if (nuv::Console::getScreenBufferInfo(state) && state.cursorPosition.x > 0) {
    nuv::Console::output(rowBreak);
    outputWorks();
  }
}

void HostOutput::end() {
  if (ended)
    return;
  if (!outputFailure && !waiting.empty()) {
    showWaitingReports();
    nuv::Console::output(rowBreak);
    outputWorks();
  }
  ended = true;
}

bool HostOutput::outputWorks() {
  if (outputFailure)
    return false;
  const long error = nuv::Console::firstWriteError();
  if (error == 0)
    return true;
  outputRefused(error);
  return false;
}

void HostOutput::outputRefused(long error) {
  if (outputFailure)
    return;
  outputFailure = true;
  outputReaderGone = nuv::platform::isGoneReader(error);
  for (const std::string& line : waiting)
    write(line + "\n");
  waiting.clear();
  // As every tool writing to a pipe whose reader has gone: nothing to say.
  if (!outputReaderGone)
    report("standard output: " + nuv::platform::systemMessage(error));
}

void HostOutput::write(const std::string& text) {
  if (nuv::platform::writeText(StandardStream::Error, text) != 0)
    reportFailure = true;
}

bool HostOutput::standardOutputWorks(const char* when) {
  const std::optional<std::string> problem = nuv::platform::standardOutputProblem();
  if (problem)
    report(*problem + when);
  return !problem;
}

bool HostOutput::outputGone(bool hungUp) {
  readerHungUp = readerHungUp || hungUp;
  return readerHungUp || outputFailure || nuv::Console::firstWriteError() != 0;
}

long HostOutput::print(const std::string& text) {
  const long error = nuv::platform::writeText(StandardStream::Output, text);
  if (error != 0)
    outputRefused(error);
  return error;
}

} // namespace nuv_host
