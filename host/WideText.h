#ifndef NUV_HOST_WIDETEXT_H
#define NUV_HOST_WIDETEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace nuv_host {

/// Wide text of any length, always NUL-terminated, that grows with realloc: the C library
/// hands a large block's pages on to its new place rather than copying them, so a long
/// message read a piece at a time never needs a second copy of itself while it grows.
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
  /// False, leaving the text as it was, when memory runs out.
  bool resizeBlock(std::size_t newRoom);

  wchar_t* units = nullptr;
  std::size_t length = 0;
  std::size_t room = 0; ///< Units the block holds besides the terminating NUL.
};

} // namespace nuv_host

#endif
