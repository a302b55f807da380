#ifndef NUV_TESTS_TESTPATHS_H
#define NUV_TESTS_TESTPATHS_H

#include "ProgramLocation.h"

#include <string>

namespace testing_support {

/// The shipped file of a target built for the same configuration: it lies in the "bin"
/// folder beside the tests' folders.
inline std::string shippedFile(const std::string& fileName) { return nuv::platform::executableDirectory() + "../bin/" + fileName; }

/// The file name of the console log module of this configuration.
inline std::string pluginFileName() { return NUV_CONSOLELOG_FILE; }

} // namespace testing_support

#endif
