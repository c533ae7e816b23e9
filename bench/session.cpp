/*
 * Runs one program on a pseudo-terminal and turns its output into timed reactions. The wait loops
 * call note(), which stamps new output with the time, records it as a mark and feeds it to the
 * replica. react() carries the presses, bursts and updates: it takes the state before, sends,
 * waits for output and then for quiet. fed_, marks_ and resizes_ all count in offsets of the same
 * output, which lets replay() and settled_at() rebuild an earlier screen afterwards, outside the
 * timed part.
 */
#include "bench/session.h"

#include <signal.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "bench/look.h"

namespace bench {
namespace {

// The terminal, the replica and the replays must start at the same size, since line wrapping and
// cursor moves depend on it.
constexpr int kRows = 25;
constexpr int kCols = 80;

// The launcher's report: "pid <n>" and "exec <steady-clock ns>" from the child, then
// "maxrss <KiB>" and "status <n>" from the parent after wait4.
std::optional<long long> report_value(const std::string& path, std::string_view key) {
  // A missing file or key gives nullopt rather than an error, so pid() can poll while the launcher
  // is still starting.
  std::ifstream in(path);
  std::string name;
  long long value = 0;
  while (in >> name >> value) {
    if (name == key) return value;
  }
  return std::nullopt;
}

// "Name:   123 kB" lines of a /proc file.
long proc_kib(const std::string& path, std::string_view key) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // The colon must follow directly: in smaps_rollup the key Pss is also the start of Pss_Anon.
    if (line.rfind(key, 0) == 0 && line.size() > key.size() && line[key.size()] == ':') {
      return std::stol(line.substr(key.size() + 1));
    }
  }
  throw std::runtime_error(path + " has no " + std::string(key));
}

std::chrono::milliseconds ms(Clock::duration d) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(d);
}

}  // namespace

Session::Session(const Launch& launch, const std::string& scratch)
    : report_path_(scratch + "/rss_exec.report"),
      launched_(!launch.launcher.empty()),
      replica_(kRows, kCols) {
  // A report left by an earlier session in the same directory would otherwise supply an old pid or
  // exec time. Sessions that run at the same time need separate directories.
  std::remove(report_path_.c_str());
  e2e::Options o;
  if (launched_) {
    o.program = launch.launcher;
    // The launcher takes the report path and the program ahead of the program's own arguments,
    // which are appended below.
    o.args = {report_path_, launch.program};
  } else {
    o.program = launch.program;
  }
  o.args.insert(o.args.end(), launch.args.begin(), launch.args.end());
  o.directory = launch.directory;
  o.env = launch.env;
  o.rows = kRows;
  o.cols = kCols;
  terminal_ = std::make_unique<e2e::Terminal>(o);
}

Session::~Session() = default;

// Whatever has arrived since the last call becomes one mark, timed when it is seen here. If output
// grows from 100 to 180 bytes, the replica gets bytes 100 to 179 and the mark ends at 180. No
// growth adds no mark, so the waits can detect output by the count of marks.
void Session::note() {
  const std::string& out = terminal_->output();
  if (out.size() == fed_) return;
  marks_.push_back({Clock::now(), out.size()});
  replica_.feed(std::string_view(out).substr(fed_));
  fed_ = out.size();
}

// Each new mark restarts the quiet period. With quiet at 100 ms and reads 10 and 60 ms after the
// call, it returns true at about 160 ms. Output that never pauses runs into the timeout and gives
// false.
bool Session::wait_quiet(Clock::duration quiet, Clock::duration timeout) {
  Clock::time_point last = Clock::now();
  std::size_t seen = marks_.size();
  return terminal_->wait_until(
      [&] {
        note();
        if (marks_.size() != seen) {
          seen = marks_.size();
          last = marks_.back().at;
        }
        return Clock::now() - last >= quiet;
      },
      ms(timeout));
}

// Applies each resize between the bytes that came before and after it: with a resize at offset
// 500, replay(800) feeds 0 to 499, resizes, then feeds 500 to 799. Stopping at the first later
// resize relies on resizes_ being in ascending order, which holds because fed_ only grows.
std::unique_ptr<Replica> Session::replay(std::size_t offset) const {
  auto r = std::make_unique<Replica>(kRows, kCols);
  std::size_t from = 0;
  for (const Resize& z : resizes_) {
    if (z.offset > offset) break;
    r->feed(std::string_view(output()).substr(from, z.offset - from));
    r->resize(z.rows, z.cols);
    from = z.offset;
  }
  r->feed(std::string_view(output()).substr(from, offset - from));
  return r;
}

// Replays the reads one by one and compares each screen with the present one. Each mismatch moves
// the result to the following read, so a screen that matches and then changes again does not
// count: if the screens after four reads differ, match, differ and match, the fourth read is the
// answer.
Clock::time_point Session::settled_at(std::size_t from) const {
  const Snapshot final_frame = replica_.snapshot();
  if (from >= marks_.size()) return marks_.empty() ? Clock::now() : marks_.back().at;
  // Output before this offset belongs to earlier updates; it is replayed in one go only to reach
  // the starting screen.
  const std::size_t start = from == 0 ? 0 : marks_[from - 1].end;
  std::unique_ptr<Replica> r = replay(start);
  Clock::time_point settled = marks_[from].at;
  std::size_t fed = start;
  for (std::size_t i = from; i < marks_.size(); ++i) {
    r->feed(std::string_view(output()).substr(fed, marks_[i].end - fed));
    fed = marks_[i].end;
    const bool same = !(i + 1 < marks_.size()) || look_alike(r->snapshot(), final_frame);
    if (!same) settled = i + 1 < marks_.size() ? marks_[i + 1].at : marks_[i].at;
  }
  return settled;
}

Reaction Session::first_frame(Clock::duration quiet) {
  // A program that writes nothing also counts as quiet, hence the separate test for marks.
  if (!wait_quiet(quiet, 10s) || marks_.empty()) throw std::runtime_error("no first frame");
  Reaction r;
  r.before = Replica(kRows, kCols).snapshot();
  r.bytes = output();
  r.after = replica_.snapshot();
  if (launched_) {
    // The exec time is in the report as soon as the child has started.
    const auto exec_ns = report_value(report_path_, "exec");
    if (!exec_ns) throw std::runtime_error("rss_exec reported no exec time");
    // The launcher's number can be compared with our marks because the steady clock on Linux is
    // shared by all processes. An exec at 5.0 ms and a first read at 9.2 ms give a first_byte of
    // 4.2 ms.
    const Clock::time_point exec{std::chrono::nanoseconds(*exec_ns)};
    r.final_frame = settled_at(0) - exec;
    r.last_byte = marks_.back().at - exec;
    r.first_byte = marks_.front().at - exec;
  }
  return r;
}

Reaction Session::react(const std::function<void()>& send, const std::function<bool()>& done,
                        Clock::duration quiet, Clock::duration timeout) {
  // Takes in output that is already waiting, so that it counts as the state before and not as part
  // of the reaction.
  note();
  Reaction r;
  r.before = replica_.snapshot();
  r.pen_before = replica_.pen();
  const std::size_t start = fed_;
  const std::size_t first_mark = marks_.size();
  const Clock::time_point sent = Clock::now();
  send();
  // Calls note() ahead of done() so that the marks keep the arrival times while the condition is
  // still false.
  if (done && !terminal_->wait_until(
                  [&] {
                    note();
                    return done();
                  },
                  ms(timeout))) {
    std::string rows;
    for (int row = 0; row < terminal_->rows(); ++row) rows += "\n  " + terminal_->row_text(row);
    throw std::runtime_error("the screen never showed the expected update; it shows:" + rows);
  }
  // A slow reaction (a long ESC delay) must not pass for none: the quiet counts from
  // the first byte.
  if (!terminal_->wait_until(
          [&] {
            note();
            return marks_.size() > first_mark;
          },
          ms(timeout))) {
    throw std::runtime_error("no output after the input");
  }
  if (!wait_quiet(quiet, timeout)) throw std::runtime_error("output did not stop");
  r.bytes = terminal_->output().substr(start);
  r.offset = start;
  // This mark exists because the wait above returned only after a new one was added.
  r.first_byte = marks_[first_mark].at - sent;
  r.last_byte = marks_.back().at - sent;
  r.final_frame = settled_at(first_mark) - sent;
  r.after = replica_.snapshot();
  return r;
}

Reaction Session::press(std::string_view typed, Clock::duration quiet) {
  return react([&] { terminal_->send(typed); }, {}, quiet, 10s);
}

Reaction Session::press(Key key, Clock::duration quiet) {
  // The latest output may have changed the key modes, so it is fed before the key is encoded.
  // Encoding happens ahead of react() and stays out of the timing.
  note();
  const std::string bytes = replica_.key_bytes(key);
  return react([&] { terminal_->send(bytes); }, {}, quiet, 10s);
}

// Even if done already holds when the key is sent, react() still requires new output before it
// returns.
Reaction Session::press_until(Key key, const std::function<bool(const e2e::Terminal&)>& done,
                              Clock::duration quiet, Clock::duration timeout) {
  note();
  const std::string bytes = replica_.key_bytes(key);
  return react([&] { terminal_->send(bytes); }, [&] { return done(*terminal_); }, quiet, timeout);
}

Reaction Session::burst(const std::vector<std::string>& inputs, Clock::duration gap,
                        Clock::duration quiet) {
  return react(
      [&] {
        const Clock::time_point start = Clock::now();
        for (std::size_t i = 0; i < inputs.size(); ++i) {
          // Send times count from the common start, so delays do not add up: with a gap of 10 ms
          // the fourth input is due 30 ms after the first.
          if (i > 0) {
            // Keep reading while the keys go out, as a terminal would.
            terminal_->wait_until(
                [&] {
                  note();
                  return Clock::now() >= start + gap * static_cast<int>(i);
                },
                ms(gap * 2));
          }
          terminal_->send(inputs[i]);
        }
      },
      {}, quiet, 120s);
}

Reaction Session::react_to(const std::function<void()>& act, Clock::duration quiet) {
  return react(act, {}, quiet, 10s);
}

// Call it before the update arrives: output that is already waiting is taken as the state before,
// and the times count from this call.
Reaction Session::wait_for_update(const std::function<bool(const e2e::Terminal&)>& done,
                                  Clock::duration quiet, Clock::duration timeout) {
  return react([] {}, [&] { return done(*terminal_); }, quiet, timeout);
}

// Takes no snapshots and replays nothing, which keeps it cheap however long the output has become.
void Session::tap(std::string_view typed, Clock::duration pause) {
  note();
  const std::size_t before = marks_.size();
  terminal_->send(typed);
  if (!terminal_->wait_until(
          [&] {
            note();
            return marks_.size() > before && Clock::now() - marks_.back().at >= pause;
          },
          5000ms)) {
    throw std::runtime_error("no output after a key");
  }
}

void Session::resize(int rows, int cols) {
  // Output read so far was laid out for the old size, so it must reach the replica before the
  // resize; fed_ then marks the place for replay().
  note();
  terminal_->resize(rows, cols);
  replica_.resize(rows, cols);
  resizes_.push_back({fed_, rows, cols});
}

long Session::pid() const {
  if (!launched_) throw std::runtime_error("the program was started without rss_exec");
  // The child writes its report only after the fork, so it may not be there yet; the tries allow
  // at least half a second.
  for (int tries = 0; tries < 500; ++tries) {
    if (const auto pid = report_value(report_path_, "pid")) return static_cast<long>(*pid);
    std::this_thread::sleep_for(1ms);
  }
  throw std::runtime_error("rss_exec reported no pid");
}

void Session::signal_program(int signo) const { ::kill(static_cast<pid_t>(pid()), signo); }

// The peak is read from status and the rest from smaps_rollup, in separate reads, so the figures
// are not from one instant. Throws once the process is gone.
Memory Session::memory() const {
  const std::string proc = "/proc/" + std::to_string(pid());
  Memory m;
  m.hwm = proc_kib(proc + "/status", "VmHWM");
  m.rss = proc_kib(proc + "/smaps_rollup", "Rss");
  m.pss = proc_kib(proc + "/smaps_rollup", "Pss");
  m.private_dirty = proc_kib(proc + "/smaps_rollup", "Private_Dirty");
  return m;
}

long long Session::cpu_ns() const {
  std::ifstream in("/proc/" + std::to_string(pid()) + "/schedstat");
  long long ns = 0;
  if (!(in >> ns)) throw std::runtime_error("no /proc/PID/schedstat");
  return ns;
}

long Session::finish() {
  // The terminal's child is the launcher, which appends maxrss before it exits, so the report is
  // complete after this wait.
  if (!terminal_->wait_exit(10s)) throw std::runtime_error("the program did not end");
  // Zero here means not measured.
  if (!launched_) return 0;
  const auto rss = report_value(report_path_, "maxrss");
  if (!rss) throw std::runtime_error("rss_exec reported no peak memory");
  return static_cast<long>(*rss);
}

}  // namespace bench
