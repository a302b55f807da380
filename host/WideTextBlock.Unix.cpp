// Linux: realloc moves a large block by remapping its pages, never copying them, so a text
// can grow from any size without a second copy of itself.
#include "WideText.h"

#include <cstdlib>

namespace nuv_host {

bool WideText::resizeBlock(std::size_t newRoom) {
  void* block = std::realloc(units, (newRoom + 1) * sizeof(wchar_t));
  if (block == nullptr)
    return false;
  units = static_cast<wchar_t*>(block);
  room = newRoom;
  return true;
}

void WideText::freeBlock() { std::free(units); }

void WideText::setAsideRoom(std::size_t) {}

} // namespace nuv_host
