#ifndef NUV_HOST_EVENTLOG_H
#define NUV_HOST_EVENTLOG_H

#include "Event.h"

namespace nuv_host {

/// Gives the message to the framework's log at its level, the text as the argument of "%s",
/// never as the format, so that "%" in it is shown as it is.
void logMessage(Level level, const wchar_t* text);

} // namespace nuv_host

#endif
