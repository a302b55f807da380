#include "FakeUnixIo.h"
#include "OutputFile.h"

#include <csignal>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

using nuv::detail::OutputFile;
using nuv::detail::unixIo;

const std::string message = "every byte of this text arrives, and in its order";

class OutputFileFaults : public FakeUnixIo {
protected:
  bool writeMessage() {
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const bool ok = OutputFile(nowhere).writeAll(message.data(), message.size());
    close(nowhere);
    return ok;
  }
  int calls = 0;
};

TEST_F(OutputFileFaults, ShortWritesStillDeliverEveryByteInOrder) {
  answer = [this](const char* bytes, size_t size) { return take(bytes, std::min<size_t>(size, 3)); };
  EXPECT_TRUE(writeMessage());
  EXPECT_EQ(written, message);
}

TEST_F(OutputFileFaults, InterruptedWritesAreMadeAgain) {
  answer = [this](const char* bytes, size_t size) { return ++calls % 2 ? refuse(EINTR) : take(bytes, std::min<size_t>(size, 5)); };
  EXPECT_TRUE(writeMessage());
  EXPECT_EQ(written, message);
}

TEST_F(OutputFileFaults, FullNonBlockingOutputIsWaitedForNotDropped) {
  answer = [this](const char* bytes, size_t size) { return ++calls % 3 ? refuse(EAGAIN) : take(bytes, std::min<size_t>(size, 7)); };
  EXPECT_TRUE(writeMessage());
  EXPECT_EQ(written, message);
  EXPECT_GT(polls, 0);
}

TEST_F(OutputFileFaults, ErrorMidwayFailsTheWrite) {
  answer = [this](const char* bytes, size_t) { return ++calls == 1 ? take(bytes, 4) : refuse(EIO); };
  EXPECT_FALSE(writeMessage());
  EXPECT_EQ(written, message.substr(0, 4));
}

TEST(OutputFile, PipeWhoseReaderHasGoneFailsWithoutSignal) {
  struct sigaction defaultAction {}, previous{};
  defaultAction.sa_handler = SIG_DFL;
  sigaction(SIGPIPE, &defaultAction, &previous);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);

  EXPECT_FALSE(OutputFile(ends[1]).writeAll(message.data(), message.size()));

  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0) << "the broken pipe's signal is taken back";
  close(ends[1]);
  sigaction(SIGPIPE, &previous, nullptr);
}

TEST(OutputFile, NonBlockingPipeThatFillsUpDeliversEverything) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  std::string text(4 * 1024 * 1024, 'x');
  for (std::size_t i = 0; i < text.size(); i += 4099)
    text[i] = static_cast<char>('a' + i % 26);
  std::string received;
  std::thread reader([&] {
    char chunk[4096];
    for (ssize_t n; (n = read(ends[0], chunk, sizeof chunk)) > 0;)
      received.append(chunk, static_cast<std::size_t>(n));
  });

  EXPECT_TRUE(OutputFile(ends[1]).writeAll(text.data(), text.size()));
  close(ends[1]);
  reader.join();
  close(ends[0]);
  EXPECT_TRUE(received == text);
}

} // namespace
