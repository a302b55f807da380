#include "LineReader.h"

#include <cerrno>

namespace nuv_host {

bool LineReader::next(std::string& line) {
  line.clear();
  errno = 0;
  int c = 0;
  while ((c = std::getc(input)) != EOF && c != '\n')
    line += static_cast<char>(c);
  if (c == EOF && std::ferror(input)) {
    // Some C libraries leave errno unset for a failed read; the error must still show.
    error = errno != 0 ? errno : EIO;
    return false;
  }
  return c == '\n' || !line.empty();
}

} // namespace nuv_host
