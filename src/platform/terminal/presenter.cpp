#include "platform/terminal/presenter.h"

#include <algorithm>

#include "platform/terminal/too_small_notice.h"

namespace platform::terminal {
Presenter::Presenter(TerminalOutput& out, FrameEncoder encoder, CursorStrings cursor,
                     std::string bell, std::size_t part_budget)
    : out_(out),
      encoder_(std::move(encoder)),
      cursor_(std::move(cursor)),
      bell_string_(std::move(bell)),
      part_budget_(part_budget) {}

void Presenter::resize(int rows, int cols) {
  placement_ = Placement::centred(rows, cols);
  encoder_.place(placement_);
  redraw_all_ = true;
  pending_ = true;
}

void Presenter::present(const TextScreen& screen) {
  latest_ = screen;
  pending_ = true;
}

void Presenter::write_pending() {
  pending_ = false;
  std::string bytes;
  if (!placement_.fits()) {
    if (redraw_all_ || !notice_shown_) bytes = notice_bytes();
    notice_shown_ = true;
    redraw_all_ = false;
  } else {
    if (notice_shown_ || redraw_all_) {
      // The margin around a centred screen shows the terminal's own colours; where
      // the screen fills the terminal, the first frame picks its own erase.
      if (placement_.fills_terminal())
        encoder_.forget();
      else
        bytes += encoder_.clear_in_default_colours();
      notice_shown_ = false;
      redraw_all_ = false;
    }
    if (latest_) {
      const FrameEncoder::Part part = encoder_.encode_part(*latest_, part_budget_);
      bytes += part.bytes;
      if (part.complete)
        bytes += cursor_bytes(latest_->cursor);
      else
        pending_ = true;
    }
  }
  if (bell_) bytes += bell_string_;
  bell_ = false;
  out_.write(bytes);
}

std::string Presenter::notice_bytes() {
  std::string bytes = encoder_.clear_in_default_colours();
  const std::vector<std::string> lines =
      wrap_words(too_small_notice(placement_.rows, placement_.cols), placement_.cols);
  const int shown = std::min(static_cast<int>(lines.size()), placement_.rows);
  for (int r = 0; r < shown; ++r) {
    std::string_view line = lines[static_cast<std::size_t>(r)];
    // The bottom-right cell is left alone: writing it may scroll the terminal.
    if (r == placement_.rows - 1 && static_cast<int>(line.size()) == placement_.cols)
      line.remove_suffix(1);
    bytes += encoder_.absolute_move(r, 0);
    bytes += line;
  }
  bytes += cursor_bytes(Cursor{0, 0, false, CursorShape::underline});
  // What the notice wrote is not modelled: the next frame draws everything.
  encoder_.forget();
  return bytes;
}

// The terminal cursor always stands at the screen's cursor (the frame ends there), so
// screen readers can follow the selection even while it is hidden.
std::string Presenter::cursor_bytes(const Cursor& cursor) {
  std::string out;
  if (!cursor.visible) {
    if (shown_visibility_ != Visibility::hidden) out += cursor_.hide;
    shown_visibility_ = Visibility::hidden;
    return out;
  }
  // Without DECSCUSR, the "very visible" cursor is the nearest thing to a block.
  const bool strong =
      cursor_.block.empty() && cursor.shape == CursorShape::block && !cursor_.show_strongly.empty();
  const Visibility visibility = strong ? Visibility::strong : Visibility::shown;
  const bool shown_again = shown_visibility_ != visibility;
  if (shown_again) out += cursor_.show + (strong ? cursor_.show_strongly : std::string());
  shown_visibility_ = visibility;
  if (!cursor_.block.empty() && (shown_again || shown_shape_ != cursor.shape)) {
    out += cursor.shape == CursorShape::block ? cursor_.block : cursor_.underline;
    shown_shape_ = cursor.shape;
  }
  return out;
}

std::string Presenter::farewell(bool clear) {
  std::string out = clear ? encoder_.clear_in_default_colours() : encoder_.reset_pen();
  if (shown_visibility_ != Visibility::shown) out += cursor_.show;
  if (shown_shape_ && !cursor_.reset_shape.empty()) out += cursor_.reset_shape;
  encoder_.forget();
  shown_visibility_ = Visibility::unknown;
  shown_shape_.reset();
  redraw_all_ = true;
  return out;
}

}  // namespace platform::terminal
