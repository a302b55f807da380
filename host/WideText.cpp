#include "WideText.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace nuv_host {

namespace {
constexpr std::size_t smallestRoom = 15;
constexpr std::size_t largestRoom = std::numeric_limits<std::size_t>::max() / sizeof(wchar_t) - 1;
} // namespace

WideText::WideText(std::wstring_view text) {
  if (text.empty())
    return;
  if (!resizeBlock(text.size()))
    throw std::bad_alloc();
  std::memcpy(units, text.data(), text.size() * sizeof(wchar_t));
  length = text.size();
  units[length] = L'\0';
}

WideText::WideText(WideText&& other) noexcept
    : units(std::exchange(other.units, nullptr)), length(std::exchange(other.length, 0)),
      room(std::exchange(other.room, 0)), setAside(std::exchange(other.setAside, 0)) {}

WideText& WideText::operator=(WideText other) noexcept {
  std::swap(units, other.units);
  std::swap(length, other.length);
  std::swap(room, other.room);
  std::swap(setAside, other.setAside);
  return *this;
}

WideText::~WideText() { freeBlock(); }

void WideText::grow() {
  // Half as much again: growth copies nothing, so growing in smaller steps costs little
  // and leaves less room unused. When memory is short, as little as will do.
  for (std::size_t step = std::max(room / 2, smallestRoom);; step = std::max<std::size_t>(step / 8, 1)) {
    const std::size_t wanted = step > largestRoom - room ? largestRoom : room + step;
    if (wanted > room && resizeBlock(wanted))
      return;
    if (step == 1)
      throw std::bad_alloc();
  }
}

void WideText::shrinkToFit() {
  // Failing to shrink leaves the text as it is.
  if (room > length && length > 0)
    resizeBlock(length);
}

void WideText::release() { *this = WideText(); }

} // namespace nuv_host
