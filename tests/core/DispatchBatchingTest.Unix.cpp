// What the console writes out to the system, and when, while the log dispatches and outside
// it. The console writes to this process's standard output through the faked system calls.
#include "FakeSystemCalls.Unix.h"

#include "nuv/Console.h"
#include "nuv/Log.h"
#include "nuv/LogListener.h"

#include <functional>

namespace {

using nuv::Console;
using nuv::Log;

/// Runs the test's own console calls from inside one listener operation.
class ConsoleCallingListener : public nuv::LogListener {
public:
  explicit ConsoleCallingListener(std::function<void()> consoleCalls) : calls(std::move(consoleCalls)) {}
  void onError(const wchar_t*) override { calls(); }
  void onWarning(const wchar_t*) override { calls(); }
  void onInfo(const wchar_t*) override { calls(); }
  void onDebug(const wchar_t*) override { calls(); }
  void onResult(bool) override { calls(); }

private:
  std::function<void()> calls;
};

class DispatchBatching : public FakeSystemCalls {
protected:
  void SetUp() override {
    FakeSystemCalls::SetUp();
    // Counts each write and takes all of its bytes, so a test can tell one batched write from
    // several.
    answer = [this](const char* bytes, size_t size) {
      ++writes;
      return take(bytes, size);
    };
  }
  void TearDown() override {
    // The log holds a plain pointer, so the listener is removed before the fixture destroys it.
    // The pointer is null in a test that never called listen.
    Log::removeListener(listener.get());
    FakeSystemCalls::TearDown();
  }
  // Call it once per test: a second call would destroy the first listener while it is still
  // registered.
  void listen(std::function<void()> calls) {
    listener = std::make_unique<ConsoleCallingListener>(std::move(calls));
    Log::addListener(listener.get());
  }
  bool hasWritten(const std::string& text) const { return written.find(text) != std::string::npos; }

  int writes = 0;
  std::unique_ptr<ConsoleCallingListener> listener;
};

// The listener drops the logged text and makes its own calls, so "ignored" is not what gets
// written.
TEST_F(DispatchBatching, MessageRunIsOneWriteMadeBeforeTheLogCallReturns) {
  listen([] {
    Console::output(L"\n");
    Console::setTextAttribute(14);
    Console::output(L"%s", L"batched message");
    Console::setTextAttribute(7);
  });

  Log::warning(L"%s", L"ignored");

  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(hasWritten("batched message"));
}

TEST_F(DispatchBatching, RunWithoutColourIsWrittenOutWhenTheDispatchEnds) {
  // Starts at -1 so that the 0 expected below also proves the listener ran.
  int writesDuringTheRun = -1;
  listen([&] {
    Console::output(L"\n");
    Console::setTextAttribute(7);
    Console::output(L"%s", L"grey message");
    Console::setTextAttribute(7);
    writesDuringTheRun = writes;
  });

  Log::debug(L"%s", L"ignored");

  EXPECT_EQ(writesDuringTheRun, 0);
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(hasWritten("grey message"));
}

// The first write is made when the attribute goes from 12 back to 7, the second when the dispatch
// ends with "after" still held.
TEST_F(DispatchBatching, ColouredRunReachesTheSystemAsTheAttributeReturnsToTheDefault) {
  bool tagOutBeforeTheTone = false;
  listen([&] {
    Console::setTextAttribute(12);
    Console::output(L"%s", L"[ FAIL ]");
    Console::setTextAttribute(7);
    tagOutBeforeTheTone = hasWritten("[ FAIL ]");
    Console::output(L"%s", L"after");
  });

  Log::result(false);

  EXPECT_TRUE(tagOutBeforeTheTone);
  EXPECT_EQ(writes, 2);
  EXPECT_TRUE(hasWritten("after"));
}

TEST_F(DispatchBatching, OutsideADispatchEveryCallReachesTheSystemBeforeItReturns) {
  Console::output(L"%s", L"direct");
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(hasWritten("direct"));
}

// The listener is entered twice: the outer call writes "outer", then logs, and the nested call
// writes "inner". A single write shows that the end of the inner dispatch does not push the text
// out.
TEST_F(DispatchBatching, LoggingFromInsideAnOperationIsWrittenOutWhenTheOuterDispatchEnds) {
  bool nested = false;
  listen([&] {
    // The flag stops the recursion, as the nested call returns before it could log again.
    if (nested)
      return Console::output(L"%s", L"inner");
    nested = true;
    Console::output(L"%s", L"outer");
    Log::info(L"%s", L"again");
    nested = false;
  });

  Log::info(L"%s", L"first");

  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(hasWritten("outerinner"));
}

} // namespace
