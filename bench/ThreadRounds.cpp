/*
 * Measures how long log calls take when many threads log at once, against one thread alone. A
 * round makes two timed runs, one of each sort, and reduces their waits and event counts to a
 * ThreadRound, which is printed before the next round starts. The collected rounds then go to the
 * report, which prints the median and range of each figure. Within a run the threads share the
 * result and three atomics, and the result is read only after the joins.
 */
#include "ThreadRounds.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

/// What one run showed: the measured thread's waits, sorted, and each thread's events.
struct Run {
  std::vector<double> waits;
  std::vector<unsigned long> events;
  double seconds = 0;
};

/// `threads` threads log without pause for `length`, all starting together; the first times
/// each of its log calls.
Run run(int threads, std::chrono::milliseconds length, const LogEvent& logEvent) {
  Run result;
  // Sized before any thread starts: each thread then writes only its own element, so no lock is
  // needed.
  result.events.assign(static_cast<std::size_t>(threads), 0);
  // Room for more events than a thread logs in the time, so that no growth lands in a wait.
  result.waits.reserve(static_cast<std::size_t>(length.count()) * 20000);
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::atomic<bool> stop{false};
  std::vector<std::thread> loggers;
  for (int t = 0; t < threads; ++t) {
    // The index is copied because the loop goes on changing it; all else is captured by reference
    // and outlives the threads, which are joined below.
    loggers.emplace_back([&, t] {
      ++ready;
      // Spins rather than sleeps, so that no thread's start is delayed by a wake-up.
      while (!go.load(std::memory_order_acquire)) {
      }
      unsigned long count = 0;
      // Only the first thread reads the clock around its calls. In a run of one thread that is the
      // sole thread, so both runs time their waits the same way.
      if (t == 0) {
        for (; !stop.load(std::memory_order_relaxed); ++count) {
          const Clock::time_point before = Clock::now();
          logEvent(count);
          const std::chrono::duration<double, std::nano> wait = Clock::now() - before;
          // Once the reserved room is full, further waits are dropped while their events still
          // count, so the vector never reallocates during a run. A length of 500 ms reserves room
          // for at least 500 * 20000 = 10,000,000 waits.
          if (result.waits.size() < result.waits.capacity())
            result.waits.push_back(wait.count());
        }
      } else {
        for (; !stop.load(std::memory_order_relaxed); ++count)
          logEvent(count);
      }
      // Stored once at the end: counting in the shared vector would have the threads contend for
      // neighbouring elements and disturb what is measured.
      result.events[static_cast<std::size_t>(t)] = count;
    });
  }
  // Waits until every thread has reached its spin loop, which keeps thread creation out of the
  // measured time.
  while (ready.load() < threads)
    std::this_thread::yield();
  const Clock::time_point start = Clock::now();
  go.store(true, std::memory_order_release);
  std::this_thread::sleep_for(length);
  stop = true;
  for (std::thread& logger : loggers)
    logger.join();
  // Taken after the joins, because calls under way when the stop flag is set still finish and are
  // counted.
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::sort(result.waits.begin(), result.waits.end());
  return result;
}

// Expects ascending values and picks the nearest one without interpolating: for 101 values and
// 0.99, 0.99 * 100 + 0.5 = 99.5 is cut to index 99. No values give 0.
double percentile(const std::vector<double>& sorted, double fraction) {
  if (sorted.empty())
    return 0;
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(at, sorted.size() - 1)];
}

double total(const std::vector<unsigned long>& events) {
  double sum = 0;
  for (const unsigned long count : events)
    sum += static_cast<double>(count);
  return sum;
}

ThreadRound round(int threads, std::chrono::milliseconds length, const LogEvent& logEvent, bool aloneFirst) {
  Run alone;
  if (aloneFirst)
    alone = run(1, length, logEvent);
  const Run many = run(threads, length, logEvent);
  if (!aloneFirst)
    alone = run(1, length, logEvent);

  ThreadRound figures;
  figures.aloneMedian = percentile(alone.waits, 0.5);
  figures.aloneEventsPerSecond = total(alone.events) / alone.seconds;
  figures.median = percentile(many.waits, 0.5);
  figures.p99 = percentile(many.waits, 0.99);
  figures.p999 = percentile(many.waits, 0.999);
  figures.longest = many.waits.empty() ? 0 : many.waits.back();
  const double all = total(many.events);
  figures.eventsPerSecond = all / many.seconds;
  // A share is the thread's count over the average count: with 4 threads and 1000 events in all,
  // 300 events give 300 * 4 / 1000 = 1.2.
  for (const unsigned long count : many.events)
    figures.shares.push_back(all > 0 ? static_cast<double>(count) * threads / all : 0);
  return figures;
}

// Takes its values by copy, as it sorts them. An even number of values has the mean of the middle
// two as its median: 1, 2, 4, 10 give 3, printed with no decimals as "3 [1, 10]".
std::string spread(std::vector<double> values, int decimals) {
  if (values.empty())
    return "-";
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  const double median = values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
  char text[80];
  std::snprintf(text, sizeof text, "%.*f [%.*f, %.*f]", decimals, median, decimals, values.front(), decimals,
                values.back());
  return text;
}

template <typename Figure> std::vector<double> each(const std::vector<ThreadRound>& rounds, Figure&& figure) {
  std::vector<double> values;
  for (const ThreadRound& r : rounds)
    values.push_back(figure(r));
  return values;
}

void line(std::ostream& report, const char* name, const std::string& value) {
  char text[200];
  std::snprintf(text, sizeof text, "  %-44s %s\n", name, value.c_str());
  report << text;
}

} // namespace

std::vector<ThreadRound> measureThreadRounds(int rounds, int threads, std::chrono::milliseconds length,
                                             const LogEvent& logEvent, std::ostream& report) {
  std::vector<ThreadRound> measured;
  for (int r = 0; r < rounds; ++r) {
    // Rounds with an even index run the single thread first, the others run it last.
    measured.push_back(round(threads, length, logEvent, r % 2 == 0));
    const ThreadRound& last = measured.back();
    char text[200];
    std::snprintf(text, sizeof text,
                  "round %d: alone %.0f ns, %.0f/s; %d threads: wait %.0f / %.0f / %.0f / %.0f ns (median, p99, "
                  "p99.9, longest), %.0f/s; shares",
                  r + 1, last.aloneMedian, last.aloneEventsPerSecond, threads, last.median, last.p99, last.p999,
                  last.longest, last.eventsPerSecond);
    report << text;
    for (const double share : last.shares) {
      std::snprintf(text, sizeof text, " %.2f", share);
      report << text;
    }
    report << "\n";
    report << std::flush;
  }
  return measured;
}

void reportThreadRounds(const std::vector<ThreadRound>& rounds, int threads, std::ostream& report) {
  if (rounds.empty())
    return;
  report << "\nThe workload cycle from " << threads
         << " threads at once, against one thread alone: medians of the rounds [lowest, highest]\n";
  line(report, "one thread alone, wait per event (ns)", spread(each(rounds, [](auto& r) { return r.aloneMedian; }), 0));
  line(report, "one thread of many, median wait (ns)", spread(each(rounds, [](auto& r) { return r.median; }), 0));
  line(report, "99th percentile wait (ns)", spread(each(rounds, [](auto& r) { return r.p99; }), 0));
  line(report, "99.9th percentile wait (ns)", spread(each(rounds, [](auto& r) { return r.p999; }), 0));
  line(report, "longest wait (ns)", spread(each(rounds, [](auto& r) { return r.longest; }), 0));
  // The ratio is formed within each round before the median is taken, so that a round's waits are
  // compared with the single-thread run made next to them.
  line(report, "99th percentile / alone median",
       spread(each(rounds, [](auto& r) { return r.p99 / r.aloneMedian; }), 1));
  line(report, "99.9th percentile / alone median",
       spread(each(rounds, [](auto& r) { return r.p999 / r.aloneMedian; }), 1));
  // Needs rounds of at least one thread, since empty shares have no smallest element to read.
  line(report, "smallest share of a thread (1 = fair)",
       spread(each(rounds, [](auto& r) { return *std::min_element(r.shares.begin(), r.shares.end()); }), 2));
  line(report, "largest share of a thread (1 = fair)",
       spread(each(rounds, [](auto& r) { return *std::max_element(r.shares.begin(), r.shares.end()); }), 2));
  line(report, "events per second, all threads / one alone",
       spread(each(rounds, [](auto& r) { return r.eventsPerSecond / r.aloneEventsPerSecond; }), 2));
}
