/*
 * Turns a measured screen change into named samples. Recording first computes the change's floor
 * and proves it by replay, then optionally dumps both byte strings, sorts the program's own bytes
 * by kind and adds one sample per figure. Medians are taken from the gathered samples on request.
 */
#include "bench/figures.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "bench/breakdown.h"
#include "bench/floor_repaint.h"

namespace bench {

double Figures::median(const std::string& name) const {
  // Sorts a copy, so the stored samples keep their order. samples() throws when there are none, so
  // n is at least 1 and the even case never indexes below zero: 1, 2, 3, 10 gives 2.5.
  std::vector<double> v = samples(name);
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

const std::vector<double>& Figures::samples(const std::string& name) const {
  const auto it = samples_.find(name);
  if (it == samples_.end() || it->second.empty()) throw std::runtime_error("no samples of " + name);
  return it->second;
}

double microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

std::string floor_of(const Session& session, const Reaction& reaction, const Capabilities& caps,
                     FloorStart start) {
  // The replica stands where the terminal stood before the reaction's bytes; everything below is
  // worked out from that state.
  std::unique_ptr<Replica> terminal = session.replay(reaction.offset);
  const Snapshot real = terminal->snapshot();
  std::string prefix;
  // floor_repaint compares only cells, cursor and pen, so the screen switch has to be put in front
  // here. Feeding it to the replica makes `before` the screen that the repaint will really draw
  // on.
  if (real.alternate != reaction.after.alternate) {
    prefix = reaction.after.alternate ? caps.smcup : caps.rmcup;
    terminal->feed(prefix);
  }
  Snapshot before = terminal->snapshot();
  // The emulator brings the cursor's visibility back with the screen; terminals such as
  // xterm keep it, so the floor may not count on it.
  before.cursor_visible = real.cursor_visible;
  before.cursor_shape = real.cursor_shape;
  // Without a switch, FloorStart::nothing passes an empty Start, so no cell, pen or cursor
  // position may be relied on. The pen is read after the prefix was fed, as the repaint follows
  // it.
  const bool known = start == FloorStart::screen || !prefix.empty();
  const std::string floor =
      prefix +
      floor_repaint(known ? Start{&before, terminal->pen()} : Start{}, reaction.after, caps);
  // The proof needs a fresh replica: the first has already taken the prefix, which is also part of
  // the floor.
  std::unique_ptr<Replica> replay = session.replay(reaction.offset);
  replay->feed(floor);
  const std::string difference = first_difference(replay->snapshot(), reaction.after);
  if (!difference.empty())
    throw std::runtime_error("the floor does not give the frame: " + difference);
  return floor;
}

namespace {

// With VIROZAZ_BENCH_DUMP set to a folder, each change's bytes and its floor go there as
// NAME.N.bytes and NAME.N.floor, to be read side by side when a figure is to be explained.
void dump(const std::string& name, const std::string& bytes, const std::string& floor) {
  const char* dir = std::getenv("VIROZAZ_BENCH_DUMP");
  if (dir == nullptr || *dir == '\0') return;
  // Counts per name for the life of the process, so later rounds write NAME.1, NAME.2 and so on
  // beside NAME.0.
  static std::map<std::string, int> seen;
  const std::string base =
      (std::filesystem::path(dir) / (name + "." + std::to_string(seen[name]++))).string();
  std::ofstream(base + ".bytes", std::ios::binary) << bytes;
  std::ofstream(base + ".floor", std::ios::binary) << floor;
}

}  // namespace

void record_change(Figures& figures, const std::string& name, const Session& session,
                   const Reaction& reaction, const Capabilities& caps, FloorStart start,
                   std::optional<double> frames_floor) {
  // Comes before any add: when the proof throws, no partial set of samples is left under this
  // name.
  const std::string floor = floor_of(session, reaction, caps, start);
  dump(name, reaction.bytes, floor);
  const ByteBreakdown b = break_down(reaction.bytes);
  figures.add(name + ".bytes", static_cast<double>(reaction.bytes.size()));
  figures.add(name + ".floor", frames_floor.value_or(static_cast<double>(floor.size())));
  figures.add(name + ".first_us", microseconds(reaction.first_byte));
  figures.add(name + ".last_us", microseconds(reaction.last_byte));
  figures.add(name + ".final_us", microseconds(reaction.final_frame));
  figures.add(name + ".glyphs", static_cast<double>(b.glyphs));
  figures.add(name + ".sgr", static_cast<double>(b.sgr));
  figures.add(name + ".motion", static_cast<double>(b.motion));
  figures.add(name + ".erase", static_cast<double>(b.erase));
  figures.add(name + ".other", static_cast<double>(b.other));
}

}  // namespace bench
