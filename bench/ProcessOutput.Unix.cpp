#include "ProcessOutput.h"

#include <fstream>
#include <string>

unsigned long long bytesWrittenSoFar() {
  // Linux counts what write(2) and its kin have taken.
  std::ifstream io("/proc/self/io");
  std::string key;
  unsigned long long value = 0;
  while (io >> key >> value) {
    if (key == "wchar:")
      return value;
  }
  return 0;
}

void writeStandardOutputAsGiven() {}
