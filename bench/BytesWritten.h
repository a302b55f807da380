#ifndef NUV_BENCH_BYTESWRITTEN_H
#define NUV_BENCH_BYTESWRITTEN_H

#include <fstream>
#include <string>

/// Bytes this process has written with write(2) and its kin so far, as Linux counts them.
inline unsigned long long bytesWrittenSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  unsigned long long value = 0;
  while (io >> key >> value) {
    if (key == "wchar:")
      return value;
  }
  return 0;
}

#endif
