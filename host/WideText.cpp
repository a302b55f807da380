#include "WideText.h"

#include <algorithm>
#include <cstdlib>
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
      room(std::exchange(other.room, 0)) {}

WideText& WideText::operator=(WideText other) noexcept {
  std::swap(units, other.units);
  std::swap(length, other.length);
  std::swap(room, other.room);
  return *this;
}

WideText::~WideText() { std::free(units); }

void WideText::grow() {
  // Half as much again: realloc moves large blocks without copying, so growing in smaller
  // steps costs little and leaves less room unused. When memory is short, as little as
  // will do.
  for (std::size_t step = std::max(room / 2, smallestRoom);; step = std::max<std::size_t>(step / 8, 1)) {
    const std::size_t wanted = step > largestRoom - room ? largestRoom : room + step;
    if (wanted > room && resizeBlock(wanted))
      return;
    if (step == 1)
      throw std::bad_alloc();
  }
}

bool WideText::resizeBlock(std::size_t newRoom) {
  void* block = std::realloc(units, (newRoom + 1) * sizeof(wchar_t));
  if (block == nullptr)
    return false;
  units = static_cast<wchar_t*>(block);
  room = newRoom;
  return true;
}

void WideText::shrinkToFit() {
  // Failing to shrink leaves the text as it is.
  if (room > length && length > 0)
    resizeBlock(length);
}

void WideText::release() { *this = WideText(); }

} // namespace nuv_host
