#ifndef NUV_HOST_ESCAPEDTEXT_H
#define NUV_HOST_ESCAPEDTEXT_H

#include <string>
#include <string_view>

namespace nuv_host {

/// What escapedText leaves as it stands.
enum class KeptText {
  /// Printable ASCII only: for words of the input grammar, which is ASCII, so that any other
  /// byte in one shows for what it is.
  PrintableAscii,
  /// Valid UTF-8 except control characters: for file names, arguments and the system's
  /// messages.
  Utf8,
};

/// The text with every byte that is not kept written as \xNN (lower-case hex), so that text
/// from outside can never drive the terminal it is shown on. Control characters (C0, DEL,
/// and C1 and the bidirectional controls as their UTF-8 bytes) and bytes that are not valid
/// UTF-8 are never kept.
std::string escapedText(std::string_view text, KeptText kept);

} // namespace nuv_host

#endif
