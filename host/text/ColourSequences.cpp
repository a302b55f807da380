/*
 * Compacts the text in place: removeColourSequences walks it once, asks colourSequenceAt at each
 * position for a length to skip, and moves the other characters down over the gap.
 */
#include "ColourSequences.h"

namespace nuv_host {

namespace {

constexpr wchar_t escape = 0x1B;

bool isParameter(wchar_t c) { return (c >= L'0' && c <= L'9') || c == L';' || c == L':'; }

/// The length of the colour sequence at `at`, or 0 when none starts there.
std::size_t colourSequenceAt(const std::wstring& text, std::size_t at) {
  if (text[at] != escape || at + 1 >= text.size() || text[at + 1] != L'[')
    return 0;
  std::size_t end = at + 2;
  while (end < text.size() && isParameter(text[end]))
    ++end;
  // ESC "[31m" gives 5; ESC "[2J", or a run the text's end cuts off, gives 0 and stays.
  return end < text.size() && text[end] == L'm' ? end + 1 - at : 0;
}

} // namespace

void removeColourSequences(std::wstring& text) {
  std::size_t kept = text.find(escape);
  if (kept == std::wstring::npos)
    return;
  for (std::size_t at = kept; at < text.size();) {
    if (const std::size_t length = colourSequenceAt(text, at)) {
      at += length;
    } else {
      text[kept++] = text[at++];
    }
  }
  text.resize(kept);
}

} // namespace nuv_host
