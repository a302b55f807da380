/*
 * Writes to standard output in a loop, since write may take part of the text, until an error.
 */
#include "FakeCore.h"

#include <unistd.h>

namespace fake {

void writeToStandardOutput(const std::string& text) {
  for (std::size_t written = 0; written < text.size();) {
    const ssize_t n = write(STDOUT_FILENO, text.data() + written, text.size() - written);
    if (n <= 0)
      return;
    written += static_cast<std::size_t>(n);
  }
}

} // namespace fake
