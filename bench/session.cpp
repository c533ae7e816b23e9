#include "bench/session.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bench {
namespace {

constexpr int kRows = 25;
constexpr int kCols = 80;

// The launcher's report: "exec <steady-clock ns>" from the child, "maxrss <KiB>" and
// "status <n>" from the parent after wait4.
std::optional<long long> report_value(const std::string& path, std::string_view key) {
  std::ifstream in(path);
  std::string name;
  long long value = 0;
  while (in >> name >> value) {
    if (name == key) return value;
  }
  return std::nullopt;
}

bool same_cells(const Snapshot& a, const Snapshot& b) { return a.cells == b.cells; }

}  // namespace

Session::Session(const Launch& launch, const std::string& rss_exec, const std::string& scratch)
    : report_path_(scratch + "/rss_exec.report"), replica_(kRows, kCols) {
  std::remove(report_path_.c_str());
  e2e::Options o;
  o.program = rss_exec;
  o.args = {report_path_, launch.program};
  o.args.insert(o.args.end(), launch.args.begin(), launch.args.end());
  o.directory = launch.directory;
  o.env = launch.env;
  o.rows = kRows;
  o.cols = kCols;
  terminal_ = std::make_unique<e2e::Terminal>(o);
}

Session::~Session() = default;

void Session::note() {
  const std::string& out = terminal_->output();
  if (out.size() == fed_) return;
  marks_.push_back({Clock::now(), out.size()});
  replica_.feed(std::string_view(out).substr(fed_));
  fed_ = out.size();
}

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
      std::chrono::duration_cast<std::chrono::milliseconds>(timeout));
}

Clock::duration Session::first_frame(Clock::duration quiet) {
  if (!wait_quiet(quiet, 10s) || marks_.empty()) throw std::runtime_error("no first frame");
  // The exec time is in the report as soon as the child has started.
  const auto exec_ns = report_value(report_path_, "exec");
  if (!exec_ns) throw std::runtime_error("rss_exec reported no exec time");
  const Clock::time_point exec{std::chrono::nanoseconds(*exec_ns)};
  // Replay the reads one by one: the frame is complete at the first read after which
  // the cells are those shown now.
  const Snapshot final_frame = replica_.snapshot();
  Replica replay(kRows, kCols);
  std::size_t from = 0;
  for (const Mark& m : marks_) {
    replay.feed(std::string_view(terminal_->output()).substr(from, m.end - from));
    from = m.end;
    if (same_cells(replay.snapshot(), final_frame)) return m.at - exec;
  }
  return marks_.back().at - exec;
}

Reaction Session::react(std::string_view key, const std::function<bool()>& done, Clock::duration quiet,
                        Clock::duration timeout) {
  note();
  Reaction r;
  r.before = replica_.snapshot();
  r.pen_before = replica_.pen();
  const std::size_t start = fed_;
  const std::size_t first_mark = marks_.size();
  const Clock::time_point sent = Clock::now();
  terminal_->send(key);
  if (done && !terminal_->wait_until(
                  [&] {
                    note();
                    return done();
                  },
                  std::chrono::duration_cast<std::chrono::milliseconds>(timeout))) {
    throw std::runtime_error("the screen never showed the expected update");
  }
  // A slow reaction (a long ESC delay) must not pass for none: the quiet counts from
  // the first byte.
  if (!terminal_->wait_until(
          [&] {
            note();
            return marks_.size() > first_mark;
          },
          std::chrono::duration_cast<std::chrono::milliseconds>(timeout))) {
    throw std::runtime_error("no output after the key");
  }
  if (!wait_quiet(quiet, timeout)) throw std::runtime_error("output did not stop");
  r.bytes = terminal_->output().substr(start);
  r.offset = start;
  if (marks_.size() > first_mark) {
    r.first_byte = marks_[first_mark].at - sent;
    r.last_byte = marks_.back().at - sent;
  }
  r.after = replica_.snapshot();
  return r;
}

Reaction Session::press(std::string_view typed, Clock::duration quiet) { return react(typed, {}, quiet, 10s); }

Reaction Session::press(Key key, Clock::duration quiet) {
  note();
  return react(replica_.key_bytes(key), {}, quiet, 10s);
}

Reaction Session::press_until(Key key, const std::function<bool(const e2e::Terminal&)>& done,
                              Clock::duration quiet, Clock::duration timeout) {
  note();
  return react(replica_.key_bytes(key), [&] { return done(*terminal_); }, quiet, timeout);
}

std::map<std::string, long> Session::resident_by_mapping() const {
  const auto pid = report_value(report_path_, "pid");
  if (!pid) throw std::runtime_error("rss_exec reported no pid");
  std::ifstream smaps("/proc/" + std::to_string(*pid) + "/smaps");
  std::map<std::string, long> resident;
  std::string line;
  std::string mapping = "[anon]";
  while (std::getline(smaps, line)) {
    std::istringstream fields(line);
    std::string first;
    fields >> first;
    if (first == "Rss:") {
      long kib = 0;
      fields >> kib;
      resident[mapping] += kib;
    } else if (first.find('-') != std::string::npos && first.back() != ':') {
      // "start-end perms offset dev inode [path]": a new mapping begins.
      std::string perms, offset, dev, inode, path;
      fields >> perms >> offset >> dev >> inode;
      std::getline(fields >> std::ws, path);
      mapping = path.empty() ? "[anon]" : path.substr(path.rfind('/') + 1);
    }
  }
  return resident;
}

long Session::finish() {
  if (!terminal_->wait_exit(10s)) throw std::runtime_error("the program did not end");
  const auto rss = report_value(report_path_, "maxrss");
  if (!rss) throw std::runtime_error("rss_exec reported no peak memory");
  return static_cast<long>(*rss);
}

}  // namespace bench
