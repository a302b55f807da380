#ifndef NUV_LOGLISTENER_H
#define NUV_LOGLISTENER_H

#include "nuv/CoreApi.h"

namespace nuv {

/// What the log gives its messages and results to. Whoever adds a listener to the Log owns it.
class LogListener {
public:
  NUV_CORE_API LogListener();

  virtual void onError(const wchar_t* message) = 0;
  virtual void onWarning(const wchar_t* message) = 0;
  virtual void onInfo(const wchar_t* message) = 0;
  virtual void onDebug(const wchar_t* message) = 0;
  /// The outcome of an operation whose messages came before.
  virtual void onResult(bool success) = 0;
};

} // namespace nuv

#endif
