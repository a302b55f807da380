#ifndef NUV_HOST_COLOURSEQUENCES_H
#define NUV_HOST_COLOURSEQUENCES_H

#include <string>

namespace nuv_host {

/// Takes the colour sequences out of a command's text: each ESC "[" that a run of digits,
/// ";" and ":" and then "m" follow (SGR, which tools write under FORCE_COLOR). Every other
/// sequence and control character stays, for the console to show visibly.
void removeColourSequences(std::wstring& text);

} // namespace nuv_host

#endif
