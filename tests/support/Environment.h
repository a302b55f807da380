#ifndef NUV_TESTS_ENVIRONMENT_H
#define NUV_TESTS_ENVIRONMENT_H

#include <string>
#include <vector>

namespace testing_support {

/// This process's environment, as "NAME=value" entries in UTF-8.
std::vector<std::string> ourEnvironment();

/// The environment with the changes made in their order: "NAME=value" sets NAME, a bare
/// "NAME" removes it. (Windows keeps entries such as "=C:=C:\" whose name starts with "=".)
std::vector<std::string> changedEnvironment(std::vector<std::string> environment,
                                            const std::vector<std::string>& changes);

} // namespace testing_support

#endif
