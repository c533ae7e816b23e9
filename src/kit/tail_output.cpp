#include "kit/tail_output.h"

#include "kit/output.h"

namespace kit {
namespace {

// Pieces that scroll little (carriage returns, backspaces) cannot be dropped for long;
// past this much text the oldest is drawn, so memory stays bounded whatever the text.
constexpr std::size_t kMostHeldBytes = 16 * 1024;

// Follows the output without touching the window: only the scrolls are counted.
struct Follower {
  int scrolls = 0;
  void scroll() { ++scrolls; }
  void put(int, int, unsigned char) {}
  void beep() {}
};

}  // namespace

TailOutput::TailOutput(Windows& ws)
    : ws_(ws),
      window_(ws.active()),
      frame_{ws.win().rows(), ws.win().cols(), ws.win().wrap_when_full},
      end_{ws.win().row, ws.win().col} {}

void TailOutput::write(std::string_view piece) {
  Follower follower;
  Piece held{std::string(piece), end_, 0};
  for (char c : piece) output_rules::print(follower, frame_, end_, static_cast<unsigned char>(c));
  held.scrolls = follower.scrolls;
  held_bytes_ += held.text.size();
  held_scrolls_ += held.scrolls;
  held_.push_back(std::move(held));
  // Once the pieces after the first scroll every row away, the first cannot show.
  while (held_.size() > 1 && held_scrolls_ - held_.front().scrolls >= frame_.rows) drop_first();
  while (held_bytes_ > kMostHeldBytes && held_.size() > 1) draw_first();
}

void TailOutput::finish() {
  while (!held_.empty()) draw_first();
}

void TailOutput::drop_first() {
  const Piece& first = held_.front();
  if (ws_.on_beep) {
    for (char c : first.text)
      if (c == 7) ws_.on_beep();
  }
  held_bytes_ -= first.text.size();
  held_scrolls_ -= first.scrolls;
  held_.pop_front();
  cursor_behind_ = true;
}

void TailOutput::draw_first() {
  Piece first = std::move(held_.front());
  held_.pop_front();
  held_bytes_ -= first.text.size();
  held_scrolls_ -= first.scrolls;
  Window* w = ws_.find(window_);
  if (!w) return;
  if (cursor_behind_) {
    w->row = first.start.row;
    w->col = first.start.col;
    cursor_behind_ = false;
  }
  put_text(ws_, *w, first.text);
}

}  // namespace kit
