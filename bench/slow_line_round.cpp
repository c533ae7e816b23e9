// Five quick Downs over a 2400-baud line: the bytes are what a person waits for.
#include <signal.h>

#include <stdexcept>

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

// virozaz knows the line's speed from the start and sends every screen at that speed,
// a few rows at a time, even while the relay still passes them on at once: each
// screen is waited for until it is whole before the next key.
std::unique_ptr<Session> virozaz_in_menu_on_line(const Launch& l, const fs::path& scratch) {
  auto s = std::make_unique<Session>(l, scratch.string());
  const auto shows = [](int row, std::string_view text) {
    return [row, text](const e2e::Terminal& t) {
      return t.row_text(row).find(text) != std::string::npos;
    };
  };
  if (!s->terminal().wait_until([&] { return shows(7, "Zebquote Utility")(s->terminal()); },
                                std::chrono::seconds(30)))
    throw std::runtime_error("no welcome on the slow line");
  s->press_until(Key::enter, shows(13, "Press Any Key To Continue"), 15ms,
                 std::chrono::seconds(30));
  s->press_until(Key::enter, shows(24, "<ESC> -> Return"), 15ms, std::chrono::seconds(30));
  // The last row is drawn; the cursor's move follows at the line's speed.
  s->terminal().settle(std::chrono::milliseconds(500));
  return s;
}

}  // namespace

void slow_line_round(const Setup& setup, Figures& figures) {
  {
    const fs::path root = fresh(setup.scratch / "slow_virozaz");
    const fs::path work = demo_tree(setup.source_dir, setup.binary_dir, root);
    auto s = virozaz_in_menu_on_line(behind_line(setup, virozaz_launch(setup, work, root)), root);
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
