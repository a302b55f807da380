/*
 * Turns a level chosen at run time into the matching nuv::Log call, with one constant format
 * shared by all four.
 */
#include "EventLog.h"

#include "nuv/Log.h"

namespace nuv_host {

namespace {
constexpr wchar_t textFormat[] = L"%s";
}

void logMessage(Level level, const wchar_t* text) {
  // Without a default case, a value outside the enumerators logs nothing.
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

} // namespace nuv_host
