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
  if (reportsShareTheTerminal && logged && !ended && !outputFailure)
    waiting.push_back(line);
  else
    write(line + "\n");
}

void HostOutput::showWaitingReports() {
  if (waiting.empty())
    return;
  nuv::Console::output(rowBreak);
  std::string rows;
  for (const std::string& line : waiting)
    rows += (rows.empty() ? "" : "\r\n") + line;
  waiting.clear();
  // No break after the last: the next message's, or the end's, ends its row.
  write(rows);
}

void HostOutput::end() {
  if (ended)
    return;
  if (!outputFailure) {
    nuv::ConsoleScreenBufferInfo state{};
    if (!waiting.empty()) {
      showWaitingReports();
      nuv::Console::output(rowBreak);
    } else if (logged && nuv::Console::getScreenBufferInfo(state) && state.cursorPosition.x > 0) {
      nuv::Console::output(rowBreak);
    }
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
  outputFailure = true;
  for (const std::string& line : waiting)
    write(line + "\n");
  waiting.clear();
  report("standard output: " + systemErrorText(error));
  return false;
}

void HostOutput::write(const std::string& text) {
  if (writeText(StandardStream::Error, text) != 0)
    reportFailure = true;
}

} // namespace nuv_host
