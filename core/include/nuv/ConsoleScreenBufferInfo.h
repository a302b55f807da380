#ifndef NUV_CONSOLESCREENBUFFERINFO_H
#define NUV_CONSOLESCREENBUFFERINFO_H

#include "nuv/TPoint.h"

namespace nuv {

/// The console's state, as Console::getScreenBufferInfo reads it.
struct ConsoleScreenBufferInfo {
  TPoint<long> size;           ///< Columns and rows of the screen buffer; 0 where unbounded.
  TPoint<long> cursorPosition; ///< The cursor's column and row.
  unsigned long attribute;     ///< The attribute text is written in.

  /// Default-constructs both points and assigns nothing.
  ConsoleScreenBufferInfo() {}
};

} // namespace nuv

#endif
