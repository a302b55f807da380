#ifndef NUV_TESTS_COLOURHOST_H
#define NUV_TESTS_COLOURHOST_H

#include "ColourCases.h"
#include "TestPaths.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

/// The shipped host of this configuration.
inline std::string hostFile() { return testing_support::shippedFile(NUV_HOST_FILE); }

/// A file of this test's own in the tests' folder, removed at the end.
class ScratchFile {
public:
  explicit ScratchFile(const std::string& kind)
      : path(executableDirectory() + "ColourConventionTests-" + kind + "-" + std::to_string(std::random_device()())) {}
  ~ScratchFile() { std::remove(path.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  std::string contents() const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  const std::string path;
};

/// The cases' events, for the host to read.
class EventsFile : public ScratchFile {
public:
  EventsFile() : ScratchFile("events") { std::ofstream(path, std::ios::binary) << colour_cases::events; }
};

/// Where the host's standard output goes when it goes to a file.
class StandardOutputFile : public ScratchFile {
public:
  StandardOutputFile() : ScratchFile("output") {}
};

#endif
