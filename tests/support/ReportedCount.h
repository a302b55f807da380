#ifndef NUV_TESTS_REPORTEDCOUNT_H
#define NUV_TESTS_REPORTEDCOUNT_H

#include <cstdlib>
#include <string>

namespace testing_support {

/// The count a child program reported in its output on a line of its own, "LABEL: N", the
/// last such line; ~0 when there is none.
inline unsigned long reportedCount(const std::string& output, const std::string& label) {
  const std::size_t at = output.rfind("\n" + label + ": ");
  return at == std::string::npos ? ~0UL : std::strtoul(output.c_str() + at + label.size() + 3, nullptr, 10);
}

} // namespace testing_support

#endif
