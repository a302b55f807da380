#ifndef NUV_PLATFORM_WINDOWSCOMMANDLINE_H
#define NUV_PLATFORM_WINDOWSCOMMANDLINE_H

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace nuv::platform {

/// The command line (UTF-8) that the Microsoft C runtime splits back into exactly these
/// arguments, the program first. An argument stands as it is when it is not empty and holds
/// no space, tab, newline or double quote; any other is put in double quotes, a quote inside
/// it escaped with a backslash and the backslashes before a quote, or before the closing
/// quote, doubled. A program's name never holds a quote, so it reads back the same under
/// the simpler rule the runtime applies to the first argument.
std::string windowsCommandLine(const std::vector<std::string>& arguments);

/// The most characters (UTF-16 code units) cmd takes in the command it runs; Wine's cmd takes
/// one more.
inline constexpr std::size_t longestCmdCommand = 8191;

/// Why cmd cannot be given a batch file's command as it is.
struct CmdRefusal {
  std::string reason; ///< One line, naming the argument and what in it cmd would act on.
};

/// The command line (UTF-8) on which cmd, at the full path `cmd`, runs the batch file at the
/// full path `command[0]` with the rest of `command` as its arguments, or why it cannot:
///
///     "CMD" /d /v:off /s /c ""BATCH" ARG..."
///
/// /d keeps cmd from running the AutoRun commands of the registry first, /v:off keeps "!"
/// as it is whatever the registry asks, and /s makes cmd drop just the first and the last
/// quote after /c. In what is left, inside double quotes, cmd acts on nothing but "%" (it
/// expands variables even there), a double quote (it ends the quotes, and nothing escapes
/// it) and a line break (it ends the command); a command holding one of those is refused, as
/// is one longer than longestCmdCommand, which cmd would not run yet exit with 0.
/// Every other argument reaches the batch file as given: as it is in %1… when it holds only
/// letters, digits and characters that cmd neither acts on nor splits arguments at, else in
/// double quotes, which %~1… drop. The batch file's path is always quoted.
std::variant<std::string, CmdRefusal> cmdCommandLine(const std::string& cmd, const std::vector<std::string>& command);

} // namespace nuv::platform

#endif
