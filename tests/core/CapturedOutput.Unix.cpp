#include "CapturedOutput.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

CapturedOutput::CapturedOutput() {
  char name[] = "/tmp/nuv-output-XXXXXX";
  const int descriptor = mkstemp(name);
  path = name;
  handle = reinterpret_cast<void*>(static_cast<std::intptr_t>(descriptor));
}

CapturedOutput::~CapturedOutput() {
  close(static_cast<int>(reinterpret_cast<std::intptr_t>(handle)));
  unlink(path.c_str());
}

nuv::detail::OutputFile CapturedOutput::file() const {
  return nuv::detail::OutputFile(static_cast<int>(reinterpret_cast<std::intptr_t>(handle)));
}

std::string CapturedOutput::bytes() const {
  std::string contents;
  const int descriptor = open(path.c_str(), O_RDONLY);
  char chunk[65536];
  for (ssize_t n; (n = read(descriptor, chunk, sizeof chunk)) > 0;)
    contents.append(chunk, static_cast<std::size_t>(n));
  close(descriptor);
  return contents;
}
