/*
 * Keeps each window as its own block of character cells and builds the physical screen from them
 * on request. Opening, closing and activating only change the stack, whose last element is the
 * active window that titles, shadows and border text go to. Nothing shows until compose() paints
 * the base layer and then the windows from the bottom up. Handles count up from 1, so 0 can stand
 * for no window. The windows live in a vector, so a reference or pointer to one holds only until
 * the stack next changes.
 */
#include "kit/windows.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace kit {
namespace {

// top-left, top, top-right, left, right, bottom-left, bottom, bottom-right
constexpr std::array<std::array<std::uint8_t, 8>, 5> kBorders = {{
    {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9},
    {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC},
    {0xD6, 0xC4, 0xB7, 0xBA, 0xBA, 0xD3, 0xC4, 0xBD},
    {0xD5, 0xCD, 0xB8, 0xB3, 0xB3, 0xD4, 0xCD, 0xBE},
    {0xDC, 0xDC, 0xDC, 0xDD, 0xDE, 0xDF, 0xDF, 0xDF},
}};

}  // namespace

// The sizes are worked out in declaration order, so has_border_ must stay declared before rows_
// and cols_. Rows 5 to 10 and columns 10 to 29 with a border give a width of 20 and an interior of
// 4 by 18.
Window::Window(int handle, Rect rect, int style, std::uint8_t border_attr, std::uint8_t attr)
    : text_attr(attr),
      handle_(handle),
      rect_(rect),
      has_border_(style != kBorderNone),
      width_(rect.right - rect.left + 1),
      rows_(std::max(0, rect.bottom - rect.top + 1 - (has_border() ? 2 : 0))),
      cols_(std::max(0, width_ - (has_border() ? 2 : 0))) {
  const int h = rect.bottom - rect.top + 1;
  const int w = width_;
  cells_.assign(static_cast<std::size_t>(std::max(h, 0) * std::max(w, 0)), Cell{' ', attr});
  // A border needs two rows and two columns; in anything smaller the cells stay blank.
  if (has_border() && style >= 0 && style < 5 && h >= 2 && w >= 2) {
    const auto& b = kBorders[static_cast<std::size_t>(style)];
    for (int c = rect.left; c <= rect.right; ++c) {
      cell(rect.top, c) = {b[1], border_attr};
      cell(rect.bottom, c) = {b[6], border_attr};
    }
    for (int r = rect.top; r <= rect.bottom; ++r) {
      cell(r, rect.left) = {b[3], border_attr};
      cell(r, rect.right) = {b[4], border_attr};
    }
    // The corners come last because both loops above have written edge characters there.
    cell(rect.top, rect.left) = {b[0], border_attr};
    cell(rect.top, rect.right) = {b[2], border_attr};
    cell(rect.bottom, rect.left) = {b[5], border_attr};
    cell(rect.bottom, rect.right) = {b[7], border_attr};
  }
}

void Window::clear(std::uint8_t attr) {
  if (cols() > 0)
    for (int r = 0; r < rows(); ++r)
      std::fill_n(&cell(first_row() + r, first_col()), cols(), Cell{' ', attr});
  row = 0;
  col = 0;
}

void Window::scroll_up() {
  // Row by row as whole runs: long help texts scroll once per line.
  const int n = cols();
  // Without this test, a bordered window with no interior rows would have its top border blanked
  // by the final fill.
  if (n == 0 || rows() == 0) return;
  // Runs from the top down, so each row is read before it is overwritten. The text cursor is left
  // for the caller to move.
  for (int r = 1; r < rows(); ++r) {
    const Cell* from = &interior(r, 0);
    std::copy(from, from + n, &cell(first_row() + r - 1, first_col()));
  }
  std::fill_n(&cell(first_row() + rows() - 1, first_col()), n, Cell{' ', text_attr});
}

Rect centred(int flags, Rect r) {
  // h and w are one less than the height and width. Rows 0 to 9 give h = 9 and top = (25 - 9 - 1)
  // / 2 = 7, so bottom is 16.
  const int h = r.bottom - r.top;
  const int w = r.right - r.left;
  if (flags & kCentreVertical) {
    r.top = std::max(0, (TextScreen::kRows - h - 1) / 2);
    r.bottom = r.top + h;
  }
  if (flags & kCentreHorizontal) {
    r.left = std::max(0, (TextScreen::kCols - w - 1) / 2);
    r.right = r.left + w;
  }
  return r;
}

TitlePlacement place_title(int width, std::string_view title, TitlePos pos) {
  if (width < 0) width = 0;
  if (static_cast<int>(title.size()) > width)
    title = title.substr(0, static_cast<std::size_t>(width));
  const int len = static_cast<int>(title.size());
  int offset = 0;
  if (pos == TitlePos::centred) {
    // Width 20 and a title of 5 give 10 - 2 = 8. A title that leaves two columns or fewer starts
    // at 0.
    if (width - 2 > len) offset = width / 2 - len / 2;
  } else {
    int room = width - len;
    // Keeps one column free at the right when there is space: width 20 and length 5 start at 14,
    // but width 7 and length 5 start at 2, flush right.
    if (room > 2) room -= 1;
    if (len < width) offset = room;
  }
  return {offset, title};
}

int Windows::open(Rect r, int style, std::uint8_t border_attr, std::uint8_t text_attr) {
  stack_.emplace_back(next_handle_, r, style, border_attr, text_attr);
  return next_handle_++;
}

int Windows::open_centred(int flags, Rect r, int style, std::uint8_t border_attr,
                          std::uint8_t text_attr) {
  return open(centred(flags, r), style, border_attr, text_attr);
}

void Windows::close() {
  if (!stack_.empty()) stack_.pop_back();
}

int Windows::active() const { return stack_.empty() ? 0 : stack_.back().handle(); }

bool Windows::activate(int handle) {
  auto it = std::find_if(stack_.begin(), stack_.end(),
                         [handle](const Window& w) { return w.handle() == handle; });
  if (it == stack_.end()) return false;
  // Moves the window to the end and keeps the order of the others: A B C with A activated becomes
  // B C A.
  std::rotate(it, it + 1, stack_.end());
  return true;
}

bool Windows::is_open(int handle) const {
  return std::any_of(stack_.begin(), stack_.end(),
                     [handle](const Window& w) { return w.handle() == handle; });
}

int Windows::window_at(int row, int col) const {
  // Searches from the top of the stack down, so the first hit is the window in front. A shadow
  // does not count as part of its window.
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    const Rect& r = it->rect();
    if (row >= r.top && row <= r.bottom && col >= r.left && col <= r.right) return it->handle();
  }
  return 0;
}

Window& Windows::win() {
  assert(!stack_.empty());
  return stack_.back();
}

const Window& Windows::win() const {
  assert(!stack_.empty());
  return stack_.back();
}

// Looking a window up by handle for each use, as TailOutput does, copes with a window closed in
// the meantime: the result is then null.
Window* Windows::find(int handle) {
  for (auto& w : stack_)
    if (w.handle() == handle) return &w;
  return nullptr;
}

void Windows::set_title(std::string_view title, TitlePos pos, std::uint8_t attr) {
  if (stack_.empty()) return;
  Window& w = win();
  if (!w.has_border()) return;
  const auto p = place_title(w.cols(), title, pos);
  for (std::size_t i = 0; i < p.text.size(); ++i)
    w.cell(w.rect().top, w.first_col() + p.offset + static_cast<int>(i)) = {
        static_cast<std::uint8_t>(p.text[i]), attr};
}

void Windows::add_shadow(std::uint8_t attr) {
  if (stack_.empty()) return;
  win().shadow = true;
  win().shadow_attr = attr;
}

void Windows::put_bottom_border(int offset, std::string_view text, std::uint8_t attr) {
  if (stack_.empty()) return;
  Window& w = win();
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Offset 0 is the left corner itself, and the text may cover the right corner but goes no
    // further.
    const int c = w.rect().left + offset + static_cast<int>(i);
    if (c > w.rect().right) break;
    w.cell(w.rect().bottom, c) = {static_cast<std::uint8_t>(text[i]), attr};
  }
}

void Windows::compose(TextScreen& out) const {
  out = base_;
  for (const Window& w : stack_) {
    const Rect& r = w.rect();
    // A window may hang over the screen's edge, so only the columns and rows on the screen are
    // copied.
    const int first = std::max(r.left, 0);
    const int last = std::min(r.right, TextScreen::kCols - 1);
    if (first <= last)
      for (int row = std::max(r.top, 0); row <= std::min(r.bottom, TextScreen::kRows - 1); ++row) {
        const Cell* from = &w.cell(row, first);
        std::copy(from, from + (last - first + 1), &out.at(row, first));
      }
    if (!w.shadow) continue;
    auto darken = [&](int row, int c) {
      if (!TextScreen::contains(row, c)) return;
      Cell& cell = out.at(row, c);
      // Changes the colours but keeps the character and the cell's top attribute bit: shadow 0x08
      // over 0x9F gives 0x88.
      cell.attr = static_cast<std::uint8_t>(w.shadow_attr | (cell.attr & 0x80));
    };
    // The shadow is set one row down and two columns right. A window on rows 5 to 10 and columns
    // 10 to 30 darkens columns 31 and 32 on rows 6 to 10, then columns 12 to 32 on row 11.
    for (int row = r.top + 1; row <= r.bottom; ++row) {
      darken(row, r.right + 1);
      darken(row, r.right + 2);
    }
    for (int c = r.left + 2; c <= r.right + 2; ++c) darken(r.bottom + 1, c);
  }
  out.cursor.visible = cursor_visible_;
  out.cursor.shape = cursor_shape_;
  if (!stack_.empty()) {
    const Window& w = stack_.back();
    // The text cursor may stand past the last row or column, so it is shown on the nearest
    // interior cell, then held to the screen.
    out.cursor.row = std::clamp(w.first_row() + std::min(w.row, std::max(w.rows() - 1, 0)), 0,
                                TextScreen::kRows - 1);
    out.cursor.col = std::clamp(w.first_col() + std::min(w.col, std::max(w.cols() - 1, 0)), 0,
                                TextScreen::kCols - 1);
  }
}

}  // namespace kit
