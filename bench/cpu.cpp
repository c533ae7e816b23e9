// What a key costs the program itself: CPU time and system calls, against key_echo (one
// read and one write a key); and the first frame against one_write (exec and one write).
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <stdexcept>
#include <string_view>

#include "bench/fixtures.h"
#include "bench/workloads.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

constexpr int kCpuKeys = 200;
constexpr int kStracedKeys = 40;

// Down five times, then Up five times, and again: every key moves the bar in each
// program's six-item menu, whether the menu wraps at its ends or not.
std::string key_at(Session& s, int i) { return s.key_bytes(i % 10 < 5 ? Key::down : Key::up); }

struct Subject {
  std::string name;
  std::function<std::unique_ptr<Session>(const Launch* wrapper)> start;
};

// Each program ready for keys; `wrapper` (strace) runs it when given.
std::vector<Subject> subjects(const Setup& setup, const Floors& floors) {
  const fs::path dir = fresh(setup.scratch / "cpu");
  const fs::path echo_frame = dir / "down.floor";
  write_file(echo_frame, floors.down);
  const auto wrapped = [](Launch l, const Launch* wrapper) {
    if (wrapper == nullptr) return l;
    Launch w = *wrapper;
    w.args.push_back(l.program);
    w.args.insert(w.args.end(), l.args.begin(), l.args.end());
    w.directory = l.directory;
    w.env = l.env;
    w.launcher = l.launcher;
    return w;
  };
  return {
      {"virozaz",
       [&setup, dir, wrapped](const Launch* wrapper) {
         const fs::path root = fresh(dir / "virozaz");
         const fs::path work = demo_tree(setup.source_dir, setup.binary_dir, root);
         return virozaz_in_menu(wrapped(virozaz_launch(setup, work, root), wrapper), root);
       }},
      {"dialog",
       [&setup, dir, wrapped](const Launch* wrapper) {
         auto s = std::make_unique<Session>(wrapped(peer_menu(setup, "dialog", dir), wrapper),
                                            dir.string());
         s->first_frame();
         return s;
       }},
      {"whiptail",
       [&setup, dir, wrapped](const Launch* wrapper) {
         auto s = std::make_unique<Session>(wrapped(peer_menu(setup, "whiptail", dir), wrapper),
                                            dir.string());
         s->first_frame();
         return s;
       }},
      {"key_echo",
       [&setup, dir, echo_frame, wrapped](const Launch* wrapper) {
         const Launch l{setup.tool("key_echo"),
                        {echo_frame.string()},
                        dir.string(),
                        environment(setup, dir),
                        setup.tool("rss_exec")};
         auto s = std::make_unique<Session>(wrapped(l, wrapper), dir.string());
         // Until it has switched to raw mode a key would wait for a line end.
         s->terminal().settle(std::chrono::milliseconds(200));
         return s;
       }},
  };
}

}  // namespace

void cpu_round(const Setup& setup, const Floors& floors, Figures& figures) {
  for (const Subject& subject : subjects(setup, floors)) {
    std::unique_ptr<Session> s = subject.start(nullptr);
    for (int i = 0; i < 10; ++i) s->tap(key_at(*s, i));  // warm
    const long long before = s->cpu_ns();
    for (int i = 0; i < kCpuKeys; ++i) s->tap(key_at(*s, i));
    const long long after = s->cpu_ns();
    figures.add(subject.name + ".cpu_per_key_us",
                static_cast<double>(after - before) / 1000.0 / kCpuKeys);
  }
}

void syscall_counts(const Setup& setup, const Floors& floors, Figures& figures) {
  const fs::path log = setup.scratch / "strace.log";
  const Launch strace{"/usr/bin/strace", {"-f", "-qq", "-o", log.string(), "--"}, "", {}, ""};
  for (const Subject& subject : subjects(setup, floors)) {
    fs::remove(log);
    {
      std::unique_ptr<Session> s = subject.start(&strace);
      for (int i = 0; i < kStracedKeys; ++i) s->tap(key_at(*s, i), std::chrono::milliseconds(20));
    }
    // The calls from the read of the first key to the read of the last. Every key begins
    // with ESC, which is what a program reading a byte at a time (curses) reads first;
    // some read the terminal on a descriptor of their own (/dev/tty).
    std::ifstream in(log);
    const std::regex key_read(R"(read\([0-9]+, "\\33)");
    std::string line;
    long calls = 0;
    int keys_seen = 0;
    std::map<std::string, long> by_name;
    while (std::getline(in, line) && keys_seen < kStracedKeys) {
      if (line.find("+++") != std::string::npos || line.find("---") != std::string::npos ||
          line.find("resumed>") != std::string::npos) {
        continue;
      }
      if (std::regex_search(line, key_read)) ++keys_seen;
      if (keys_seen == 0 || keys_seen == kStracedKeys) continue;
      ++calls;
      // "PID name(args": strace names the process only once it traces more than one.
      std::string_view call = line;
      const std::size_t digits = call.find_first_not_of("0123456789");
      if (digits != 0 && digits != std::string_view::npos && call[digits] == ' ') {
        call.remove_prefix(digits);
        while (!call.empty() && call.front() == ' ') call.remove_prefix(1);
      }
      if (const std::size_t paren = call.find('('); paren != std::string_view::npos)
        ++by_name[std::string(call.substr(0, paren))];
    }
    if (keys_seen < kStracedKeys)
      throw std::runtime_error("strace saw " + std::to_string(keys_seen) + " keys of " +
                               subject.name);
    figures.add(subject.name + ".syscalls_per_key",
                static_cast<double>(calls) / (kStracedKeys - 1));
    for (const auto& [name, count] : by_name) {
      figures.add(subject.name + ".syscalls." + name,
                  static_cast<double>(count) / (kStracedKeys - 1));
    }
  }
}

void one_write_round(const Setup& setup, const Floors& floors, Figures& figures) {
  const fs::path dir = fresh(setup.scratch / "one_write");
  const fs::path frame = dir / "welcome.floor";
  write_file(frame, floors.first_frame);
  Session s(Launch{setup.tool("one_write"),
                   {frame.string()},
                   dir.string(),
                   environment(setup, dir),
                   setup.tool("rss_exec")},
            dir.string());
  figures.add("one_write.first_frame_us", microseconds(s.first_frame().final_frame));
  s.terminal().send("\r");
  s.finish();
}

}  // namespace bench
