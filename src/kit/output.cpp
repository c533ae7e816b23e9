#include "kit/output.h"

#include <string>

namespace kit {
namespace {

void print_one(Windows& ws, Window& w, unsigned char c) {
  switch (c) {
    case '\n':
      if (w.row >= w.rows()) {
        w.scroll_up();
        w.row = w.rows();
      } else {
        ++w.row;
      }
      w.col = 0;
      return;
    case '\r':
      w.col = 0;
      return;
    case 7:
      if (ws.on_beep) ws.on_beep();
      return;
    case '\b':
      if (w.col > 0) {
        --w.col;
      } else if (w.row > 0) {
        --w.row;
        w.col = w.cols() - 1;
      }
      return;
    case '\t':
      w.col = (w.col / 8 + 1) * 8;
      return;
    default:
      break;
  }
  if (w.rows() == 0 || w.cols() == 0) return;
  if (w.col >= w.cols()) {
    w.col = 0;
    ++w.row;
  }
  while (w.row >= w.rows()) {
    w.scroll_up();
    w.row = w.rows() - 1;
  }
  w.put(w.row, w.col, {c, w.text_attr});
  ++w.col;
}

}  // namespace

int shown_length(std::string_view text) {
  int n = 0;
  for (char c : text)
    if (static_cast<unsigned char>(c) > 31) ++n;
  return n;
}

void put_text(Windows& ws, std::string_view text) {
  if (ws.active() == 0) return;
  Window& w = ws.win();
  for (char c : text) print_one(ws, w, static_cast<unsigned char>(c));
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
  put_from(ws, span < 0 ? -1 : span / 2, text);
}

void put_right(Windows& ws, std::string_view text) {
  if (ws.active() == 0) return;
  const Rect& r = ws.win().rect();
  const int len = shown_length(text);
  if (len > r.right - r.left) return;
  put_from(ws, r.right - r.left - len - 1, text);
}

void put_wrapped(Windows& ws, std::string_view text) {
  if (ws.active() == 0) return;
  Window& w = ws.win();
  const int width = w.cols();
  std::string word;
  for (char ch : text) {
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
