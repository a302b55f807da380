// On a Linux virtual console the tone is the console's own speaker; on any other terminal
// it is the terminal's bell. Either way the caller is held for the whole duration, as the
// Windows kernel holds it.
#include "Beep.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

/// The rate of the PC speaker's timer; KIOCSOUND takes its divisor.
constexpr unsigned long speakerClockHz = 1193180;

timespec after(unsigned long milliseconds) {
  timespec end{};
  clock_gettime(CLOCK_MONOTONIC, &end);
  end.tv_sec += static_cast<time_t>(milliseconds / 1000);
  end.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
  if (end.tv_nsec >= 1000000000L) {
    end.tv_nsec -= 1000000000L;
    ++end.tv_sec;
  }
  return end;
}

void sleepUntil(const timespec& end) {
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &end, nullptr) == EINTR) {
  }
}

} // namespace

extern "C" int Beep(unsigned long frequency, unsigned long duration) {
  const timespec end = after(duration);
  const int terminal = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) {
    sleepUntil(end);
    return 0;
  }
  const bool speaker = frequency > 0 && frequency <= speakerClockHz &&
                       ioctl(terminal, KIOCSOUND, static_cast<int>(speakerClockHz / frequency)) == 0;
  const bool sounded = speaker || write(terminal, "\a", 1) == 1;
  sleepUntil(end);
  if (speaker)
    ioctl(terminal, KIOCSOUND, 0);
  close(terminal);
  return sounded ? 1 : 0;
}
