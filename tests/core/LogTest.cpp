/*
 * Tests how the log hands events to its listeners: order, formatting, changes to the listener list
 * during a dispatch, and calls from several threads. Most tests register recording listeners that
 * append to one shared journal, then compare the journal with the expected sequence. A listener's
 * hook lets a test log, add or remove from inside an operation. The thread tests use real threads
 * and check that deliveries do not overlap and that removal waits for a running one.
 */
#include "nuv/Log.h"
#include "nuv/LogListener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using ::testing::ElementsAre;
using nuv::Log;

/// What every listener of a test was handed, in order, as "name level:text".
std::vector<std::wstring> journal;

class RecordingListener : public nuv::LogListener {
public:
  explicit RecordingListener(std::wstring listenerName) : name(std::move(listenerName)) {}

  void onError(const wchar_t* message) override { note(L"error", message); }
  void onWarning(const wchar_t* message) override { note(L"warning", message); }
  void onInfo(const wchar_t* message) override { note(L"info", message); }
  void onDebug(const wchar_t* message) override { note(L"debug", message); }
  void onResult(bool success) override { note(L"result", success ? L"ok" : L"fail"); }

  /// Runs inside each operation, after it was noted.
  std::function<void(const std::wstring& level)> during;

private:
  void note(const wchar_t* level, const wchar_t* text) {
    // The entry is made before the hook runs, so whatever the hook logs appears after it in the
    // journal.
    journal.push_back(name + L" " + level + L":" + text);
    if (during)
      during(level);
  }
  std::wstring name;
};

/// Adds listeners for one test and removes them at its end.
class LogTest : public ::testing::Test {
protected:
  // The journal is shared by the tests of this file, so entries left by an earlier one must go
  // first.
  void SetUp() override { journal.clear(); }
  // Removes all three whether or not the test added them, since they are destroyed with the
  // fixture.
  void TearDown() override {
    for (RecordingListener* listener : {&a, &b, &c})
      Log::removeListener(listener);
  }

  RecordingListener a{L"A"};
  RecordingListener b{L"B"};
  RecordingListener c{L"C"};
};

TEST_F(LogTest, CallsListenersInTheOrderTheyWereAddedAndEachOnce) {
  Log::addListener(&b);
  Log::addListener(&a);
  // The repeated add neither moves B nor makes it hear the event twice, and the null one is
  // ignored.
  Log::addListener(&b);
  Log::addListener(nullptr);

  Log::info(L"%s", L"hello");

  EXPECT_THAT(journal, ElementsAre(L"B info:hello", L"A info:hello"));
}

TEST_F(LogTest, EachOperationReachesItsListenerOperation) {
  Log::addListener(&a);

  Log::error(L"%s", L"e");
  Log::warning(L"%s", L"w");
  Log::info(L"%s", L"i");
  Log::debug(L"%s", L"d");
  Log::result(true);
  Log::result(false);

  EXPECT_THAT(journal, ElementsAre(L"A error:e", L"A warning:w", L"A info:i", L"A debug:d", L"A result:ok",
                                   L"A result:fail"));
}

TEST_F(LogTest, FormatsMessagesAsTheConsoleDoes) {
  Log::addListener(&a);

  Log::info(L"%s=%d", L"answer", 42);
  // Percent signs in an argument are plain text; only the format string is interpreted.
  Log::info(L"%s", L"100% %s %n");
  Log::info(L"%s", static_cast<const wchar_t*>(nullptr));

  EXPECT_THAT(journal, ElementsAre(L"A info:answer=42", L"A info:100% %s %n", L"A info:(null)"));
}

TEST_F(LogTest, RemovedListenerIsCalledNoMore) {
  Log::addListener(&a);
  Log::addListener(&b);
  Log::removeListener(&a);
  // Removing a listener that was never added, or null, leaves the others as they are.
  Log::removeListener(&c);
  Log::removeListener(nullptr);

  Log::result(true);

  EXPECT_THAT(journal, ElementsAre(L"B result:ok"));
}

// The nested event reaches both listeners before the outer one goes on to B, so B hears "inner"
// first.
TEST_F(LogTest, ListenerMayLogFromInsideItsOwnOperation) {
  a.during = [](const std::wstring& level) {
    // Without the level test, the debug event would log another one from inside itself without
    // end.
    if (level == L"info")
      Log::debug(L"%s", L"inner");
  };
  Log::addListener(&a);
  Log::addListener(&b);

  Log::info(L"%s", L"outer");

  EXPECT_THAT(journal, ElementsAre(L"A info:outer", L"A debug:inner", L"B debug:inner", L"B info:outer"));
}

// A removes B before B's turn and then itself, yet C still gets the first event: removal neither
// skips nor repeats those that remain.
TEST_F(LogTest, ListenerRemovedDuringADispatchIsNotCalledAgain) {
  a.during = [this](const std::wstring&) {
    Log::removeListener(&b);
    Log::removeListener(&a);
  };
  Log::addListener(&a);
  Log::addListener(&b);
  Log::addListener(&c);

  Log::info(L"%s", L"first");
  Log::info(L"%s", L"second");

  EXPECT_THAT(journal, ElementsAre(L"A info:first", L"C info:first", L"C info:second"));
}

// A adds B again on the second event, which changes nothing because B is already registered.
TEST_F(LogTest, ListenerAddedDuringADispatchHearsFromTheNextEventOn) {
  a.during = [this](const std::wstring&) { Log::addListener(&b); };
  Log::addListener(&a);

  Log::info(L"%s", L"first");
  Log::info(L"%s", L"second");

  EXPECT_THAT(journal, ElementsAre(L"A info:first", L"A info:second", L"B info:second"));
}

/// Counts the operations that ran while another was still running.
class OverlapListener : public nuv::LogListener {
public:
  void onError(const wchar_t* message) override { run(message); }
  void onWarning(const wchar_t* message) override { run(message); }
  void onInfo(const wchar_t* message) override { run(message); }
  void onDebug(const wchar_t* message) override { run(message); }
  void onResult(bool) override { run(L"result"); }

  std::atomic<int> overlaps{0};
  // Has no lock of its own and relies on the log delivering one event at a time.
  std::vector<std::wstring> received;

private:
  void run(const wchar_t* message) {
    // exchange returns the old value, so true means another operation had not finished yet. The
    // yield below gives other threads a chance to run into it.
    if (busy.exchange(true))
      ++overlaps;
    std::this_thread::yield();
    received.push_back(message);
    busy = false;
  }
  std::atomic<bool> busy{false};
};

TEST(LogThreads, EventsFromManyThreadsAreDeliveredOneAtATimeAndNoneIsLost) {
  constexpr int threads = 8;
  constexpr int eventsPerThread = 2000;
  OverlapListener listener;
  Log::addListener(&listener);

  std::vector<std::thread> loggers;
  for (int t = 0; t < threads; ++t) {
    loggers.emplace_back([t] {
      for (int i = 0; i < eventsPerThread; ++i)
        Log::info(L"%d %d", t, i);
    });
  }
  for (std::thread& logger : loggers)
    logger.join();
  Log::removeListener(&listener);

  EXPECT_EQ(listener.overlaps, 0);
  ASSERT_EQ(listener.received.size(), static_cast<std::size_t>(threads * eventsPerThread));
  std::vector<int> next(threads, 0);
  for (const std::wstring& message : listener.received) {
    // stoi stops at the space, so "3 17" gives thread 3; the substring " 17" then gives the event,
    // as leading blanks are skipped.
    const int thread = std::stoi(message);
    EXPECT_EQ(std::stoi(message.substr(message.find(L' '))), next[thread]++) << "thread " << thread;
  }
}

// The listener reports that it was entered and waits until the main thread is about to remove it.
// It then sets finished only after a pause, so a removal that returned early would find it still
// false.
TEST(LogThreads, RemovalWaitsForADispatchUnderWayOnAnotherThread) {
  std::mutex mutex;
  std::condition_variable changed;
  bool entered = false;
  bool removing = false;
  std::atomic<bool> finished{false};
  std::atomic<int> calls{0};
  RecordingListener listener{L"slow"};
  listener.during = [&](const std::wstring&) {
    ++calls;
    std::unique_lock<std::mutex> lock(mutex);
    entered = true;
    changed.notify_all();
    // Waiting releases the mutex, which lets the main thread take it and set removing.
    changed.wait(lock, [&] { return removing; });
    lock.unlock();
    // Give a removal that does not wait the time to return before this operation ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    finished = true;
  };
  journal.clear();
  Log::addListener(&listener);

  std::thread dispatcher([] { Log::warning(L"%s", L"slow"); });
  {
    // The block ends before removeListener is called: with the mutex still held, the listener
    // could not wake up and the removal would wait forever.
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return entered; });
    removing = true;
    changed.notify_all();
  }
  Log::removeListener(&listener);
  EXPECT_TRUE(finished) << "removeListener returned while the listener was still being called";
  dispatcher.join();

  // The count staying at 1 shows that the removed listener is not called for a later event.
  Log::warning(L"%s", L"after");
  EXPECT_EQ(calls, 1);
}

} // namespace
