#include "bench/figures.h"

#include <algorithm>
#include <stdexcept>

#include "bench/least_repaint.h"

namespace bench {

double Figures::median(const std::string& name) const {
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

std::vector<std::string> Figures::names_after(const std::string& prefix) const {
  std::vector<std::string> names;
  for (auto it = samples_.lower_bound(prefix); it != samples_.end() && it->first.starts_with(prefix); ++it) {
    names.push_back(it->first.substr(prefix.size()));
  }
  return names;
}

void record_resident(Figures& figures, const std::string& prefix, const Session& session) {
  for (const auto& [mapping, kib] : session.resident_by_mapping()) figures.add(prefix + mapping, static_cast<double>(kib));
}

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void record_key(Figures& figures, const std::string& name, const Session& session, const Reaction& reaction) {
  const std::string least = least_repaint(reaction.before, reaction.pen_before, reaction.after);
  Replica replay(reaction.after.rows, reaction.after.cols);
  replay.feed(std::string_view(session.output()).substr(0, reaction.offset));
  replay.feed(least);
  const Snapshot repainted = replay.snapshot();
  if (repainted.cells != reaction.after.cells || repainted.cursor != reaction.after.cursor ||
      repainted.cursor_visible != reaction.after.cursor_visible) {
    throw std::runtime_error("the least repaint of " + name + " does not give the screen after the key");
  }
  const ByteBreakdown b = break_down(reaction.bytes);
  figures.add(name + ".bytes", static_cast<double>(reaction.bytes.size()));
  figures.add(name + ".changed", changed_cells(reaction.before, reaction.after));
  figures.add(name + ".least", static_cast<double>(least.size()));
  figures.add(name + ".first_us", microseconds(reaction.first_byte));
  figures.add(name + ".last_us", microseconds(reaction.last_byte));
  figures.add(name + ".glyphs", static_cast<double>(b.glyphs));
  figures.add(name + ".sgr", static_cast<double>(b.sgr));
  figures.add(name + ".motion", static_cast<double>(b.motion));
  figures.add(name + ".erase", static_cast<double>(b.erase));
  figures.add(name + ".other", static_cast<double>(b.other));
  figures.add(name + ".trailing", static_cast<double>(b.trailing_reset));
  figures.add(name + ".least_glyphs", static_cast<double>(break_down(least).glyphs));
}

}  // namespace bench
