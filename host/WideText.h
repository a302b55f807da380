#ifndef NUV_HOST_WIDETEXT_H
#define NUV_HOST_WIDETEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace nuv_host {

/// Wide text of any length, always NUL-terminated, that grows without ever holding a second
/// copy of itself where the platform allows, so that a long message read a piece at a time
/// costs little more than its own size. On Linux realloc moves a large block's pages to its
/// new place rather than copying them; on Windows, whose realloc copies, a text that may
/// grow long sets an address range aside and takes memory in it as it grows
/// (WideTextBlock.Unix.cpp, WideTextBlock.Windows.cpp).
class WideText {
public:
  WideText() = default;
  WideText(std::wstring_view text);
  WideText(const wchar_t* text) : WideText(std::wstring_view(text)) {}
  WideText(const std::wstring& text) : WideText(std::wstring_view(text)) {}
  WideText(const WideText& other) : WideText(other.view()) {}
  WideText(WideText&& other) noexcept;
  WideText& operator=(WideText other) noexcept;
  ~WideText();

  /// Appends one unit; throws std::bad_alloc, leaving the text as it was, when the text
  /// cannot grow.
  void push_back(wchar_t unit) {
    if (length == room)
      grow();
    units[length++] = unit;
    units[length] = L'\0';
  }
  void pop_back() { units[--length] = L'\0'; }
  /// Says that the text may grow to this many units, so that, where growing would copy it,
  /// room for them is set aside now; memory is taken only as the text grows. Nothing changes
  /// where the platform has no need, or no room to set aside.
  void setAsideRoom(std::size_t units);
  /// Hands back the room the text does not use.
  void shrinkToFit();
  /// Empties the text and hands back all of its room.
  void release();

  const wchar_t* c_str() const { return units != nullptr ? units : L""; }
  std::wstring_view view() const { return {c_str(), length}; }
  std::size_t size() const { return length; }
  bool empty() const { return length == 0; }
  wchar_t back() const { return units[length - 1]; }
  wchar_t& operator[](std::size_t at) { return units[at]; }
  const wchar_t* begin() const { return c_str(); }
  const wchar_t* end() const { return c_str() + length; }

private:
  /// Makes room for at least one more unit and the NUL behind it.
  void grow();
  /// The platform's part: the block holding the units, resized keeping what it holds, or
  /// false, leaving the text as it was, when memory runs out; freed; set aside.
  bool resizeBlock(std::size_t newRoom);
  void freeBlock();

  wchar_t* units = nullptr;
  std::size_t length = 0;
  std::size_t room = 0;        ///< Units the block holds besides the terminating NUL.
  std::size_t setAside = 0;    ///< Units the range set aside can hold (Windows), or 0.
};

} // namespace nuv_host

#endif
