#include "platform/terminal/encoder.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace platform::terminal {
namespace {

constexpr int kRows = TextScreen::kRows;
constexpr int kCols = TextScreen::kCols;
constexpr std::size_t kCells = static_cast<std::size_t>(kRows * kCols);

// What a blank shows when the pen has the terminal's own colours: its background, or
// (in reverse video) its foreground.
constexpr int kDefaultBackground = 16;
constexpr int kDefaultForeground = 17;
constexpr int kShownColours = 18;

constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;
constexpr std::uint32_t kBlankLook = 0x80000000u;

// A frame that changes this many cells may be cheaper after a whole-screen erase;
// for fewer, trying it is not worth the time.
constexpr int kClearWorthTrying = 400;

// Rows are compared as bytes.
static_assert(sizeof(Cell) == 2 && std::has_unique_object_representations_v<Cell>);

constexpr std::size_t index(int r, int c) { return static_cast<std::size_t>(r * kCols + c); }

// The remembered motions and attribute changes are dropped once there are this many,
// so that a long session on a large terminal keeps them small.
constexpr std::size_t kMostRemembered = 4096;

// "ESC [ digits-and-semicolons m" at the start of `s`: its length, or 0.
std::size_t attribute_change_length(std::string_view s) {
  if (s.size() < 3 || s[0] != '\x1b' || s[1] != '[') return 0;
  std::size_t i = 2;
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
  return (i < s.size() && s[i] == 'm') ? i + 1 : 0;
}

}  // namespace

std::string merge_attribute_changes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  bool pending = false;  // `out` ends with an attribute change that the next may join
  while (!bytes.empty()) {
    const std::size_t n = attribute_change_length(bytes);
    if (n == 0) {
      const std::size_t plain = std::min(bytes.find('\x1b', 1), bytes.size());
      out.append(bytes.substr(0, plain));
      bytes.remove_prefix(plain);
      pending = false;
      continue;
    }
    const std::string_view params = bytes.substr(2, n - 3);
    if (pending) {
      out.pop_back();  // its 'm'
      // A reset without parameters needs its 0 once another change follows it.
      if (out.back() == '[') out += '0';
      out += ';';
      out.append(params.empty() ? std::string_view("0") : params);
    } else {
      out.append("\x1b[").append(params);
    }
    out += 'm';
    pending = true;
    bytes.remove_prefix(n);
  }
  return out;
}

FrameEncoder::FrameEncoder(Capabilities caps, const GlyphTable& glyphs, ColourDepth depth)
    : caps_(std::move(caps)), depth_(depth), glyphs_(std::make_unique<GlyphTable>(glyphs)) {
  const bool mono = depth_ == ColourDepth::monochrome;
  emphasis_underlines_ = mono && caps_.bold.empty() && !caps_.underline.empty();
  reset_leaves_line_drawing_ =
      !caps_.leave_line_drawing.empty() &&
      caps_.reset_attributes.find(caps_.leave_line_drawing) != std::string::npos;
  if (!caps_.repeat.empty()) {
    // The repeat must be usable after any glyph, UTF-8 ones too: its string has to
    // be the character followed by a sequence that repeats the one before it.
    const std::string sample = caps_.format(caps_.repeat, 'x', 3);
    can_repeat_ = sample.size() > 1 && sample[0] == 'x' && sample.find('x', 1) == std::string::npos;
  }

  // Bytes that send the same text in the same character set draw alike. Each glyph's
  // text and set packed into a number (a text too long for that keeps a number of its
  // own); the bytes are taken in order, so the id of each group is its lowest byte.
  // The numbers seen go into a small open-addressed table, which costs less at start-up
  // than sorting them.
  constexpr std::size_t kSlots = 512;
  std::array<std::uint64_t, kSlots> seen_keys{};
  std::array<std::int16_t, kSlots> seen_ids;
  seen_ids.fill(-1);
  for (int b = 0; b < 256; ++b) {
    const Glyph& g = (*glyphs_)[static_cast<std::size_t>(b)];
    std::uint64_t key = 0;
    if (g.text.size() <= 6) {
      for (std::size_t i = 0; i < g.text.size(); ++i)
        key |= static_cast<std::uint64_t>(static_cast<unsigned char>(g.text[i])) << (8 * i);
      key |= static_cast<std::uint64_t>(g.text.size()) << 48 | (g.line_drawing ? 1ull << 52 : 0);
    } else {
      key = 1ull << 56 | static_cast<std::uint64_t>(b);
    }
    std::size_t slot = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 55);
    while (seen_ids[slot] >= 0 && seen_keys[slot] != key) slot = (slot + 1) % kSlots;
    if (seen_ids[slot] < 0) {
      seen_keys[slot] = key;
      seen_ids[slot] = static_cast<std::int16_t>(b);
    }
    glyph_id_[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(seen_ids[slot]);
    glyph_is_space_[static_cast<std::size_t>(b)] = g.text == " " && !g.line_drawing;
    glyph_line_drawing_[static_cast<std::size_t>(b)] = g.line_drawing;
  }

  // Attributes whose pens are equal draw alike. A pen's colours run from -1 (the
  // terminal's own) to 15.
  constexpr int kColourValues = 17;
  std::array<int, kColourValues * kColourValues * 4> pen_ids;
  pen_ids.fill(-1);
  int next_id = 0;
  for (int a = 0; a < 256; ++a) {
    const TerminalStyle s = style_for(static_cast<std::uint8_t>(a), depth_);
    Style& st = (*styles_)[static_cast<std::size_t>(a)];
    st.pen = Pen{mono ? -1 : s.fg, mono ? -1 : s.bg, s.bold, s.reverse, false};
    st.invisible = s.blank;
    st.blank_allowed = !(st.pen.bold && emphasis_underlines_);
    st.shown_colour = st.pen.reverse ? (st.pen.fg < 0 ? kDefaultForeground : st.pen.fg)
                                     : (st.pen.bg < 0 ? kDefaultBackground : st.pen.bg);
    const std::size_t key =
        static_cast<std::size_t>(((st.pen.fg + 1) * kColourValues + st.pen.bg + 1) * 4 +
                                 (st.pen.bold ? 2 : 0) + (st.pen.reverse ? 1 : 0));
    if (pen_ids[key] < 0) pen_ids[key] = next_id++;
    st.id = pen_ids[key];
  }
  place(Placement{});
}

void FrameEncoder::place(Placement placement) {
  placement_ = placement;
  last_cell_scrolls_ = caps_.auto_margins && !caps_.newline_glitch &&
                       placement.top + kRows == placement.rows &&
                       placement.left + kCols == placement.cols;
  moves_.clear();
  motions_.clear();
  forget();
}

void FrameEncoder::forget() {
  model_->cells.fill(kUnknown);
  model_->pen.reset();
  model_->pen_draws = kUnknown;
  model_->cursor = CursorPos{};
  model_->synced.fill(false);
}

// Before a reset: the normal character set, unless the reset selects it too.
void FrameEncoder::leave_line_drawing_for_reset(const std::optional<Pen>& pen,
                                                std::string& out) const {
  if ((!pen || pen->line_drawing) && !reset_leaves_line_drawing_) out += caps_.leave_line_drawing;
}

std::string FrameEncoder::reset_pen() {
  std::string out;
  leave_line_drawing_for_reset(model_->pen, out);
  out += caps_.reset_attributes;
  model_->pen = caps_.reset_attributes.empty() ? std::nullopt : std::optional<Pen>(Pen{});
  model_->pen_draws = kUnknown;
  return out;
}

std::string FrameEncoder::clear_in_default_colours() {
  std::string out = reset_pen();
  out += caps_.default_colours;
  if (!caps_.clear.empty()) {
    out += caps_.clear;
  } else {
    out += move_string(0, 0);
    out += caps_.erase_below;
  }
  model_->cells.fill(kBlankLook | kDefaultBackground);
  model_->cursor = CursorPos{0, 0, true, false};
  model_->synced.fill(false);
  return out;
}

FrameEncoder::Look FrameEncoder::look_of(const Cell& cell) const {
  const Style& st = (*styles_)[cell.attr];
  if ((st.invisible || glyph_is_space_[cell.ch]) && st.blank_allowed) {
    return kBlankLook | static_cast<Look>(st.shown_colour);
  }
  return (static_cast<Look>(glyph_id_[cell.ch]) << 8) | static_cast<Look>(st.id);
}

bool FrameEncoder::is_blank(Look look) const {
  return look != kUnknown && (look & kBlankLook) != 0;
}

int FrameEncoder::blank_colour(Look look) const { return static_cast<int>(look & 0xFF); }

// Erased cells take the pen's background where the terminal has bce, else its own
// default background.
bool FrameEncoder::erasable(int colour) const {
  if (colour == kDefaultBackground) return true;
  return colour < 16 && caps_.erase_takes_background && depth_ != ColourDepth::monochrome;
}

// The looks of row `r` of `next` into want_; true when one differs from what the
// terminal shows.
bool FrameEncoder::fill_want(const TextScreen& next, int r) {
  const std::size_t row = index(r, 0);
  int from = 0;
  int to = kCols;
  if (model_->synced[static_cast<std::size_t>(r)]) {
    // The terminal shows the looks of `shown` there: only cells that changed since can
    // look different, and the others look as they do now.
    const Cell* shown = &model_->shown[row];
    while (from < kCols && next.at(r, from) == shown[from]) ++from;
    while (to > from && next.at(r, to - 1) == shown[to - 1]) --to;
    std::copy_n(&model_->cells[row], from, &(*want_)[row]);
    std::copy(&model_->cells[row + static_cast<std::size_t>(to)], &model_->cells[row + kCols],
              &(*want_)[row + static_cast<std::size_t>(to)]);
  }
  bool differs = false;
  for (int c = from; c < to; ++c) {
    const std::size_t i = row + static_cast<std::size_t>(c);
    (*want_)[i] = look_of(next.at(r, c));
    differs = differs || (*want_)[i] != model_->cells[i];
  }
  return differs;
}

FrameEncoder::Part FrameEncoder::encode_part(const TextScreen& next, std::size_t budget) {
  // Only rows that are not known to show the same cells need their looks; on a key
  // that is two or three rows of the 25.
  Rows rows{};
  int changed = 0;
  for (int r = 0; r < kRows; ++r) {
    const std::size_t first = index(r, 0);
    rows[static_cast<std::size_t>(r)] =
        !model_->synced[static_cast<std::size_t>(r)] ||
        std::memcmp(&next.at(r, 0), &model_->shown[first], sizeof(Cell) * kCols) != 0;
    if (!rows[static_cast<std::size_t>(r)] || !fill_want(next, r)) continue;
    for (int c = 0; c < kCols; ++c)
      changed += (*want_)[first + static_cast<std::size_t>(c)] !=
                 model_->cells[first + static_cast<std::size_t>(c)];
  }

  if (changed < kClearWorthTrying || caps_.clear.empty())
    return encode_with(*model_, rows, next, false, 0, budget);
  // Where nothing on the terminal is known every cell has to be sent, so the erase,
  // which leaves the most frequent blanks already drawn, is taken without trying
  // both.
  const bool nothing_known =
      std::all_of(model_->cells.begin(), model_->cells.end(), [](Look l) { return l == kUnknown; });

  // A frame that changes much may cost less after a whole-screen erase in the colour
  // most of its blanks show: both are tried on the whole frame.
  Rows all;
  all.fill(true);
  std::array<int, kShownColours> blanks{};
  for (int r = 0; r < kRows; ++r) {
    if (!rows[static_cast<std::size_t>(r)]) fill_want(next, r);
    for (int c = 0; c < kCols; ++c) {
      const Look look = (*want_)[index(r, c)];
      if (is_blank(look)) ++blanks[static_cast<std::size_t>(blank_colour(look))];
    }
  }
  int best = -1;
  for (int k = 0; k < kShownColours; ++k) {
    // Erasing the whole terminal also erases the margin around a centred screen,
    // which must keep the terminal's own colours.
    const bool allowed = erasable(k) && (placement_.fills_terminal() || k == kDefaultBackground);
    if (allowed &&
        (best < 0 || blanks[static_cast<std::size_t>(k)] > blanks[static_cast<std::size_t>(best)]))
      best = k;
  }
  const bool can_clear = best >= 0 && blanks[static_cast<std::size_t>(best)] > 0;
  if (can_clear && nothing_known) return encode_with(*model_, all, next, true, best, budget);
  auto plain = std::make_unique<Model>(*model_);
  Part bytes = encode_with(*plain, all, next, false, 0, kWholeFrame);
  bool clear_first = false;
  auto cleared = std::make_unique<Model>(*model_);
  if (can_clear) {
    const Part alternative = encode_with(*cleared, all, next, true, best, kWholeFrame);
    if (alternative.bytes.size() < bytes.bytes.size()) {
      clear_first = true;
      bytes = alternative;
    }
  }
  if (budget == kWholeFrame) {
    model_ = clear_first ? std::move(cleared) : std::move(plain);
    return bytes;
  }
  return encode_with(*model_, all, next, clear_first, best, budget);
}

FrameEncoder::Part FrameEncoder::encode_with(Model& m, const Rows& rows, const TextScreen& next,
                                             bool clear_first, int clear_colour,
                                             std::size_t budget) {
  Part part;
  std::string& out = part.bytes;
  // Enough for a key's repaint without growing the string on the way.
  out.reserve(256);
  if (clear_first) {
    set_pen(m, out, blank_pen(m.pen, clear_colour));
    out += caps_.clear;
    m.cells.fill(kBlankLook | static_cast<Look>(clear_colour));
    m.cursor = CursorPos{0, 0, true, false};
    m.synced.fill(false);
  }
  // Writing the terminal's bottom-right cell would scroll it: that cell is left as
  // it is.
  const Look last_wanted = (*want_)[kCells - 1];
  if (last_cell_scrolls_) (*want_)[kCells - 1] = m.cells[kCells - 1];
  for (int r = 0; r < kRows; ++r) {
    const auto row = static_cast<std::size_t>(r);
    if (!rows[row]) continue;
    if (!out.empty() && out.size() >= budget) {
      part.complete = false;
      break;
    }
    encode_row(m, out, r, *want_, next);
    std::copy(&next.at(r, 0), &next.at(r, 0) + kCols, &m.shown[index(r, 0)]);
    // A bottom-right cell left as it was keeps its row from counting as shown.
    m.synced[row] = r < kRows - 1 || m.cells[kCells - 1] == last_wanted;
  }
  (*want_)[kCells - 1] = last_wanted;
  if (!part.complete) return part;
  const int row = std::clamp(next.cursor.row, 0, kRows - 1);
  const int col = std::clamp(next.cursor.col, 0, kCols - 1);
  move_to(m, out, placement_.top + row, placement_.left + col, false);
  return part;
}

void FrameEncoder::encode_row(Model& m, std::string& out, int r,
                              const std::array<Look, kCells>& want, const TextScreen& next) {
  const auto differs = [&](int c) { return want[index(r, c)] != m.cells[index(r, c)]; };
  int first = 0;
  while (first < kCols && !differs(first)) ++first;
  if (first == kCols) return;
  int last = kCols - 1;
  while (!differs(last)) --last;
  const int trow = placement_.top + r;
  const int tleft = placement_.left;

  // A tail of blanks in one colour can be erased in one go.
  int zone_end = last + 1;
  int erase_from = -1;
  std::string erase;
  const Look tail = want[index(r, kCols - 1)];
  if (is_blank(tail) && erasable(blank_colour(tail))) {
    int start = kCols - 1;
    while (start > 0 && want[index(r, start - 1)] == tail) --start;
    if (last >= start) {
      int e = start;
      while (!differs(e)) ++e;
      const bool right_edge = tleft + kCols == placement_.cols;
      if (!caps_.erase_line.empty() && (right_edge || blank_colour(tail) == kDefaultBackground))
        erase = caps_.erase_line;
      else if (!caps_.erase_count.empty())
        erase = counted(erase_, caps_.erase_count, kCols - e);
      // What writing the changed cells would cost at the least: a byte each, and a
      // move between separate groups.
      std::size_t writing = 0;
      for (int c = e; c < kCols; ++c) {
        if (!differs(c)) continue;
        ++writing;
        if (c > e && !differs(c - 1)) writing += 3;
      }
      if (!erase.empty() && erase.size() < writing) {
        zone_end = e;
        erase_from = e;
      }
    }
  }

  int c = first;
  while (c < zone_end) {
    if (!differs(c)) {
      ++c;
      continue;
    }
    c = emit_run(m, out, r, c, zone_end, want, next);
    // Unchanged cells between changes: written again when that costs no more than
    // moving over them and the pen already draws them.
    while (c < zone_end) {
      int d = c;
      while (d < zone_end && !differs(d)) ++d;
      if (d == zone_end) {
        c = zone_end;
        break;
      }
      std::size_t rewrite = 0;
      for (int x = c; x < d && rewrite != std::string::npos; ++x) {
        const Cell& cell = next.at(r, x);
        if (!m.pen || !pen_draws(*m.pen, cell, want[index(r, x)])) {
          rewrite = std::string::npos;
          break;
        }
        rewrite += is_blank(want[index(r, x)]) ? 1 : (*glyphs_)[cell.ch].text.size();
      }
      if (rewrite == std::string::npos || rewrite > motion(m.cursor, trow, tleft + d).size()) break;
      for (int x = c; x < d; ++x) write_cell(m, out, r, x, next, want[index(r, x)]);
      c = emit_run(m, out, r, d, zone_end, want, next);
    }
  }

  if (erase_from >= 0) {
    move_to(m, out, trow, tleft + erase_from, false);
    set_pen(m, out, blank_pen(m.pen, blank_colour(tail)));
    out += erase;
    for (int x = erase_from; x < kCols; ++x) mark(m, r, x, tail);
  }
}

// Pre: the cell at `c` differs. Writes from `c` while cells differ, up to `end`;
// returns the column after the last one written.
int FrameEncoder::emit_run(Model& m, std::string& out, int r, int c, int end,
                           const std::array<Look, kCells>& want, const TextScreen& next) {
  const int trow = placement_.top + r;
  const int tleft = placement_.left;
  while (c < end && want[index(r, c)] != m.cells[index(r, c)]) {
    move_to(m, out, trow, tleft + c, true);
    // The next character must be written where a pending wrap puts it.
    const bool must_write = m.cursor.wrap_pending;
    const Look look = want[index(r, c)];
    int n = 1;
    while (c + n < end && want[index(r, c + n)] == look) ++n;
    while (n > 1 && want[index(r, c + n - 1)] == m.cells[index(r, c + n - 1)]) --n;
    if (n < 2) {
      write_cell(m, out, r, c, next, look);
      ++c;
      continue;
    }
    const Cell& cell = next.at(r, c);
    const bool blank = is_blank(look);
    const std::size_t glyph_bytes = blank ? 1 : (*glyphs_)[cell.ch].text.size();
    const std::size_t writing = glyph_bytes * static_cast<std::size_t>(n);
    const std::size_t repeating =
        can_repeat_ ? glyph_bytes + repeat_tail(n - 1).size() : std::string::npos;
    std::size_t erasing = std::string::npos;
    if (blank && erasable(blank_colour(look)) && !caps_.erase_count.empty() && !must_write) {
      erasing = counted(erase_, caps_.erase_count, n).size();
      CursorPos after{trow, tleft + c, true, false};
      if (c + n < end) erasing += motion(after, trow, tleft + c + n).size();
    }
    if (erasing < writing && erasing < repeating) {
      set_pen(m, out, blank_pen(m.pen, blank_colour(look)));
      out += counted(erase_, caps_.erase_count, n);
      for (int x = c; x < c + n; ++x) mark(m, r, x, look);
    } else if (repeating < writing) {
      // Some emulators (libvterm before 0.3 among them) take a repeat that leaves the
      // cursor in the last column for one that wrote there, and wrap the next
      // character: such a run ends with a plain write instead.
      const bool ends_before_last_column = tleft + c + n == placement_.cols - 1;
      const int repeats = ends_before_last_column ? n - 1 : n;
      write_cell(m, out, r, c, next, look);
      if (repeats > 1) out += repeat_tail(repeats - 1);
      for (int x = c + 1; x < c + repeats; ++x) mark(m, r, x, look);
      wrote_at(m, trow, tleft + c + repeats - 1);
      if (ends_before_last_column) write_cell(m, out, r, c + n - 1, next, look);
    } else {
      for (int x = c; x < c + n; ++x) write_cell(m, out, r, x, next, look);
    }
    c += n;
  }
  return c;
}

void FrameEncoder::write_cell(Model& m, std::string& out, int r, int c, const TextScreen& next,
                              Look look) {
  const Cell& cell = next.at(r, c);
  const bool blank = is_blank(look);
  // Whether the pen draws a cell depends on its look alone for a blank, and on its
  // attribute's pen and the glyph's character set otherwise: cells that need what the
  // last one needed are drawn by the pen that drew it.
  const Look need =
      blank ? look : (look & 0xFFu) | (glyph_line_drawing_[cell.ch] ? 0x100u : 0u) | 0x40000000u;
  if (need != m.pen_draws && (!m.pen || !pen_draws(*m.pen, cell, look))) {
    Pen pen = pen_for(m.pen ? *m.pen : Pen{}, cell, look);
    // A blank takes the pen of the glyph after it where that pen draws it too: one
    // attribute change instead of two.
    if (c + 1 < kCols && blank) {
      const Cell& after = next.at(r, c + 1);
      const Pen following = pen_for(pen, after, look_of(after));
      if (pen_draws(following, cell, look)) pen = following;
    }
    set_pen(m, out, pen);
  }
  m.pen_draws = need;
  if (blank) {
    out += ' ';
  } else {
    const std::string& text = (*glyphs_)[cell.ch].text;
    if (text.size() == 1)
      out += text[0];
    else
      out += text;
  }
  mark(m, r, c, look);
  wrote_at(m, placement_.top + r, placement_.left + c);
}

void FrameEncoder::wrote_at(Model& m, int trow, int tcol) const {
  if (tcol + 1 < placement_.cols) {
    m.cursor = CursorPos{trow, tcol + 1, true, false};
  } else {
    m.cursor = CursorPos{trow, placement_.cols - 1, true, caps_.auto_margins};
  }
}

bool FrameEncoder::pen_draws(const Pen& pen, const Cell& cell, Look look) const {
  if (is_blank(look)) {
    if (pen.bold && emphasis_underlines_) return false;
    const int shown = pen.reverse ? (pen.fg < 0 ? kDefaultForeground : pen.fg)
                                  : (pen.bg < 0 ? kDefaultBackground : pen.bg);
    return shown == blank_colour(look);
  }
  Pen want = (*styles_)[cell.attr].pen;
  want.line_drawing = glyph_line_drawing_[cell.ch];
  return pen == want;
}

FrameEncoder::Pen FrameEncoder::pen_for(const Pen& current, const Cell& cell, Look look) const {
  if (is_blank(look)) return blank_pen(current, blank_colour(look));
  Pen want = (*styles_)[cell.attr].pen;
  want.line_drawing = (*glyphs_)[cell.ch].line_drawing;
  return want;
}

// The pen nearest to `current` that draws (or erases) a blank showing `colour`.
FrameEncoder::Pen FrameEncoder::blank_pen(const std::optional<Pen>& current, int colour) const {
  Pen t = current.value_or(Pen{});
  if (colour == kDefaultForeground) return Pen{-1, -1, false, true, t.line_drawing};
  t.reverse = false;
  if (emphasis_underlines_) t.bold = false;
  if (colour == kDefaultBackground) {
    t.fg = -1;
    t.bg = -1;
  } else {
    t.bg = colour;
  }
  return t;
}

void FrameEncoder::set_pen(Model& m, std::string& out, const Pen& target) {
  if (m.pen && *m.pen == target) return;
  // A pen's colours run from -1 to 15, so each pen fits in 13 bits, and a known one
  // has the 14th set.
  const auto key_of = [](const Pen& p) {
    return static_cast<std::uint32_t>(p.fg + 1) | static_cast<std::uint32_t>(p.bg + 1) << 5 |
           (p.bold ? 1u << 10 : 0u) | (p.reverse ? 1u << 11 : 0u) |
           (p.line_drawing ? 1u << 12 : 0u) | 1u << 13;
  };
  const std::uint32_t key = (m.pen ? key_of(*m.pen) : 0u) << 14 | key_of(target);
  auto it = pen_changes_.find(key);
  if (it == pen_changes_.end()) {
    if (pen_changes_.size() >= kMostRemembered) pen_changes_.clear();
    it = pen_changes_.emplace(key, pen_change(m.pen, target)).first;
  }
  out += it->second;
  m.pen = target;
  m.pen_draws = kUnknown;
}

// The bytes that change the pen from `from` to `target`.
std::string FrameEncoder::pen_change(const std::optional<Pen>& from, const Pen& target) {
  std::string out;
  std::string change;
  // Bold and reverse can only be taken away by a reset, and so can a colour that
  // must become the terminal's own again; the reset takes everything away.
  const bool reset = !from || (from->bold && !target.bold) || (from->reverse && !target.reverse) ||
                     (target.fg < 0 && from->fg >= 0) || (target.bg < 0 && from->bg >= 0);
  Pen p = reset ? Pen{} : *from;
  if (reset) {
    leave_line_drawing_for_reset(from, out);
    change += caps_.reset_attributes;
  }
  if (target.fg >= 0 && p.fg != target.fg)
    change += counted(foreground_, caps_.foreground, target.fg & 15);
  if (target.bg >= 0 && p.bg != target.bg)
    change += counted(background_, caps_.background, target.bg & 15);
  if (target.bold && !p.bold) change += emphasis_underlines_ ? caps_.underline : caps_.bold;
  if (target.reverse && !p.reverse) change += caps_.reverse;
  out += merge_attribute_changes(change);
  if (p.line_drawing != target.line_drawing)
    out += target.line_drawing ? caps_.enter_line_drawing : caps_.leave_line_drawing;
  return out;
}

// `write_follows`: a character is written next, so a pending wrap that lands right
// there needs no move at all.
void FrameEncoder::move_to(Model& m, std::string& out, int trow, int tcol, bool write_follows) {
  const CursorPos& at = m.cursor;
  if (at.known && !at.wrap_pending && at.row == trow && at.col == tcol) return;
  if (write_follows && at.known && at.wrap_pending && trow == at.row + 1 && tcol == 0 &&
      trow < placement_.rows)
    return;
  out += motion(at, trow, tcol);
  m.cursor = CursorPos{trow, tcol, true, false};
}

const std::string& FrameEncoder::motion(const CursorPos& from, int trow, int tcol) {
  if (!from.known || from.wrap_pending) {
    const std::string& absolute = move_string(trow, tcol);
    if (trow == 0 && tcol == 0 && !caps_.home.empty() && caps_.home.size() < absolute.size())
      return caps_.home;
    return absolute;
  }
  const auto coordinate = [](int n) {
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(n));
  };
  const std::uint64_t key = coordinate(from.row) << 48 | coordinate(from.col) << 32 |
                            coordinate(trow) << 16 | coordinate(tcol);
  auto it = motions_.find(key);
  if (it == motions_.end()) {
    if (motions_.size() >= kMostRemembered) motions_.clear();
    it = motions_.emplace(key, shortest_motion(from, trow, tcol)).first;
  }
  return it->second;
}

// Pre: `from` is known and has no wrap pending.
std::string FrameEncoder::shortest_motion(const CursorPos& from, int trow, int tcol) {
  std::string best = move_string(trow, tcol);
  if (trow == 0 && tcol == 0 && !caps_.home.empty() && caps_.home.size() < best.size())
    best = caps_.home;
  const std::string v = vertical(from.row, trow);
  if (from.row != trow && v.empty()) return best;
  const std::string h = horizontal(from.col, tcol);
  if (from.col != tcol && h.empty()) return best;
  if (v.size() + h.size() < best.size()) best = v + h;
  return best;
}

// The shortest way from row `from` to row `to` in the same column; empty when none.
std::string FrameEncoder::vertical(int from, int to) {
  if (from == to) return {};
  const int d = to - from;
  std::string best = caps_.row.empty() ? std::string() : counted(row_, caps_.row, to);
  const auto consider = [&best](std::string s) {
    if (!s.empty() && (best.empty() || s.size() < best.size())) best = std::move(s);
  };
  if (d > 0) {
    if (!caps_.down.empty()) consider(counted(down_, caps_.down, d));
    consider(repeated(caps_.down1, d, best.empty() ? std::string::npos : best.size()));
  } else {
    if (!caps_.up.empty()) consider(counted(up_, caps_.up, -d));
    consider(repeated(caps_.up1, -d, best.empty() ? std::string::npos : best.size()));
  }
  return best;
}

// The shortest way from column `from` to column `to` in the same row; empty when none.
std::string FrameEncoder::horizontal(int from, int to) {
  if (from == to) return {};
  std::string best = caps_.column.empty() ? std::string() : counted(column_, caps_.column, to);
  const auto consider = [&best](std::string s) {
    if (!s.empty() && (best.empty() || s.size() < best.size())) best = std::move(s);
  };
  const auto rightwards = [&](int n) {
    std::string r = caps_.right.empty() ? std::string() : counted(right_, caps_.right, n);
    std::string one = repeated(caps_.right1, n, r.empty() ? std::string::npos : r.size());
    return !one.empty() && (r.empty() || one.size() < r.size()) ? one : r;
  };
  if (to > from) {
    consider(rightwards(to - from));
  } else {
    if (!caps_.left.empty()) consider(counted(left_, caps_.left, from - to));
    consider(repeated(caps_.left1, from - to, best.empty() ? std::string::npos : best.size()));
    if (!caps_.return_to_start.empty()) {
      if (to == 0) {
        consider(caps_.return_to_start);
      } else if (const std::string r = rightwards(to); !r.empty()) {
        consider(caps_.return_to_start + r);
      }
    }
  }
  return best;
}

// `s` n times, or empty when `s` is empty or that would not be shorter than `limit`.
std::string FrameEncoder::repeated(const std::string& s, int n, std::size_t limit) const {
  if (s.empty() || s.size() * static_cast<std::size_t>(n) >= limit) return {};
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

const std::string& FrameEncoder::counted(Cache& cache, const std::string& capability, int n) {
  const auto i = static_cast<std::size_t>(n);
  if (cache.strings.size() <= i) cache.strings.resize(i + 1);
  if (cache.strings[i].empty()) cache.strings[i] = caps_.format(capability, n);
  return cache.strings[i];
}

const std::string& FrameEncoder::move_string(int trow, int tcol) {
  const int key = trow * 0x10000 + tcol;
  const auto it = moves_.find(key);
  if (it != moves_.end()) return it->second;
  return moves_.emplace(key, caps_.format(caps_.move, trow, tcol)).first->second;
}

// The sequence that repeats the character just written `n` more times.
const std::string& FrameEncoder::repeat_tail(int n) {
  const auto i = static_cast<std::size_t>(n);
  if (repeat_.strings.size() <= i) repeat_.strings.resize(i + 1);
  if (repeat_.strings[i].empty())
    repeat_.strings[i] = caps_.format(caps_.repeat, 'x', n + 1).substr(1);
  return repeat_.strings[i];
}

}  // namespace platform::terminal
