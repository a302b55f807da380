// Windows: realloc copies a block it cannot grow where it stands, and for a while holds both
// copies. A text that may grow long moves once into an address range set aside for all it
// may become; memory in the range is committed as the text grows, and nothing moves again.
#include "WideText.h"

#include <cstdlib>
#include <cstring>
#include <windows.h>

namespace nuv_host {

namespace {

constexpr std::size_t pageSize = 4096;

std::size_t bytesFor(std::size_t room) { return (room + 1) * sizeof(wchar_t); }

std::size_t wholePages(std::size_t bytes) { return (bytes + pageSize - 1) / pageSize * pageSize; }

} // namespace

bool WideText::resizeBlock(std::size_t newRoom) {
  if (setAside == 0) {
    void* block = std::realloc(units, bytesFor(newRoom));
    if (block == nullptr)
      return false;
    units = static_cast<wchar_t*>(block);
    room = newRoom;
    return true;
  }
  if (newRoom > setAside) {
    // Past what was set aside: an ordinary block again, copied this once.
    void* block = std::malloc(bytesFor(newRoom));
    if (block == nullptr)
      return false;
    std::memcpy(block, units, bytesFor(length));
    VirtualFree(units, 0, MEM_RELEASE);
    units = static_cast<wchar_t*>(block);
    room = newRoom;
    setAside = 0;
    return true;
  }
  const std::size_t committed = wholePages(bytesFor(room));
  const std::size_t needed = wholePages(bytesFor(newRoom));
  char* const start = reinterpret_cast<char*>(units);
  if (needed > committed && VirtualAlloc(start + committed, needed - committed, MEM_COMMIT, PAGE_READWRITE) == nullptr)
    return false;
  if (needed < committed)
    VirtualFree(start + needed, committed - needed, MEM_DECOMMIT);
  room = newRoom;
  return true;
}

void WideText::freeBlock() {
  if (setAside > 0)
    VirtualFree(units, 0, MEM_RELEASE);
  else
    std::free(units);
}

void WideText::setAsideRoom(std::size_t wanted) {
  if (setAside > 0 || wanted <= room)
    return;
  const std::size_t roomKept = wholePages(bytesFor(room)) / sizeof(wchar_t) - 1;
  void* range = VirtualAlloc(nullptr, wholePages(bytesFor(wanted)), MEM_RESERVE, PAGE_NOACCESS);
  if (range == nullptr)
    return;
  if (VirtualAlloc(range, wholePages(bytesFor(room)), MEM_COMMIT, PAGE_READWRITE) == nullptr) {
    VirtualFree(range, 0, MEM_RELEASE);
    return;
  }
  if (units != nullptr)
    std::memcpy(range, units, bytesFor(length));
  std::free(units);
  units = static_cast<wchar_t*>(range);
  room = roomKept;
  setAside = wanted;
}

} // namespace nuv_host
