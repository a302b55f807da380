#include "HostOutput.h"

#include "EscapedText.h"
#include "EventLog.h"
#include "HostPlatform.h"

#include "nuv/Console.h"
#include "nuv/Log.h"
#include "nuv/ConsoleScreenBufferInfo.h"

namespace nuv_host {

namespace {
constexpr wchar_t rowBreak[] = L"\n";
}

bool HostOutput::log(const Event& event) {
  if (const auto* message = std::get_if<MessageEvent>(&event))
    return logMessage(message->level, message->text.c_str());
  if (outputFailure)
    return false;
  nuv::Log::result(std::get<ResultEvent>(event).success);
  logged = true;
  return outputWorks();
}

bool HostOutput::logMessage(Level level, const wchar_t* text) {
  if (outputFailure)
    return false;
  showWaitingReports();
  nuv_host::logMessage(level, text);
  logged = true;
  return outputWorks();
}

void HostOutput::report(const std::string& message) {
  const std::string line = "nuv_host: " + escapedText(message, KeptText::Utf8);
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
  outputReaderGone = isGoneReader(error);
  for (const std::string& line : waiting)
    write(line + "\n");
  waiting.clear();
  // As every tool writing to a pipe whose reader has gone: nothing to say.
  if (!outputReaderGone)
    report("standard output: " + systemErrorText(error));
}

void HostOutput::write(const std::string& text) {
  if (writeText(StandardStream::Error, text) != 0)
    reportFailure = true;
}

} // namespace nuv_host
