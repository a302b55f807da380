#ifndef NUV_HOST_WINDOWSCOMMANDLINE_H
#define NUV_HOST_WINDOWSCOMMANDLINE_H

#include <string>
#include <vector>

namespace nuv_host {

/// The command line (UTF-8) that the Microsoft C runtime splits back into exactly these
/// arguments, the program first. An argument stands as it is when it is not empty and holds
/// no space, tab, newline or double quote; any other is put in double quotes, a quote inside
/// it escaped with a backslash and the backslashes before a quote, or before the closing
/// quote, doubled. A program's name never holds a quote, so it reads back the same under
/// the simpler rule the runtime applies to the first argument.
std::string windowsCommandLine(const std::vector<std::string>& arguments);

} // namespace nuv_host

#endif
