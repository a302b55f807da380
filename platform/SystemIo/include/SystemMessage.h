#ifndef NUV_PLATFORM_SYSTEMMESSAGE_H
#define NUV_PLATFORM_SYSTEMMESSAGE_H

#include <string>

namespace nuv::platform {

/// The system's words for one of its error codes (errno on POSIX, GetLastError on Windows),
/// in one line of UTF-8 without a closing period; on Windows followed by " (error N)", as
/// its messages are looked up by number. A Windows message that names what it speaks of by
/// an insert ("%1 is not a valid Win32 application") has `subject` there, "it" without one.
std::string systemMessage(long code, const std::string& subject = "it");

} // namespace nuv::platform

#endif
