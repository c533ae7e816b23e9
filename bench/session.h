// One program on the harness's pseudo-terminal, with every read of its output
// timestamped and mirrored into a Replica. Started through rss_exec (which reports the
// program's pid, its exec time and its peak memory) unless the launch says otherwise.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/replica.h"
#include "e2e/harness.h"

namespace bench {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Launch {
  std::string program;
  std::vector<std::string> args;
  std::string directory;
  std::vector<std::string> env;
  // rss_exec, or empty to start `program` itself as the terminal's child.
  std::string launcher;
};

// The screen update that one input caused.
struct Reaction {
  std::string bytes;              // everything written after the input
  std::size_t offset = 0;         // where in the session's output the update begins
  Clock::duration first_byte{};   // input to the first byte; zero when nothing came
  Clock::duration last_byte{};    // input to the last byte: the end of the update
  Clock::duration final_frame{};  // input to the read after which the screen stayed as it ended
  Snapshot before, after;
  Pen pen_before;
};

// The program's memory, in KiB, from /proc.
struct Memory {
  long hwm = 0;            // VmHWM: the peak resident set
  long rss = 0;            // resident now
  long pss = 0;            // proportional share: what the process costs the system
  long private_dirty = 0;  // pages only it has written
};

class Session {
 public:
  // `scratch`: where the launcher writes its report.
  Session(const Launch& launch, const std::string& scratch);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Waits for the first frame: until output has stopped for `quiet`. The reaction's
  // final_frame is the time from the program's exec (needs the launcher) to the first
  // read after which the screen was as it is now.
  Reaction first_frame(Clock::duration quiet = 300ms);

  // Sends input, waits for its first byte, then reads until output has stopped for
  // `quiet`. A Key is sent as the terminal would send it in the modes the program set.
  Reaction press(std::string_view typed, Clock::duration quiet = 100ms);
  Reaction press(Key key, Clock::duration quiet = 100ms);
  // Sends a key and waits until `done` holds of the screen, then for a short quiet.
  Reaction press_until(Key key, const std::function<bool(const e2e::Terminal&)>& done,
                       Clock::duration quiet = 15ms, Clock::duration timeout = 60s);
  // Sends each input `gap` after the one before, then waits for `quiet`: one reaction.
  Reaction burst(const std::vector<std::string>& inputs, Clock::duration gap,
                 Clock::duration quiet);
  // Something done to the terminal or the program (`act`) and the update it caused.
  Reaction react_to(const std::function<void()>& act, Clock::duration quiet = 100ms);
  // The update that comes without input (the end of work the program was busy with):
  // until `done` holds of the screen, then for a short quiet.
  Reaction wait_for_update(const std::function<bool(const e2e::Terminal&)>& done,
                           Clock::duration quiet = 15ms, Clock::duration timeout = 60s);
  // Sends a key and returns as soon as output has come and paused for `pause`: for
  // keys by the hundred.
  void tap(std::string_view typed, Clock::duration pause = 2ms);

  // The terminal changes size (SIGWINCH to the program), and so does the replica.
  void resize(int rows, int cols);
  void signal_program(int signo) const;
  std::string key_bytes(Key key) { return replica_.key_bytes(key); }

  // Waits for the exit; the peak resident set of the program in KiB, from wait4.
  long finish();

  long pid() const;
  Memory memory() const;
  // CPU time the program has used so far (user and system), in nanoseconds, from
  // /proc/PID/schedstat, which the scheduler keeps exactly.
  long long cpu_ns() const;

  // A replica fed the session's output up to `offset`, resized where the terminal was.
  std::unique_ptr<Replica> replay(std::size_t offset) const;

  e2e::Terminal& terminal() { return *terminal_; }
  const std::string& output() const { return terminal_->output(); }
  Snapshot snapshot() const { return replica_.snapshot(); }

 private:
  struct Mark {
    Clock::time_point at;
    std::size_t end;  // output size after this read
  };
  void note();
  bool wait_quiet(Clock::duration quiet, Clock::duration timeout);
  Reaction react(const std::function<void()>& send, const std::function<bool()>& done,
                 Clock::duration quiet, Clock::duration timeout);
  // The first read from mark `from` on after which the screen stayed as it is now.
  Clock::time_point settled_at(std::size_t from) const;

  std::string report_path_;
  bool launched_ = false;
  std::unique_ptr<e2e::Terminal> terminal_;
  Replica replica_;
  std::size_t fed_ = 0;
  std::vector<Mark> marks_;
  struct Resize {
    std::size_t offset;
    int rows, cols;
  };
  std::vector<Resize> resizes_;
};

}  // namespace bench
