/*
 * Applies changes to a copy of an environment, each one first removing every entry of its name.
 */
#include "Environment.h"

#include <algorithm>

namespace testing_support {

std::vector<std::string> changedEnvironment(std::vector<std::string> environment,
                                            const std::vector<std::string>& changes) {
  // The search starts at index 1, so "=C:=C:\" gives the name "=C:" and not an empty one.
  const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=', 1)); };
  for (const std::string& change : changes) {
    const std::string name = nameOf(change);
    environment.erase(std::remove_if(environment.begin(), environment.end(),
                                     [&](const std::string& entry) { return nameOf(entry) == name; }),
                      environment.end());
    // A bare name is as long as its change and adds nothing; "NAME=" is longer and sets an empty
    // value.
    if (name.size() < change.size())
      environment.push_back(change);
  }
  return environment;
}

} // namespace testing_support
