// Five quick Downs over a 2400-baud line: the bytes are what a person waits for.
#include <signal.h>

#include "bench/fixtures.h"
#include "bench/workloads.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

constexpr int kDowns = 5;
// The X server's default key repeat: 25 keys a second.
constexpr auto kRepeat = std::chrono::milliseconds(40);

// `l` started behind slow_line, which is the terminal's own child.
Launch behind_line(const Setup& setup, Launch l) {
  std::vector<std::string> args = {std::to_string(kLineBytesPerSecond), l.program};
  args.insert(args.end(), l.args.begin(), l.args.end());
  return Launch{setup.tool("slow_line"), std::move(args), l.directory, l.env, ""};
}

void downs(const Setup& setup, const std::string& name, Session& s, Figures& figures) {
  s.terminal().signal(SIGUSR1);  // from here on at the line's speed
  std::vector<std::string> keys(kDowns, s.key_bytes(Key::down));
  const Reaction r = s.burst(keys, kRepeat, std::chrono::seconds(1));
  figures.add(name + ".slow_line_s", std::chrono::duration<double>(r.final_frame).count());
  figures.add(name + ".slow_line_bytes", static_cast<double>(r.bytes.size()));
  figures.add(name + ".slow_line_floor_s",
              static_cast<double>(floor_of(s, r, setup.caps).size()) / kLineBytesPerSecond);
}

}  // namespace

void slow_line_round(const Setup& setup, Figures& figures) {
  {
    const fs::path root = fresh(setup.scratch / "slow_virozaz");
    const fs::path work = demo_tree(setup.source_dir, setup.binary_dir, root);
    auto s = virozaz_in_menu(behind_line(setup, virozaz_launch(setup, work, root)), root);
    downs(setup, "virozaz", *s, figures);
  }
  for (const std::string peer : {"dialog", "whiptail"}) {
    const fs::path dir = fresh(setup.scratch / ("slow_" + peer));
    Session s(behind_line(setup, peer_menu(setup, peer, dir)), dir.string());
    s.first_frame();
    downs(setup, peer, s, figures);
  }
}

}  // namespace bench
