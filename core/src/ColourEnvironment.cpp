/*
 * Reduces three environment variables to one colour request, reading them anew at each call; an
 * empty value counts as unset.
 */
#include "ColourEnvironment.h"

#include <cstdlib>
#include <cstring>

namespace nuv::detail {

namespace {

bool setAndNotEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Only the exact text "0" declines; "false" still forces colour.
bool forcesColour(const char* name) {
  return setAndNotEmpty(name) && std::strcmp(std::getenv(name), "0") != 0;
}

} // namespace

ColourRequest colourRequest() {
  if (setAndNotEmpty("NO_COLOR"))
    return ColourRequest::Nowhere;
  if (forcesColour("FORCE_COLOR") || forcesColour("CLICOLOR_FORCE"))
    return ColourRequest::Everywhere;
  return ColourRequest::OnTerminals;
}

} // namespace nuv::detail
