/*
 * Copies the null-terminated environ array into strings the caller owns, keeping its order.
 */
#include "Environment.h"

extern char** environ;

namespace testing_support {

std::vector<std::string> ourEnvironment() {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry)
    entries.emplace_back(*entry);
  return entries;
}

} // namespace testing_support
