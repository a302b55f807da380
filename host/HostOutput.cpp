#include "HostOutput.h"

#include "EscapedText.h"
#include "HostPlatform.h"
#include "SystemMessage.h"

#include "nuv/Console.h"
#include "nuv/Log.h"
#include "nuv/ConsoleScreenBufferInfo.h"

namespace nuv_host {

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

} // namespace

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
  logAtLevel(level, text);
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
  report("standard output: " + nuv::platform::systemMessage(error));
  return false;
}

void HostOutput::write(const std::string& text) {
  if (writeText(StandardStream::Error, text) != 0)
    reportFailure = true;
}

} // namespace nuv_host
