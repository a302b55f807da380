#ifndef NUV_HOST_EVENT_H
#define NUV_HOST_EVENT_H

#include "WideText.h"

#include <variant>

namespace nuv_host {

/// The log's message levels, one operation of nuv::Log each.
enum class Level { Error, Warning, Info, Debug };

/// A message for the log at one level.
struct MessageEvent {
  Level level;
  WideText text;
};

/// The outcome of the operation the messages before it told of.
struct ResultEvent {
  bool success;
};

/// One thing the host hands to the log.
using Event = std::variant<MessageEvent, ResultEvent>;

} // namespace nuv_host

#endif
