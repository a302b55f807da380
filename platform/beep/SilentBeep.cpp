// Stands in for the Linux Beep library where failures are measured or counted by the
// thousand: returns at once and sounds nothing.
#include "Beep.h"

extern "C" int Beep(unsigned long, unsigned long) { return 1; }
