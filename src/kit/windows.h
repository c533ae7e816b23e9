// The window stack. Each window owns the cells of its rectangle (border included),
// its text cursor and its text attribute; the physical screen is composed from the
// base layer and the stack, bottom to top, with each drop shadow darkening what lies
// under it. Closing or activating a window is a change of the stack, nothing more.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace kit {

using platform::Cell;
using platform::TextScreen;

struct Rect {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

// Border styles 0 to 5; 5 has no border.
inline constexpr int kBorderSingle = 0;
inline constexpr int kBorderDouble = 1;
inline constexpr int kBorderNone = 5;

inline constexpr int kCentreHorizontal = 1;
inline constexpr int kCentreVertical = 2;
inline constexpr int kCentreBoth = 3;

enum class TitlePos { centred = 2, right = 3 };

class Window {
 public:
  Window(int handle, Rect rect, int style, std::uint8_t border_attr, std::uint8_t text_attr);

  int handle() const { return handle_; }
  const Rect& rect() const { return rect_; }
  bool has_border() const { return has_border_; }
  // Interior size and origin in screen coordinates.
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  int first_row() const { return rect_.top + (has_border() ? 1 : 0); }
  int first_col() const { return rect_.left + (has_border() ? 1 : 0); }

  // A cell of the window by screen position (border included). Pre: inside rect.
  // Inline, as every character written goes through here.
  Cell& cell(int screen_row, int screen_col) {
    return cells_[static_cast<std::size_t>((screen_row - rect_.top) * width_ +
                                           (screen_col - rect_.left))];
  }
  const Cell& cell(int screen_row, int screen_col) const {
    return cells_[static_cast<std::size_t>((screen_row - rect_.top) * width_ +
                                           (screen_col - rect_.left))];
  }
  // An interior cell; false when outside the interior.
  bool put(int r, int c, Cell v) {
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) return false;
    cell(first_row() + r, first_col() + c) = v;
    return true;
  }
  const Cell& interior(int r, int c) const { return cell(first_row() + r, first_col() + c); }

  // Blanks the interior in `attr`; cursor to 0,0.
  void clear(std::uint8_t attr);
  // Moves the interior up one row; the new last row is blank in the text attribute.
  void scroll_up();

  std::uint8_t text_attr = 0x07;
  int row = 0;  // text cursor, interior coordinates; may stand one past the last row/column
  int col = 0;
  // Text output goes to the next row as soon as a character fills the last column,
  // rather than just before the next character (the help window's rule: a line that
  // fills the row leaves the row after it empty).
  bool wrap_when_full = false;
  bool shadow = false;
  std::uint8_t shadow_attr = 0x00;

 private:
  int handle_;
  Rect rect_;
  bool has_border_;
  int width_;        // of the whole rectangle
  int rows_, cols_;  // of the interior
  std::vector<Cell> cells_;
};

class Windows {
 public:
  explicit Windows(bool colour) : colour_(colour) {}

  bool colour() const { return colour_; }
  // What lies under every window.
  TextScreen& base() { return base_; }

  // Opens and activates a window; interior blank in `text_attr`, cursor at 0,0.
  int open(Rect r, int style, std::uint8_t border_attr, std::uint8_t text_attr);
  // The rectangle only gives the size; `flags` choose the axes to centre on.
  int open_centred(int flags, Rect r, int style, std::uint8_t border_attr, std::uint8_t text_attr);
  // Closes the active window; the one below becomes active. Nothing when none is open.
  void close();
  // Handle of the active window, 0 when none.
  int active() const;
  // Makes a window the active one and brings it to the front; false when unknown.
  bool activate(int handle);
  bool is_open(int handle) const;
  // The window that shows at a screen cell (the top-most one holding it), 0 for the
  // base layer.
  int window_at(int row, int col) const;

  // Pre: a window is open.
  Window& win();
  const Window& win() const;
  Window* find(int handle);

  void set_title(std::string_view title, TitlePos pos, std::uint8_t attr);
  void add_shadow(std::uint8_t attr);
  // Writes text on the bottom border, `offset` columns right of the left border.
  void put_bottom_border(int offset, std::string_view text, std::uint8_t attr);

  // The text cursor: hiding keeps its shape, showing brings that shape back.
  void show_cursor() { cursor_visible_ = true; }
  void hide_cursor() { cursor_visible_ = false; }
  bool cursor_visible() const { return cursor_visible_; }
  void set_cursor_shape(platform::CursorShape s) { cursor_shape_ = s; }
  platform::CursorShape cursor_shape() const { return cursor_shape_; }

  // Composes base, windows and shadows; the screen cursor stands at the active
  // window's text cursor (also while hidden, so screen readers can follow it).
  void compose(TextScreen& out) const;

  // Run for a BEL written through the text output.
  std::function<void()> on_beep;

 private:
  bool colour_;
  TextScreen base_;
  std::vector<Window> stack_;  // bottom first; the active window is last
  int next_handle_ = 1;
  bool cursor_visible_ = true;
  platform::CursorShape cursor_shape_ = platform::CursorShape::underline;
};

// Where a centred window lands: the height and width of `r` kept, top and/or left set
// so the window stands in the middle of the 80x25 screen.
Rect centred(int flags, Rect r);

// The first column of a title, counted from the first interior column, and the part
// of it that fits.
struct TitlePlacement {
  int offset;
  std::string_view text;
};
TitlePlacement place_title(int interior_width, std::string_view title, TitlePos pos);

}  // namespace kit
