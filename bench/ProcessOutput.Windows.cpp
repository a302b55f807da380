/*
 * Reads the bytes written from the process's I/O counters, and switches stdout to binary mode on
 * request.
 */
#include "ProcessOutput.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

unsigned long long bytesWrittenSoFar() {
  IO_COUNTERS counters{};
  return GetProcessIoCounters(GetCurrentProcess(), &counters) ? counters.WriteTransferCount : 0;
}

void writeStandardOutputAsGiven() { _setmode(_fileno(stdout), _O_BINARY); }
