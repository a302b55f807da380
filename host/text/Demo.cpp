/*
 * Builds the fixed list of events on the first call and returns that same list each time.
 */
#include "Demo.h"

namespace nuv_host {

const std::vector<Event>& demoEvents() {
  // Static, so that the reference returned stays valid after the call.
  static const std::vector<Event> events{
      MessageEvent{Level::Info, L"A short message has its tag beside it"},
      ResultEvent{true},
      MessageEvent{Level::Debug, L"Debug messages are grey"},
      MessageEvent{Level::Warning, L"Warnings are yellow"},
      MessageEvent{Level::Error, L"Errors are bright red, as is a failed result"},
      ResultEvent{false},
      MessageEvent{Level::Info, L"A message longer than forty-eight columns has its tag on the next row"},
      ResultEvent{true},
  };
  return events;
}

} // namespace nuv_host
