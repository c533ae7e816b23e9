// One program on the harness's pseudo-terminal, started through rss_exec so that its
// exec time and its peak memory (wait4) come back, with every read of its output
// timestamped and mirrored into a Replica.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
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
};

// The screen update that one key caused.
struct Reaction {
  std::string bytes;              // everything written after the key
  std::size_t offset = 0;         // where in the session's output the key's bytes begin
  Clock::duration first_byte{};  // key to the first byte; zero when nothing came
  Clock::duration last_byte{};   // key to the last byte: the end of the update
  Snapshot before, after;
  Pen pen_before;
};

class Session {
 public:
  // `rss_exec` is the launcher; it writes its report to a file in `scratch`.
  Session(const Launch& launch, const std::string& rss_exec, const std::string& scratch);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Waits for the first frame: until output has stopped for `quiet`. Returns the time
  // from the program's exec to the first read after which the screen was as it is now.
  Clock::duration first_frame(Clock::duration quiet = 300ms);

  // Sends a key, waits for its first byte, then reads until output has stopped for `quiet`.
  // A Key is sent as the terminal would send it in the modes the program has set.
  Reaction press(std::string_view typed, Clock::duration quiet = 120ms);
  Reaction press(Key key, Clock::duration quiet = 120ms);
  // Sends a key and waits until `done` holds of the screen, then for a short quiet.
  Reaction press_until(Key key, const std::function<bool(const e2e::Terminal&)>& done,
                       Clock::duration quiet = 15ms, Clock::duration timeout = 60s);

  // Waits for the exit; the peak resident set of the program in KiB, from wait4.
  long finish();

  // The program's resident memory now, in KiB, by mapping: a file's name, [heap],
  // [stack], or [anon] for anonymous memory.
  std::map<std::string, long> resident_by_mapping() const;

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
  Reaction react(std::string_view key, const std::function<bool()>& done, Clock::duration quiet,
                 Clock::duration timeout);

  std::string report_path_;
  std::unique_ptr<e2e::Terminal> terminal_;
  Replica replica_;
  std::size_t fed_ = 0;
  std::vector<Mark> marks_;
};

}  // namespace bench
