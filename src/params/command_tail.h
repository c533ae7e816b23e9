// What DOS hands a program that a batch line calls: the command tail, the text after
// the command's name, of which DOS passes at most 126 characters and drops the rest.
// Measured as ZEBRUN.BAT is written, so no line need be held whole.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace params {

inline constexpr std::size_t kMostTailChars = 126;

struct LongCommandLine {
  std::string command;  // the line's command name, at most kShownCommandChars of it
  std::size_t tail_chars = 0;
};

class CommandTailMeter {
 public:
  static constexpr std::size_t kShownCommandChars = 12;

  // The next bytes of the batch file.
  void feed(std::string_view bytes);
  // Ends a last line that has no line end.
  void finish();
  // The first line whose command tail is longer than DOS passes.
  const std::optional<LongCommandLine>& first_long_line() const { return first_long_; }

 private:
  enum class Phase { lead, command, tail };
  void end_line();

  Phase phase_ = Phase::lead;
  std::string command_;
  std::size_t tail_chars_ = 0;
  std::size_t pending_blanks_ = 0;  // blanks that count only if more text follows
  bool open_percent_ = false;       // a "%" whose partner would make "%%" one character
  std::optional<LongCommandLine> first_long_;
};

}  // namespace params
