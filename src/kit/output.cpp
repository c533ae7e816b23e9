/*
 * Prints text into a window by handing each character to output_rules, with WindowSurface carrying
 * out the scrolling, cell writes and beeps. The centred, right-aligned and wrapped forms work out
 * where text goes and then print through put_text(), so they move the window's cursor too.
 * write_at() bypasses the rules and leaves the cursor alone.
 */
#include "kit/output.h"

#include <string>

#include "kit/output_rules.h"

namespace kit {
namespace {

// Printing into the window itself.
struct WindowSurface {
  Windows& ws;
  Window& w;
  void scroll() { w.scroll_up(); }
  // The rules put only inside the interior.
  void put(int row, int col, unsigned char c) {
    w.cell(w.first_row() + row, w.first_col() + col) = {c, w.text_attr};
  }
  void beep() {
    if (ws.on_beep) ws.on_beep();
  }
};

}  // namespace

int shown_length(std::string_view text) {
  int n = 0;
  for (char c : text)
    if (static_cast<unsigned char>(c) > 31) ++n;
  return n;
}

void put_text(Windows& ws, std::string_view text) {
  if (ws.active() == 0) return;
  put_text(ws, ws.win(), text);
}

void put_text(Windows& ws, Window& w, std::string_view text) {
  WindowSurface surface{ws, w};
  const output_rules::Frame frame{w.rows(), w.cols(), w.wrap_when_full};
  output_rules::Place at{w.row, w.col};
  for (char c : text) output_rules::print(surface, frame, at, static_cast<unsigned char>(c));
  w.row = at.row;
  w.col = at.col;
}

void put_char(Windows& ws, char c) { put_text(ws, std::string_view(&c, 1)); }

namespace {
void put_from(Windows& ws, int start, std::string_view text) {
  if (ws.active() == 0 || start < 0) return;
  ws.win().col = start;
  put_text(ws, text);
}
}  // namespace

void put_centred(Windows& ws, std::string_view text) {
  if (ws.active() == 0) return;
  const Rect& r = ws.win().rect();
  const int span = r.right - r.left - shown_length(text);
  // The sign is tested before halving, because -1 / 2 is 0 and a text one too long would be
  // printed. With right - left 39 and 10 characters, 29 / 2 starts at column 14.
  put_from(ws, span < 0 ? -1 : span / 2, text);
}

void put_right(Windows& ws, std::string_view text) {
  if (ws.active() == 0) return;
  const Rect& r = ws.win().rect();
  const int len = shown_length(text);
  if (len > r.right - r.left) return;
  // A length equal to right - left gives -1, which put_from() skips.
  put_from(ws, r.right - r.left - len - 1, text);
}

void put_wrapped(Windows& ws, std::string_view text) {
  if (ws.active() == 0) return;
  Window& w = ws.win();
  const int width = w.cols();
  std::string word;
  for (char ch : text) {
    // Counts the word held back: at width 10 and column 4, six held letters make 10, and the next
    // character moves the word down.
    const bool overflows = w.col + static_cast<int>(word.size()) >= width;
    if (!overflows) {
      if (ch == ' ') {
        if (w.col == 0 && word.empty()) continue;
        word += ch;
        put_text(ws, word);
        word.clear();
      } else {
        word += ch;
      }
    } else if (static_cast<int>(word.size()) < width) {
      put_text(ws, "\n");
      put_text(ws, word);
      word.assign(1, ch);
    } else {
      const int row_before = w.row;
      // A word that fills a whole row cannot be kept whole by moving it, so it is split here.
      put_text(ws, word);
      word.clear();
      if (w.row == row_before) put_text(ws, "\n");
      if (ch != ' ') word.assign(1, ch);
    }
  }
  put_text(ws, word);
}

void go_to(Windows& ws, int row, int col) {
  if (ws.active() == 0) return;
  ws.win().row = row;
  ws.win().col = col;
}

void write_at(Windows& ws, int row, int col, std::string_view text, std::uint8_t attr) {
  if (ws.active() == 0) return;
  Window& w = ws.win();
  for (std::size_t i = 0; i < text.size(); ++i)
    w.put(row, col + static_cast<int>(i), {static_cast<std::uint8_t>(text[i]), attr});
}

}  // namespace kit
