#ifndef NUV_HOST_LINEREADER_H
#define NUV_HOST_LINEREADER_H

#include <cstdio>
#include <string>

namespace nuv_host {

/// Reads a byte stream line by line, each line as long as it is. Lines end at "\n", which
/// is dropped; every other byte ("\r" and NUL too) is kept. A last line without "\n" still
/// counts, an empty input has no lines.
class LineReader {
public:
  /// Reads from `input`, which the reader does not close.
  explicit LineReader(std::FILE* input) : input(input) {}

  /// Reads the next line into `line`; false at the end of the input or on a read error.
  bool next(std::string& line);
  /// The errno of the read that failed, or 0 when the input simply ended.
  int readError() const { return error; }

private:
  std::FILE* input;
  int error = 0;
};

} // namespace nuv_host

#endif
