#include "nuv/LogListener.h"

namespace nuv {

LogListener::LogListener() {}

} // namespace nuv
