#ifndef NUV_CORE_WIDEBUFFER_H
#define NUV_CORE_WIDEBUFFER_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace nuv::detail {

/// A heap block for wide text, kept from one use to the next so that text longer than a
/// buffer's inline room costs an allocation only the first time. Its owner's lock guards it.
class SpareBlock {
public:
  /// Blocks up to this many characters are kept; larger ones go back to the system after use.
  static constexpr std::size_t keptCapacity = 4096 + 1;

  SpareBlock() = default;
  SpareBlock(const SpareBlock&) = delete;
  SpareBlock& operator=(const SpareBlock&) = delete;

private:
  template <std::size_t> friend class WideBuffer;
  wchar_t* block = nullptr;
  std::size_t capacity = 0;
};

/// Room for wide text: Inline characters in place, more on the heap as it grows. Nothing here
/// throws; when memory runs out, what fitted is kept and the call that wanted more says so.
template <std::size_t Inline> class WideBuffer {
public:
  /// Heap room comes from `spareBlock` when it has a block, and goes back to it afterwards.
  explicit WideBuffer(SpareBlock* spareBlock = nullptr) : spare(spareBlock) {}
  WideBuffer(const WideBuffer&) = delete;
  WideBuffer& operator=(const WideBuffer&) = delete;
  ~WideBuffer() { release(); }

  wchar_t* data() { return heap ? heap : inlineStorage; }
  std::size_t capacity() const { return heap ? heapCapacity : Inline; }
  /// The characters appended, or set with setSize.
  std::size_t size() const { return used; }
  void setSize(std::size_t size) { used = size; }
  /// Empty again, with no heap room of its own.
  void reset() {
    release();
    used = 0;
  }

  /// Makes room for at least `size` characters, keeping the contents; false when memory is
  /// exhausted, the buffer then as it was.
  bool reserve(std::size_t size) {
    if (size <= capacity())
      return true;
    if (spare && spare->block && spare->capacity >= size) {
      wchar_t* const taken = spare->block;
      const std::size_t takenCapacity = spare->capacity;
      spare->block = nullptr;
      spare->capacity = 0;
      return moveTo(taken, takenCapacity);
    }
    // Doubling keeps a text that grows piece by piece from being copied over and over; the
    // first block is large enough to be kept, so that its successors need none of their own.
    // Short of memory, just what was asked for is tried.
    const std::size_t wanted = std::max({size, 2 * capacity(), spare ? SpareBlock::keptCapacity : 0});
    return grow(wanted) || grow(size);
  }

  /// Appends the characters, keeping room for a NUL behind them; false when memory ran out,
  /// having appended as many as fitted.
  bool append(const wchar_t* text, std::size_t count) {
    if (used + count >= capacity())
      return appendGrowing(text, count);
    std::memcpy(data() + used, text, count * sizeof(wchar_t));
    used += count;
    return true;
  }
  bool append(wchar_t c) { return append(&c, 1); }

  /// Where `count` characters can be written behind the text, with room for a NUL behind
  /// them, for setSize to take in; null when the buffer would have to grow for them.
  wchar_t* roomFor(std::size_t count) { return used + count < capacity() ? data() + used : nullptr; }

  /// Ends the text with a NUL (there is always room for one) and returns it.
  const wchar_t* terminated() {
    data()[used] = L'\0';
    return data();
  }

private:
  /// append, the room grown first; out of line, so that the appends that fit stay small.
  [[gnu::noinline]] bool appendGrowing(const wchar_t* text, std::size_t count) {
    const bool fits = reserve(used + count + 1);
    if (!fits)
      count = capacity() - 1 - used;
    std::memcpy(data() + used, text, count * sizeof(wchar_t));
    used += count;
    return fits;
  }

  /// A block of `size` characters: the heap block grown in place where the system can, so
  /// that a long text is not held twice, or else a new one the contents move to.
  bool grow(std::size_t size) {
    if (size > SIZE_MAX / sizeof(wchar_t))
      return false;
    if (heap) {
      auto* const grown = static_cast<wchar_t*>(std::realloc(heap, size * sizeof(wchar_t)));
      if (grown == nullptr)
        return false;
      heap = grown;
      heapCapacity = size;
      return true;
    }
    auto* const block = static_cast<wchar_t*>(std::malloc(size * sizeof(wchar_t)));
    return block != nullptr && moveTo(block, size);
  }

  bool moveTo(wchar_t* block, std::size_t blockCapacity) {
    std::memcpy(block, data(), used * sizeof(wchar_t));
    release();
    heap = block;
    heapCapacity = blockCapacity;
    return true;
  }

  void release() {
    if (!heap)
      return;
    if (spare && !spare->block && heapCapacity <= SpareBlock::keptCapacity) {
      spare->block = heap;
      spare->capacity = heapCapacity;
    } else {
      std::free(heap);
    }
    heap = nullptr;
    heapCapacity = 0;
  }

  wchar_t inlineStorage[Inline];
  wchar_t* heap = nullptr;
  std::size_t heapCapacity = 0;
  std::size_t used = 0;
  SpareBlock* spare;
};

} // namespace nuv::detail

#endif
