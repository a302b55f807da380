/*
 * Captures output in a temporary file that lives as long as the object.
 */
#include "CapturedOutput.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

CapturedOutput::CapturedOutput() {
  char name[] = "/tmp/nuv-output-XXXXXX";
  // mkstemp fills in the X's in place, so the path is copied only afterwards.
  handle = mkstemp(name);
  path = name;
}

CapturedOutput::~CapturedOutput() {
  close(handle);
  unlink(path.c_str());
}

nuv::detail::OutputFile CapturedOutput::file() const {
  return nuv::detail::OutputFile(handle);
}

std::string CapturedOutput::bytes() const {
  std::string contents;
  // A descriptor of its own reads from the start without moving the writer's offset.
  const int descriptor = open(path.c_str(), O_RDONLY);
  char chunk[65536];
  for (ssize_t n; (n = read(descriptor, chunk, sizeof chunk)) > 0;)
    contents.append(chunk, static_cast<std::size_t>(n));
  close(descriptor);
  return contents;
}
