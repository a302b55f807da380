#include "OutputSpool.h"

namespace nuv_host {

void OutputSpool::appendAllFrom(nuv::platform::NativeHandle pipe) {
  char chunk[65536];
  std::size_t count = 0;
  while (nuv::platform::readSome(pipe, chunk, sizeof chunk, count) == 0 && count > 0)
    append(chunk, count);
}

} // namespace nuv_host
