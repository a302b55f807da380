// Stands in for the Linux Beep library: records the call and returns at once.
#include "Beep.h"
#include "FakeCore.h"

extern "C" int Beep(unsigned long frequency, unsigned long duration) {
  fake::recordBeep(frequency, duration);
  return 1;
}
