#ifndef NUV_BENCH_THREADROUNDS_H
#define NUV_BENCH_THREADROUNDS_H

#include <chrono>
#include <functional>
#include <ostream>
#include <vector>

/// What one round of logging from many threads at once showed, against one thread alone.
/// A wait is how long one log call took to return, measured on one of the threads.
struct ThreadRound {
  double aloneMedian = 0;          ///< Nanoseconds, one thread logging alone.
  double aloneEventsPerSecond = 0; ///< That thread's events per second.
  double median = 0;               ///< Nanoseconds, one thread of many, and its percentiles:
  double p99 = 0;
  double p999 = 0;
  double longest = 0;
  double eventsPerSecond = 0;      ///< All the threads' events together.
  std::vector<double> shares;      ///< Each thread's events over a fair share: 1 is fair.
};

/// Logs the `index`-th event of a cycle.
using LogEvent = std::function<void(unsigned long index)>;

/// Rounds of `threads` threads logging without pause for `length`, each beside a run of one
/// thread alone for as long, in alternating order, so that the machine's drift favours
/// neither; each round is printed as it ends.
std::vector<ThreadRound> measureThreadRounds(int rounds, int threads, std::chrono::milliseconds length,
                                             const LogEvent& logEvent, std::ostream& report);

/// The rounds' figures: medians over the rounds, with their lowest and highest.
void reportThreadRounds(const std::vector<ThreadRound>& rounds, int threads, std::ostream& report);

#endif
