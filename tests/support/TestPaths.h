#ifndef NUV_TESTS_TESTPATHS_H
#define NUV_TESTS_TESTPATHS_H

#include <string>

namespace testing_support {

/// The folder of the running test program, with a trailing separator.
std::string executableDirectory();

/// The shipped file of a target built for the same configuration: it lies in the "bin"
/// folder beside the tests' folder.
inline std::string shippedFile(const std::string& fileName) {
  return executableDirectory() + "../bin/" + fileName;
}

} // namespace testing_support

#endif
