#ifndef NUV_CORE_CONSOLEBACKEND_H
#define NUV_CORE_CONSOLEBACKEND_H

#include "nuv/ConsoleScreenBufferInfo.h"
#include "nuv/TPoint.h"

#include <memory>
#include <string_view>

namespace nuv::detail {

class ByteConsole;

/// One kind of standard output: a Windows console, a POSIX terminal, or a file or pipe.
/// Console serialises the calls; a backend is used by one thread at a time.
class ConsoleBackend {
public:
  virtual ~ConsoleBackend() = default;

  /// Writes the text at the cursor, control characters shown, never obeyed.
  virtual void write(std::wstring_view text) = 0;
  /// Writes the NUL-terminated text as write would; a backend may measure it as it goes.
  virtual void writeTerminated(const wchar_t* text) { write(text); }
  /// Writes "\n", as write would: the call made before every message.
  virtual void writeLineBreak() { write(L"\n"); }
  /// Writes the process's first row break, made before anything else was written: it ends the
  /// row that something else left open and adds no empty row where the row is ended already,
  /// as far as the backend can tell without reading the output's input; a "\n" where nothing
  /// is known.
  virtual void writeFirstRowBreak() = 0;
  /// Sets the attribute of the text written after it. An attribute that ends a coloured run
  /// (ConsoleAttribute.h) writes out what the backend holds, so that an event's coloured text
  /// reaches the output in one piece as soon as it is complete; false when that failed.
  virtual bool setTextAttribute(unsigned long attribute) = 0;
  virtual bool getScreenBufferInfo(ConsoleScreenBufferInfo& info) = 0;
  virtual bool setCursorPosition(const TPoint<long>& position) = 0;
  /// Writes out what the backend holds; false when some of it could not be written.
  virtual bool flush() = 0;
  /// The calls up to endEvent are one log event's, made on one thread: what the backend
  /// learns of the output meanwhile (a terminal's size) it may take as lasting until then.
  virtual void beginEvent() {}
  /// Ends the event and writes out what the backend holds.
  virtual void endEvent() { flush(); }
  /// The backend as one that writes bytes, whose calls Console makes directly; null for others.
  virtual ByteConsole* byteConsole() { return nullptr; }
};

/// The backend for the process's standard output, chosen by what it is; null when there is no
/// memory for it.
std::unique_ptr<ConsoleBackend> makeStandardOutputConsole();

} // namespace nuv::detail

#endif
