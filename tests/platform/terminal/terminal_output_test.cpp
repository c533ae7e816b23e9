// What is still on its way to the terminal: on a slow line the bytes its speed cannot
// have carried yet, on a pseudo-terminal at its usual speed nothing.
#include "platform/terminal/terminal_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace platform::terminal {
namespace {

class Pty {
 public:
  Pty() { ok_ = ::openpty(&master_, &slave_, nullptr, nullptr, nullptr) == 0; }
  ~Pty() {
    if (ok_) {
      ::close(master_);
      ::close(slave_);
    }
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  bool ok() const { return ok_; }
  int slave() const { return slave_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  bool ok_ = false;
};

TEST(TerminalOutput, ASlowLineHoldsWhatItsSpeedCannotHaveCarriedYet) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  // 2400 bytes at 2400 baud are ten seconds of the line.
  TerminalOutput line(pty.slave(), 2400);
  EXPECT_TRUE(line.slow());
  EXPECT_EQ(line.queued(), 0u);
  line.write(std::string(2400, 'x'));
  EXPECT_GT(line.queued(), 2000u);
  EXPECT_LE(line.queued(), 2400u);
  EXPECT_EQ(line.time_to_send(240).count(), 1000);
  EXPECT_EQ(line.carried_in(std::chrono::milliseconds(100)), 24u);
}

TEST(TerminalOutput, APseudoTerminalAtItsUsualSpeedHoldsNothing) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  TerminalOutput local(pty.slave(), kPseudoTerminalBaud);
  EXPECT_FALSE(local.slow());
  local.write(std::string(2400, 'x'));
  EXPECT_EQ(local.queued(), 0u);
}

// The modes set on taking the terminal wait for the first frame and go out in front of
// it, once.
TEST(TerminalOutput, BytesHeldForTheNextWriteGoOutInFrontOfItOnce) {
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_NONBLOCK), 0);
  const auto read_all = [&] {
    std::string got;
    char buffer[256];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) got.append(buffer, n);
    return got;
  };
  {
    TerminalOutput out(fds[1], kPseudoTerminalBaud);
    out.write_with_next("<modes>");
    EXPECT_EQ(read_all(), "") << "held until the next write";
    out.write("frame 1");
    EXPECT_EQ(read_all(), "<modes>frame 1");
    out.write("frame 2");
    EXPECT_EQ(read_all(), "frame 2");
  }
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace
}  // namespace platform::terminal
