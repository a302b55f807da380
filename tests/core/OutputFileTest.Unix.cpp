/*
 * Drives OutputFile::writeAll through the ways a Unix write can go other than taking all the bytes
 * at once. The parameterised cases replay a script of answers through the fake system calls and
 * compare what was taken with a prefix of the message. The last two tests use real pipes instead:
 * one has lost its reader, the other is non-blocking and far smaller than the text sent through
 * it.
 */
#include "FakeSystemCalls.Unix.h"
#include "OutputFile.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <ostream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using nuv::detail::OutputFile;

const std::string message = "every byte of this text arrives, and in its order";

/// One answer of the system to a write: take up to `taken` bytes, or fail with `error`.
struct WriteStep {
  std::size_t taken;
  // A non-zero error wins: the taken count is then ignored.
  int error = 0;
};

WriteStep takeUpTo(std::size_t taken) { return {taken}; }
WriteStep failWith(int error) { return {0, error}; }

/// A script the system answers the message's writes with, over and over, and what it gives.
struct ScriptCase {
  const char* name;
  std::vector<WriteStep> steps;
  bool delivered;       ///< writeAll reports success.
  std::size_t arrived;  ///< The bytes of the message that arrive, in order.
  bool waits;           ///< The file is waited for (polled) on the way.
};

void PrintTo(const ScriptCase& c, std::ostream* out) { *out << c.name; }

class ScriptedWrites : public FakeSystemCalls, public ::testing::WithParamInterface<ScriptCase> {
protected:
  bool writeMessage() {
    // The descriptor only has to be valid; the bytes checked are those the fake collects in
    // `written`.
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const bool ok = OutputFile(nowhere).writeAll(message.data(), message.size());
    close(nowhere);
    return ok;
  }
};

TEST_P(ScriptedWrites, EveryByteArrivesInOrderUnlessTheFileRefusesThem) {
  const std::vector<WriteStep>& steps = GetParam().steps;
  std::size_t calls = 0;
  answer = [this, &steps, &calls](const char* bytes, size_t size) {
    // The script wraps round: with two steps, calls 0, 2 and 4 get the first and calls 1, 3 and 5
    // the second.
    const WriteStep step = steps[calls++ % steps.size()];
    return step.error != 0 ? refuse(step.error) : take(bytes, std::min(size, step.taken));
  };

  EXPECT_EQ(writeMessage(), GetParam().delivered);
  // Comparing with a prefix catches a lost, repeated or reordered byte alike.
  EXPECT_EQ(written, message.substr(0, GetParam().arrived));
  EXPECT_EQ(polls > 0, GetParam().waits);
}

// The message has 49 bytes, so steps of 3 need 17 writes, the last taking one byte. In the error
// case "ever" arrives before EIO ends the write.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedWrites,
    ::testing::Values(
        ScriptCase{"ShortWritesStillDeliverEveryByte", {takeUpTo(3)}, true, message.size(), false},
        ScriptCase{"InterruptedWritesAreMadeAgain", {failWith(EINTR), takeUpTo(5)}, true, message.size(), false},
        ScriptCase{"FullNonBlockingOutputIsWaitedForNotDropped", {failWith(EAGAIN), failWith(EAGAIN), takeUpTo(7)},
                   true, message.size(), true},
        ScriptCase{"ErrorMidwayFailsTheWrite", {takeUpTo(4), failWith(EIO)}, false, 4, false},
        ScriptCase{"WriteThatTakesNothingFailsRatherThanAskAgain", {takeUpTo(0)}, false, 0, false}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(OutputFile, PipeWhoseReaderHasGoneFailsWithoutSignal) {
  struct sigaction defaultAction {}, previous{};
  // The default action for SIGPIPE ends the process, so a signal that got through could not go
  // unnoticed.
  defaultAction.sa_handler = SIG_DFL;
  sigaction(SIGPIPE, &defaultAction, &previous);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);

  EXPECT_FALSE(OutputFile(ends[1]).writeAll(message.data(), message.size()));

  // A signal that was merely blocked during the write would still be pending here.
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0) << "the broken pipe's signal is taken back";
  close(ends[1]);
  sigaction(SIGPIPE, &previous, nullptr);
}

TEST(OutputFile, NonBlockingPipeThatFillsUpDeliversEverything) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // Only the write end stops blocking; the reader still sleeps in read until bytes come.
  fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  std::string text(4 * 1024 * 1024, 'x');
  // The step of 4099 is 3 more than the chunk size, so the marks shift within each chunk and a
  // misplaced block shows.
  for (std::size_t i = 0; i < text.size(); i += 4099)
    text[i] = static_cast<char>('a' + i % 26);
  std::string received;
  std::thread reader([&] {
    char chunk[4096];
    for (ssize_t n; (n = read(ends[0], chunk, sizeof chunk)) > 0;)
      received.append(chunk, static_cast<std::size_t>(n));
  });

  EXPECT_TRUE(OutputFile(ends[1]).writeAll(text.data(), text.size()));
  // The reader sees the end of the file only once the write end is closed; joining first would
  // hang.
  close(ends[1]);
  reader.join();
  close(ends[0]);
  EXPECT_TRUE(received == text);
}

} // namespace
