#include "params/command_tail.h"

namespace params {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Where the shell ends a command's name; the character that ends it begins the tail.
bool ends_command(char c) { return is_blank(c) || c == '/' || c == '='; }

}  // namespace

void CommandTailMeter::feed(std::string_view bytes) {
  for (const char c : bytes) {
    if (c == '\n') {
      end_line();
      continue;
    }
    if (c == '\r') continue;
    switch (phase_) {
      case Phase::lead:
        // The shell trims the line and takes "@" as "do not echo".
        if (is_blank(c) || c == '@') break;
        phase_ = Phase::command;
        [[fallthrough]];
      case Phase::command:
        if (!ends_command(c)) {
          if (command_.size() < kShownCommandChars) command_ += c;
          break;
        }
        phase_ = Phase::tail;
        [[fallthrough]];
      case Phase::tail:
        if (is_blank(c)) {
          ++pending_blanks_;  // trailing blanks are trimmed away
          break;
        }
        tail_chars_ += pending_blanks_;
        pending_blanks_ = 0;
        // The batch file's "%%" reaches the program as one "%".
        if (c == '%' && open_percent_) {
          open_percent_ = false;
          break;
        }
        open_percent_ = c == '%';
        ++tail_chars_;
        break;
    }
  }
}

void CommandTailMeter::finish() {
  if (phase_ != Phase::lead) end_line();
}

void CommandTailMeter::end_line() {
  if (tail_chars_ > kMostTailChars && !first_long_)
    first_long_ = LongCommandLine{command_, tail_chars_};
  phase_ = Phase::lead;
  command_.clear();
  tail_chars_ = 0;
  pending_blanks_ = 0;
  open_percent_ = false;
}

}  // namespace params
