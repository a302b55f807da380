/*
 * Gives an empty std::function; calling it would throw std::bad_function_call.
 */
#include "OutputCodePage.h"

namespace nuv::platform {

std::function<std::wstring(std::string_view bytes)> outputCodePageDecoder() { return {}; }

} // namespace nuv::platform
