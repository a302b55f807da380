#ifndef NUV_HOST_DEMO_H
#define NUV_HOST_DEMO_H

#include "Event.h"

#include <vector>

namespace nuv_host {

/// The sequence --demo plays: a message of every level, a result beside a short message, a
/// result after a message longer than 48 columns (its tag goes to the next row), and one
/// failure. The texts are ASCII and say what they show.
const std::vector<Event>& demoEvents();

} // namespace nuv_host

#endif
