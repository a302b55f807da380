#ifndef NUV_CORE_CONSOLEATTRIBUTE_H
#define NUV_CORE_CONSOLEATTRIBUTE_H

// Console attribute words (nuv/Console.h): the low byte holds the colours, foreground and
// background; the bits above it (a Windows console's grid lines and reversed colours) show
// no colour on a terminal.

namespace nuv::detail {

/// The console's default: grey on black, which a terminal shows in its own default colours.
inline constexpr unsigned long defaultAttribute = 7;

/// Whether text in the attribute shows in the default colours. A coloured run is text in an
/// attribute that does not; it ends when the attribute comes back to one that does.
inline bool showsDefaultColours(unsigned long attribute) { return (attribute & 0xFF) == defaultAttribute; }

/// Whether setting `next` after `last` ends a coloured run.
inline bool endsColouredRun(unsigned long last, unsigned long next) {
  return showsDefaultColours(next) && !showsDefaultColours(last);
}

} // namespace nuv::detail

#endif
