#ifndef NUV_CORE_WIDEBUFFER_H
#define NUV_CORE_WIDEBUFFER_H

#include <cstddef>
#include <cwchar>
#include <memory>

namespace nuv::detail {

/// Room for wide text: Inline characters in place, more on the heap when asked for.
template <std::size_t Inline> class WideBuffer {
public:
  WideBuffer() = default;
  WideBuffer(const WideBuffer&) = delete;
  WideBuffer& operator=(const WideBuffer&) = delete;

  wchar_t* data() { return heap ? heap.get() : inlineStorage; }
  std::size_t capacity() const { return heap ? heapCapacity : Inline; }

  /// Makes room for at least `size` characters; the contents are not kept.
  void reserve(std::size_t size) {
    if (size <= capacity())
      return;
    heap = std::make_unique<wchar_t[]>(size);
    heapCapacity = size;
  }

private:
  wchar_t inlineStorage[Inline];
  std::unique_ptr<wchar_t[]> heap;
  std::size_t heapCapacity = 0;
};

} // namespace nuv::detail

#endif
