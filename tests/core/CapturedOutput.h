#ifndef NUV_TESTS_CAPTUREDOUTPUT_H
#define NUV_TESTS_CAPTUREDOUTPUT_H

#include "OutputFile.h"

#include <string>

/// A temporary file for a console backend to write to, and what it holds.
class CapturedOutput {
public:
  CapturedOutput();
  ~CapturedOutput();
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  nuv::detail::OutputFile file() const;
  std::string bytes() const;

private:
  std::string path;
  nuv::detail::NativeHandle handle;
};

#endif
