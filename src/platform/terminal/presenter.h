// Presenting a frame: the latest screen the program gave, written as one frame (its
// cells, the cursor's place, visibility and shape, and the bell) when the session
// says so. Also what shows instead while the terminal is too small, and what the
// screen leaves behind when the terminal is given back.
#pragma once

#include <optional>
#include <string>

#include "platform/screen.h"
#include "platform/terminal/encoder.h"
#include "platform/terminal/terminal_output.h"

namespace platform::terminal {

// The cursor's strings, from terminfo or, for xterm-like terminals without them, the
// DEC private mode that every such terminal knows.
struct CursorStrings {
  std::string hide, show, show_strongly;  // civis, cnorm, cvvis
  // Ss (DECSCUSR) filled in for a blinking block and a blinking underline; empty
  // where the terminal cannot change the shape.
  std::string block, underline;
  std::string reset_shape;  // Se
};

class Presenter {
 public:
  // `part_budget`: on a slow line a frame goes out in parts of about so many bytes,
  // one part each time the line has taken the last, so that a newer frame takes over
  // from an older one as soon as it comes (FrameEncoder::encode_part).
  Presenter(TerminalOutput& out, FrameEncoder encoder, CursorStrings cursor, std::string bell,
            std::size_t part_budget = FrameEncoder::kWholeFrame);

  // The terminal's size is now rows x cols (or, after a stop, it holds anything):
  // the next frame draws everything, centred.
  void resize(int rows, int cols);
  // Keeps `screen` as the frame to write.
  void present(const TextScreen& screen);
  void beep() { bell_ = true; }
  // A frame (or the rest of one, or the bell) waits to be written.
  bool pending() const { return pending_; }
  void write_pending();
  // The notice shows instead of the screen (the terminal is too small).
  bool notice_shown() const { return notice_shown_; }
  const Placement& placement() const { return placement_; }
  // The bytes that leave the pen normal and the cursor visible in its usual shape,
  // after a clear in the terminal's own colours when `clear`. Afterwards nothing of
  // what the terminal shows is known.
  std::string farewell(bool clear);

 private:
  std::string cursor_bytes(const Cursor& cursor);
  std::string notice_bytes();

  TerminalOutput& out_;
  FrameEncoder encoder_;
  CursorStrings cursor_;
  std::string bell_string_;
  std::size_t part_budget_;
  Placement placement_;
  std::optional<TextScreen> latest_;
  bool pending_ = false;
  bool bell_ = false;
  bool redraw_all_ = true;
  bool notice_shown_ = false;
  enum class Visibility { unknown, hidden, shown, strong };
  Visibility shown_visibility_ = Visibility::unknown;
  std::optional<CursorShape> shown_shape_;
};

}  // namespace platform::terminal
