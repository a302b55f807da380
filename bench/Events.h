#ifndef NUV_BENCH_EVENTS_H
#define NUV_BENCH_EVENTS_H

#include <string>
#include <vector>

/// One log event: a message at a level, as "%s" and a text or as a format and a number, or a
/// result. The narrow forms are what a logger of narrow text is handed for the same event.
struct Event {
  enum class Kind { error, warning, info, debug, resultOk, resultFail };

  Kind kind;
  const wchar_t* format = L"%s";
  const std::wstring* text = nullptr; ///< For "%s".
  unsigned long number = 0;           ///< For any other format.
  std::string narrowFormat;           ///< In the {} style, "{}" for "%s".
  std::string narrowText;

  /// Logs it through the framework's log.
  void log() const;
};

/// What one iteration of a benchmark logs.
struct Case {
  std::string name;
  std::vector<Event> events;
};

#endif
