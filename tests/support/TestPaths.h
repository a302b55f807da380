#ifndef NUV_TESTS_TESTPATHS_H
#define NUV_TESTS_TESTPATHS_H

#include "ProgramLocation.h"

#include <string>

namespace testing_support {

/// A shipped library or module of the same configuration: it lies in the library folder
/// ("lib" on Linux, "bin" on Windows) beside the tests' folders.
inline std::string shippedFile(const std::string& fileName) {
  return nuv::platform::executableDirectory() + NUV_LIBRARY_FOLDER + fileName;
}

/// A shipped program of the same configuration: it lies in the "bin" folder beside the
/// tests' folders.
inline std::string shippedProgram(const std::string& fileName) {
  return nuv::platform::executableDirectory() + "../bin/" + fileName;
}

/// The file name of the console log module of this configuration.
inline std::string pluginFileName() { return NUV_CONSOLELOG_FILE; }

} // namespace testing_support

#endif
