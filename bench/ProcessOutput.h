#ifndef NUV_BENCH_PROCESSOUTPUT_H
#define NUV_BENCH_PROCESSOUTPUT_H

// What the benchmarks ask of the system about this process's output; each platform's part in
// ProcessOutput.Unix.cpp and ProcessOutput.Windows.cpp.

/// Bytes this process has written so far, as the system counts them; 0 where it counts none.
unsigned long long bytesWrittenSoFar();

/// Makes the C runtime write standard output as it is given, line ends untranslated, as the
/// core writes it.
void writeStandardOutputAsGiven();

#endif
