// Samples gathered over the rounds, by name, and their medians.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "bench/breakdown.h"
#include "bench/session.h"

namespace bench {

class Figures {
 public:
  void add(const std::string& name, double value) { samples_[name].push_back(value); }
  bool has(const std::string& name) const { return samples_.contains(name); }
  double median(const std::string& name) const;
  const std::vector<double>& samples(const std::string& name) const;
  // The names that begin with `prefix`, without it.
  std::vector<std::string> names_after(const std::string& prefix) const;

 private:
  std::map<std::string, std::vector<double>> samples_;
};

double microseconds(Clock::duration d);

// Adds the session's resident memory by mapping under `prefix` + mapping name.
void record_resident(Figures& figures, const std::string& prefix, const Session& session);

// Records one key's update under `name`: bytes, changed cells, least bytes, times and
// where the bytes went. Throws when the least repaint, replayed on the screen before
// the key, does not give the screen after it.
void record_key(Figures& figures, const std::string& name, const Session& session, const Reaction& reaction);

}  // namespace bench
