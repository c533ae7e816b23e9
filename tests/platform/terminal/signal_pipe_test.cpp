#include "platform/terminal/signal_pipe.h"

#include <gtest/gtest.h>

#include <array>

namespace platform::terminal {
namespace {

constexpr std::array<int, 2> kSignals = {SIGUSR1, SIGUSR2};

TEST(SignalPipe, SignalsArriveInOrderAndHandlersComeBack) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGUSR1, &ignore, nullptr);
  {
    SignalPipe pipe;
    ASSERT_TRUE(pipe.install(kSignals));
    SignalPipe second;
    EXPECT_FALSE(second.install(kSignals));  // one set of handlers per process
    std::raise(SIGUSR2);
    std::raise(SIGUSR1);
    EXPECT_EQ(pipe.take(), (std::vector<int>{SIGUSR2, SIGUSR1}));
    EXPECT_TRUE(pipe.take().empty());
  }
  struct sigaction now {};
  sigaction(SIGUSR1, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
  SignalPipe again;
  EXPECT_TRUE(again.install(kSignals));  // free again once the first is gone
}

// Far more signals than the pipe holds bytes: each kind is still taken, once, in the
// order in which it first came.
TEST(SignalPipe, NoSignalIsLostInABurst) {
  SignalPipe pipe;
  ASSERT_TRUE(pipe.install(kSignals));
  for (int i = 0; i < 100000; ++i) std::raise(SIGUSR2);
  std::raise(SIGUSR1);
  EXPECT_EQ(pipe.take(), (std::vector<int>{SIGUSR2, SIGUSR1}));
  EXPECT_TRUE(pipe.take().empty());
}

}  // namespace
}  // namespace platform::terminal
