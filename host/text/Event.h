#ifndef NUV_HOST_EVENT_H
#define NUV_HOST_EVENT_H

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace nuv_host {

/// The log's message levels, one operation of nuv::Log each.
enum class Level { Error, Warning, Info, Debug };

/// The level a message word names ("error", "warning", "info", "debug"), or nothing.
inline std::optional<Level> levelNamed(std::string_view word) {
  if (word == "error")
    return Level::Error;
  if (word == "warning")
    return Level::Warning;
  if (word == "info")
    return Level::Info;
  if (word == "debug")
    return Level::Debug;
  return std::nullopt;
}

/// A message for the log at one level.
struct MessageEvent {
  Level level;
  std::wstring text;
};

/// The outcome of the operation the messages before it told of.
struct ResultEvent {
  bool success;
};

/// One thing the host hands to the log.
using Event = std::variant<MessageEvent, ResultEvent>;

} // namespace nuv_host

#endif
