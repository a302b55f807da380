#ifndef NUV_TESTS_EVENTTEXT_H
#define NUV_TESTS_EVENTTEXT_H

#include "Event.h"

#include <sstream>
#include <string>

namespace event_text {

inline std::string levelName(nuv_host::Level level) {
  switch (level) {
  case nuv_host::Level::Error:
    return "error";
  case nuv_host::Level::Warning:
    return "warning";
  case nuv_host::Level::Info:
    return "info";
  case nuv_host::Level::Debug:
    return "debug";
  }
  return "?";
}

/// The event in words, `info "text"` or `result ok`, every wide character of a text that is
/// not printable ASCII as \u{...}, so that a mismatch shows what differs.
inline std::string describe(const nuv_host::Event& event) {
  if (const auto* outcome = std::get_if<nuv_host::ResultEvent>(&event))
    return outcome->success ? "result ok" : "result fail";
  const auto& logged = std::get<nuv_host::MessageEvent>(event);
  std::string text = levelName(logged.level) + " \"";
  for (const wchar_t c : logged.text) {
    const auto unit = static_cast<unsigned long>(c);
    if (unit >= 0x20 && unit < 0x7F) {
      text += static_cast<char>(c);
      continue;
    }
    std::ostringstream code;
    code << "\\u{" << std::hex << unit << "}";
    text += code.str();
  }
  return text + "\"";
}

} // namespace event_text

#endif
