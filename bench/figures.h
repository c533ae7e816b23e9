// Samples gathered over the rounds, by name, and their medians; and the recording of a
// screen change with its floor.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/capabilities.h"
#include "bench/session.h"

namespace bench {

class Figures {
 public:
  void add(const std::string& name, double value) { samples_[name].push_back(value); }
  bool has(const std::string& name) const { return samples_.contains(name); }
  double median(const std::string& name) const;
  const std::vector<double>& samples(const std::string& name) const;

 private:
  std::map<std::string, std::vector<double>> samples_;
};

double microseconds(Clock::duration d);

// Where the floor of a change starts: from what the terminal shows, or from nothing
// known (a full redraw after a resize or SIGCONT, when anything may have drawn on the
// terminal meanwhile). Either way a switch between the normal and the alternate screen
// is part of the floor, as terminfo's smcup or rmcup, and leaves a known screen.
enum class FloorStart { screen, nothing };

// The floor of the change that `reaction` made, proven: throws unless the floor, replayed
// on the terminal's real state before the change, gives the look the change gave.
std::string floor_of(const Session& session, const Reaction& reaction, const Capabilities& caps,
                     FloorStart start = FloorStart::screen);

// Records a change under `name`: bytes, floor, times, and where the bytes went.
// `frames_floor`, for a change made of frames the program must each show (not one frame
// drawn twice): the sum of their floors, recorded instead of the floor of the last frame
// alone, which is still proven.
void record_change(Figures& figures, const std::string& name, const Session& session,
                   const Reaction& reaction, const Capabilities& caps,
                   FloorStart start = FloorStart::screen,
                   std::optional<double> frames_floor = std::nullopt);

}  // namespace bench
