// The frame encoder, replayed on libvterm (a real terminal emulator): for terminal
// descriptions with and without each capability, whatever sequence of screens it is
// given, the emulator must show every cell as the last screen says it looks, and the
// bytes must use nothing the description lacks.
#include "platform/terminal/encoder.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <functional>
#include <random>
#include <set>

#include "platform/terminal/colours.h"
#include "platform/terminal/cp437.h"
#include "platform/utf8.h"

namespace platform::terminal {
namespace {

constexpr int kRows = TextScreen::kRows;
constexpr int kCols = TextScreen::kCols;

// xterm-256color's entry, as terminfo gives it.
Capabilities xterm() {
  // Returned by value, so each test changes a copy of its own and no variant leaks into another.
  Capabilities c;
  c.clear = "\x1b[H\x1b[2J";
  c.erase_line = "\x1b[K";
  c.erase_below = "\x1b[J";
  c.home = "\x1b[H";
  c.return_to_start = "\r";
  c.down1 = "\n";
  c.up1 = "\x1b[A";
  c.right1 = "\x1b[C";
  c.left1 = "\b";
  c.reset_attributes = "\x1b(B\x1b[m";
  c.default_colours = "\x1b[39;49m";
  c.bold = "\x1b[1m";
  c.reverse = "\x1b[7m";
  c.underline = "\x1b[4m";
  c.enter_line_drawing = "\x1b(0";
  c.leave_line_drawing = "\x1b(B";
  // %i raises both parameters by one, since terminals count from 1: row 4, column 10 becomes ESC [
  // 5 ; 11 H.
  c.move = "\x1b[%i%p1%d;%p2%dH";
  c.column = "\x1b[%i%p1%dG";
  c.row = "\x1b[%i%p1%dd";
  c.right = "\x1b[%p1%dC";
  c.left = "\x1b[%p1%dD";
  c.up = "\x1b[%p1%dA";
  c.down = "\x1b[%p1%dB";
  c.erase_count = "\x1b[%p1%dX";
  // The character is sent once and CSI b repeats it, hence the count less one: 60 cells are the
  // glyph and then ESC [ 59 b.
  c.repeat = "%p1%c\x1b[%p2%{1}%-%db";
  // Three ranges of the index: 0 to 7 give 3n, 8 to 15 give 9(n-8), and higher ones go through
  // 38;5;n. Index 4 becomes ESC [ 34 m and index 15 becomes ESC [ 97 m.
  c.foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  c.background = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  // Pairs of a VT100 letter and the byte this terminal wants for it; here each letter stands for
  // itself.
  c.line_drawing_map = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  c.auto_margins = true;
  c.newline_glitch = true;
  // Erased cells take the current background, not the default one, so an erase can stand in for a
  // run of coloured blanks.
  c.erase_takes_background = true;
  c.colours = 256;
  c.colour_pairs = 65536;
  return c;
}

// One terminal under test: `change` edits a copy of the xterm entry, while the other members set
// the encoder's depth and glyphs, the emulator's size and what the output may hold.
struct Variant {
  std::string name;
  std::function<void(Capabilities&)> change;
  ColourDepth depth = ColourDepth::sixteen;
  bool utf8 = true;
  int rows = kRows, cols = kCols;  // the terminal; the screen stands centred in it
  // CSI final bytes the bytes must never contain.
  std::string forbidden_finals;
};

void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

Variant variant(std::string name, std::function<void(Capabilities&)> change,
                ColourDepth depth = ColourDepth::sixteen, bool utf8 = true, int rows = kRows,
                int cols = kCols, std::string forbidden_finals = "") {
  return Variant{
      std::move(name), std::move(change), depth, utf8, rows, cols, std::move(forbidden_finals)};
}

// The names do more than label. Emulator and expect_shows compare them to switch behaviour
// (NoAutoMargins, AutoMarginsWithoutGlitch, MonochromeWithoutBold), and they become test names, so
// they must be unique and alphanumeric. The first entry must stay the unchanged xterm, because
// EncoderBytes builds its glyphs from kVariants[0].
const Variant kVariants[] = {
    variant("Xterm", [](Capabilities&) {}),
    variant(
        "NoRepeat", [](Capabilities& c) { c.repeat.clear(); }, ColourDepth::sixteen, true, kRows,
        kCols, "b"),
    variant("NoBackgroundErase", [](Capabilities& c) { c.erase_takes_background = false; }),
    variant(
        "NoErase",
        [](Capabilities& c) {
          // With these four gone, blanks have to be written as characters; X, K and J are the
          // final bytes of the sequences removed.
          c.erase_count.clear();
          c.erase_line.clear();
          c.clear.clear();
          c.erase_below.clear();
        },
        ColourDepth::sixteen, true, kRows, kCols, "XKJ"),
    variant(
        "AbsoluteMovesOnly",
        [](Capabilities& c) {
          // Leaves `move` and `home`, which both end in H. The forbidden finals cover the CSI
          // moves; "\r", "\n" and "\b" are single bytes that csi_finals does not see.
          c.column.clear();
          c.row.clear();
          c.right.clear();
          c.left.clear();
          c.up.clear();
          c.down.clear();
          c.right1.clear();
          c.left1.clear();
          c.up1.clear();
          c.down1.clear();
          c.return_to_start.clear();
        },
        ColourDepth::sixteen, true, kRows, kCols, "GdCDAB"),
    variant("AutoMarginsWithoutGlitch", [](Capabilities& c) { c.newline_glitch = false; }),
    variant("NoAutoMargins", [](Capabilities& c) { c.auto_margins = false; }),
    variant(
        "EightColours", [](Capabilities&) {}, ColourDepth::eight),
    variant(
        "Monochrome", [](Capabilities&) {}, ColourDepth::monochrome),
    variant(
        "MonochromeWithoutBold", [](Capabilities& c) { c.bold.clear(); }, ColourDepth::monochrome),
    variant(
        "LineDrawingSet", [](Capabilities&) {}, ColourDepth::sixteen, false),
    variant(
        "CentredInALargerTerminal", [](Capabilities&) {}, ColourDepth::sixteen, true, 31, 101),
};

// libvterm set up as the variant's terminal.
class Emulator {
 public:
  Emulator(const Variant& v) : vt_(vterm_new(v.rows, v.cols)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
    // The emulator wraps by default, so automatic margins are switched off here (DEC private mode
    // 7) to agree with a description that says there are none.
    if (v.name == "NoAutoMargins") write("\x1b[?7l");
  }
  // Frees the screen and state as well, since both belong to the VTerm. Copying is deleted because
  // a second owner would free them again.
  ~Emulator() { vterm_free(vt_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void write(std::string_view bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
  }
  VTermScreenCell cell(int row, int col) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
    return c;
  }
  VTermPos cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

// Reduces a colour to one number to compare: -1 for the terminal's default, the palette index if
// there is one, and -2 for a direct RGB colour, which equals no expected value and so fails the
// check.
int colour_index(const VTermColor& c, bool is_default) {
  if (is_default) return -1;
  return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -2;
}

// The glyph a cell should show on the variant's terminal; 0 where the emulator's own
// line drawing set decides.
char32_t expected_glyph(std::uint8_t ch, bool utf8) {
  if (utf8) return kCp437ToUnicode[ch];
  // DEC line drawing's box pieces, else the nearest ASCII character.
  static const std::pair<char, char32_t> kBoxes[] = {
      {'j', U'┘'}, {'k', U'┐'}, {'l', U'┌'}, {'m', U'└'}, {'n', U'┼'}, {'q', U'─'},
      {'t', U'├'}, {'u', U'┤'}, {'v', U'┴'}, {'w', U'┬'}, {'x', U'│'}};
  const char letter = line_drawing_letter(ch);
  // A byte with no letter in the set falls back to ASCII: 0x82 is expected as 'e'.
  if (letter == 0) return static_cast<char32_t>(nearest_ascii(ch));
  for (const auto& [l, g] : kBoxes)
    if (l == letter) return g;
  // Letters outside the box pieces, such as 'a' for 0xB1, end here, and expect_shows then skips
  // the glyph comparison but still checks the colours.
  return 0;
}

// Every cell of the screen as the emulator shows it, compared by look: a blank shows
// only its background.
void expect_shows(const Emulator& e, const TextScreen& s, const Variant& v,
                  const std::string& step) {
  const Placement p = Placement::centred(v.rows, v.cols);
  // Both loops stop after five bad cells, so that one wrong move does not report the whole screen.
  int failures = 0;
  for (int r = 0; r < v.rows && failures < 5; ++r) {
    for (int c = 0; c < v.cols && failures < 5; ++c) {
      const VTermScreenCell got = e.cell(r, c);
      // libvterm reports 0 for a cell that was erased or never written; it looks like a space, so
      // it counts as one.
      const char32_t glyph = got.chars[0] == 0 ? U' ' : static_cast<char32_t>(got.chars[0]);
      const int fg = colour_index(got.fg, VTERM_COLOR_IS_DEFAULT_FG(&got.fg));
      const int bg = colour_index(got.bg, VTERM_COLOR_IS_DEFAULT_BG(&got.bg));
      // From terminal to screen coordinates. In the margin of a larger terminal they fall outside
      // the screen, and the cell must then be a space on the default background.
      const int sr = r - p.top;
      const int sc = c - p.left;
      std::string problem;
      const bool scrolling_corner =
          v.name == "AutoMarginsWithoutGlitch" && r == v.rows - 1 && c == v.cols - 1;
      if (scrolling_corner) continue;  // left alone on purpose
      if (!TextScreen::contains(sr, sc)) {
        if (glyph != U' ' || bg != -1) problem = "margin not blank in the default colours";
      } else {
        const Cell& want = s.at(sr, sc);
        const TerminalStyle style = style_for(want.attr, v.depth);
        const bool mono = v.depth == ColourDepth::monochrome;
        const char32_t want_glyph = style.blank ? U' ' : expected_glyph(want.ch, v.utf8);
        // A no-break space (byte 0xFF) looks like a space, so both are blank. For a blank,
        // foreground and bold are not compared, which leaves the encoder free to skip changes
        // nobody can see.
        const bool blank = want_glyph == U' ' || want_glyph == 0xA0;
        // Monochrome output must set no colour at all, so both colours are expected to be the
        // default, -1.
        const int want_bg = mono ? -1 : style.bg;
        const int want_fg = mono ? -1 : style.fg;
        const bool underlined = got.attrs.underline != 0;
        // Underline counts as emphasis only on the monochrome terminal without bold, where it
        // takes bold's place.
        const bool emphasis =
            got.attrs.bold != 0 || (mono && v.name == "MonochromeWithoutBold" && underlined);
        // The checks form one chain, so a cell reports its first mismatch. Under reverse video the
        // colour seen behind the glyph is the foreground, and that is why the background check
        // then looks at fg.
        if (want_glyph != 0 &&
            (glyph == 0xA0 ? U' ' : glyph) != (want_glyph == 0xA0 ? U' ' : want_glyph))
          problem = "glyph";
        else if ((got.attrs.reverse != 0) != style.reverse)
          problem = "reverse";
        else if (style.reverse ? fg != want_fg : bg != want_bg)
          problem = "background";
        else if (!blank && (fg != want_fg || emphasis != style.bold))
          problem = "foreground or bold";
        else if (blank && underlined)
          problem = "underlined blank";
      }
      if (!problem.empty()) {
        ++failures;
        ADD_FAILURE() << v.name << ", " << step << ": cell " << r << "," << c << ": " << problem
                      << " (shows U+" << std::hex << static_cast<unsigned>(glyph) << std::dec
                      << " fg " << fg << " bg " << bg << ")";
      }
    }
  }
  // The position is compared after every screen, also where the screen's cursor flag is false.
  const VTermPos at = e.cursor();
  EXPECT_EQ(at.row, p.top + s.cursor.row) << v.name << ", " << step << ": cursor row";
  EXPECT_EQ(at.col, p.left + s.cursor.col) << v.name << ", " << step << ": cursor column";
}

// The CSI final bytes in `bytes`.
std::set<char> csi_finals(std::string_view bytes) {
  // Steps over the parameter and intermediate bytes, 0x20 to 0x3F, to the byte that ends the
  // sequence: ESC [ 5 ; 11 H yields H. A sequence cut off at the end of the input yields nothing.
  std::set<char> finals;
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != '\x1b' || bytes[i + 1] != '[') continue;
    std::size_t j = i + 2;
    // The casts matter where char is signed: a UTF-8 byte such as 0xE2 would otherwise be negative
    // and compare as less than 0x20.
    while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) >= 0x20 &&
           static_cast<unsigned char>(bytes[j]) < 0x40)
      ++j;
    if (j < bytes.size()) finals.insert(bytes[j]);
    i = j;
  }
  return finals;
}

// Claims that every character can be shown, so the choice of glyph rests on the utf8 flag and the
// line drawing entries. Call it after the variant's change, as it reads the changed capabilities.
GlyphTable glyphs_for(const Variant& v, const Capabilities& caps) {
  return make_glyphs(GlyphSource{v.utf8, [](char32_t) { return true; }, caps.line_drawing_map,
                                 !caps.enter_line_drawing.empty()});
}

// The screens of a session: a cyan background, boxes with shadows, a selection bar
// moving, a box closing, text typed, and noise.
std::vector<std::pair<std::string, TextScreen>> screens() {
  // Order matters, since each frame is encoded against the one before it. The tests also rely on
  // "menu opened" by name and on its place at index 1.
  std::vector<std::pair<std::string, TextScreen>> out;
  TextScreen s;
  s.fill(Cell{' ', 0x30});
  for (int c = 0; c < kCols; ++c) s.at(kRows - 1, c) = Cell{' ', 0x1F};
  const std::string legend = " <F1> -> Help";
  for (std::size_t i = 0; i < legend.size(); ++i)
    s.at(kRows - 1, static_cast<int>(i)) = Cell{static_cast<std::uint8_t>(legend[i]), 0x1F};
  s.cursor = Cursor{0, 0, false, CursorShape::underline};
  out.emplace_back("background", s);

  // Draws a filled box and its shadow. The later tests for ch override the earlier ones: a corner
  // first gets 0xCD, then 0xBA, and its own piece last.
  auto box = [](TextScreen& t, int top, int left, int bottom, int right, std::uint8_t attr) {
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) {
        std::uint8_t ch = ' ';
        if (r == top || r == bottom) ch = 0xCD;
        if (c == left || c == right) ch = 0xBA;
        if (r == top && c == left) ch = 0xC9;
        if (r == top && c == right) ch = 0xBB;
        if (r == bottom && c == left) ch = 0xC8;
        if (r == bottom && c == right) ch = 0xBC;
        t.at(r, c) = Cell{ch, attr};
      }
    // The shadow is two columns wide on the right and one row high below, clipped at the screen's
    // edges. For the menu box it covers columns 75 and 76 of rows 5 to 19, and columns 7 to 76 of
    // row 19. The mask keeps the characters and leaves 0x00 or 0x80, black on black, so the cells
    // show blank.
    for (int r = top + 1; r <= bottom + 1 && r < kRows; ++r)
      for (int c = right + 1; c <= right + 2 && c < kCols; ++c) t.at(r, c).attr &= 0x80;
    for (int c = left + 2; c <= right + 2 && c < kCols; ++c)
      if (bottom + 1 < kRows) t.at(bottom + 1, c).attr &= 0x80;
  };
  TextScreen menu = s;
  box(menu, 4, 5, 18, 74, 0x1F);
  const char* items[] = {"View ZEB Parameter File", "Change Startup Parameters", "Quit"};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; items[i][k] != 0; ++k)
      menu.at(6 + 2 * i, 22 + k) = Cell{static_cast<std::uint8_t>(items[i][k]),
                                        k == 0 ? std::uint8_t{0x1E} : std::uint8_t{0x17}};
  auto bar = [](TextScreen& t, int row, std::uint8_t attr) {
    // Recolours columns 21 to 49 and keeps the characters, so moving the bar changes attributes
    // alone.
    for (int c = 21; c < 50; ++c) t.at(row, c).attr = attr;
  };
  TextScreen first = menu;
  bar(first, 6, 0x71);
  out.emplace_back("menu opened", first);
  TextScreen second = menu;
  bar(second, 8, 0x71);
  out.emplace_back("bar moved", second);

  TextScreen message = second;
  box(message, 9, 20, 15, 59, 0x1F);
  const std::string q = "Save Configuration? ";
  for (std::size_t i = 0; i < q.size(); ++i)
    message.at(11, 30 + static_cast<int>(i)).ch = static_cast<std::uint8_t>(q[i]);
  message.cursor = Cursor{12, 40, true, CursorShape::underline};
  out.emplace_back("message box", message);
  // The earlier screen again: the encoder has to bring back each cell that the box and its shadow
  // covered.
  out.emplace_back("message box closed", second);

  TextScreen form = s;
  box(form, 3, 2, 20, 77, 0x13);
  for (int c = 20; c < 60; ++c) form.at(6, c) = Cell{' ', 0x31};
  form.cursor = Cursor{6, 20, true, CursorShape::block};
  out.emplace_back("form", form);
  for (int k = 0; k < 5; ++k) {
    form.at(6, 20 + k).ch = static_cast<std::uint8_t>('A' + k);
    // The cursor stays just after the last letter, ending in column 25.
    form.cursor.col = 21 + k;
  }
  out.emplace_back("typed", form);

  // Noise: every attribute and byte, so every style and glyph meets every other.
  std::mt19937 random(7);
  TextScreen noise = form;
  // The fixed seed, the plain modulus and the left-to-right order of braced initialisers give the
  // same noise on every platform. A cell may be drawn more than once.
  for (int i = 0; i < 600; ++i) {
    const int r = static_cast<int>(random() % kRows);
    const int c = static_cast<int>(random() % kCols);
    noise.at(r, c) =
        Cell{static_cast<std::uint8_t>(random() % 256), static_cast<std::uint8_t>(random() % 256)};
  }
  // The last cell of a 25 by 80 screen, where a terminal with automatic margins may hold a pending
  // wrap, so the cursor's place is easiest to get wrong.
  noise.cursor = Cursor{24, 79, true, CursorShape::underline};
  out.emplace_back("noise", noise);
  // Since 7 is odd, i * 7 runs through all 256 attributes in each 256 cells, pairing each byte
  // value with one of them: byte 37 gets 259 - 256 = 3.
  TextScreen all;
  for (int i = 0; i < kRows * kCols; ++i)
    all.at(i / kCols, i % kCols) =
        Cell{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>((i * 7) % 256)};
  out.emplace_back("every glyph in every style", all);
  // Runs that stop one cell short of the right edge, followed by a different last cell. A repeat
  // or an erase that goes too far would spoil that cell, or leave the cursor wrapped for the next
  // row.
  TextScreen edge = first;
  for (int c = 10; c < kCols - 1; ++c) edge.at(2, c) = Cell{'x', 0x1F};
  edge.at(2, kCols - 1) = Cell{'y', 0x1E};
  for (int c = 0; c < kCols - 1; ++c) edge.at(3, c) = Cell{' ', 0x1F};
  edge.at(3, kCols - 1) = Cell{'z', 0x1F};
  out.emplace_back("runs that end next to the last column", edge);
  out.emplace_back("back to the menu", first);
  return out;
}

class EncoderOn : public ::testing::TestWithParam<Variant> {};

// One encoder and one emulator live through all the screens, so an error in what the encoder
// believes is on the terminal shows up in later frames too.
TEST_P(EncoderOn, EmulatorShowsEveryScreenAndOnlyCapabilitiesTheEntryHasAreUsed) {
  const Variant& v = GetParam();
  Capabilities caps = xterm();
  // Must come before the glyph table and the encoder, which are both built from the changed entry.
  v.change(caps);
  FrameEncoder encoder(caps, glyphs_for(v, caps), v.depth);
  const Placement p = Placement::centred(v.rows, v.cols);
  encoder.place(p);
  Emulator emulator(v);
  // Something else on the terminal before the start.
  emulator.write("\x1b[41mjunk\x1b[10;10Hmore junk\x1b[m");
  // On a terminal of the screen's own size nothing is cleared, so the first frame has to cover the
  // junk by itself. A larger one needs the clear for its margin, which the frames do not draw.
  std::string bytes = p.fills_terminal() ? std::string() : encoder.clear_in_default_colours();
  for (const auto& [step, screen] : screens()) {
    bytes += encoder.encode(screen);
    emulator.write(bytes);
    expect_shows(emulator, screen, v, step);
    for (char f : v.forbidden_finals)
      EXPECT_FALSE(csi_finals(bytes).contains(f))
          << v.name << ", " << step << ": CSI " << f << " used";
    // "$<" opens a terminfo padding delay, which is meant for the program writing the string; a
    // terminal would print it.
    EXPECT_EQ(bytes.find("$<"), std::string::npos);
    // Empties the string so that the next step sends and checks its own frame alone.
    bytes.clear();
  }
}

// A slow line gets frames in parts, and a newer screen may take over between two parts
// of an older one: the terminal ends showing the newest screen all the same.
TEST_P(EncoderOn, FramesInPartsEndOnTheNewestScreen) {
  const Variant& v = GetParam();
  Capabilities caps = xterm();
  v.change(caps);
  FrameEncoder encoder(caps, glyphs_for(v, caps), v.depth);
  const Placement p = Placement::centred(v.rows, v.cols);
  encoder.place(p);
  Emulator emulator(v);
  if (!p.fills_terminal()) emulator.write(encoder.clear_in_default_colours());
  const auto all = screens();
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Counts the parts of the whole pass and is not reset when a newer screen takes over, so at
    // most one takeover happens per pass.
    int parts = 0;
    std::size_t shown = i;
    while (true) {
      // The screen is passed anew for each part, and that is what allows a different one in the
      // middle of a frame. The loop ends only when a part reports itself complete.
      const FrameEncoder::Part part = encoder.encode_part(all[shown].second, 40);
      emulator.write(part.bytes);
      ++parts;
      if (part.complete) break;
      // The screen after this one comes while the first parts are on their way.
      if (parts == 2 && shown + 1 < all.size()) shown = ++i;
    }
    expect_shows(emulator, all[shown].second, v, all[shown].first + ", in parts");
    // The menu box is fifteen rows, far more than one part.
    if (all[shown].first == "menu opened") {
      EXPECT_GT(parts, 3) << v.name;
    }
  }
}

// What the terminal shows is unknown after someone else wrote to it, and blank after a
// clear: the same screen again is drawn whole, not taken for what is already there.
TEST_P(EncoderOn, TheSameScreenIsDrawnAgainAfterAClearOrForeignBytes) {
  const Variant& v = GetParam();
  Capabilities caps = xterm();
  v.change(caps);
  FrameEncoder encoder(caps, glyphs_for(v, caps), v.depth);
  const Placement p = Placement::centred(v.rows, v.cols);
  encoder.place(p);
  Emulator emulator(v);
  const auto all = screens();
  // Refers into `all`, which has to outlive it.
  const TextScreen& menu = all[1].second;
  emulator.write(encoder.clear_in_default_colours());
  emulator.write(encoder.encode(menu));
  // Inside the screen: the margin of a centred screen is the presenter's to clear.
  emulator.write(encoder.absolute_move(p.top, p.left));
  emulator.write("\x1b[43mjunk");
  // Lands inside the menu box, so the foreign text overwrites more than plain background.
  emulator.write(encoder.absolute_move(p.top + 11, p.left + 29));
  emulator.write("more junk\x1b[m");
  // Needed after the foreign bytes and before the next frame: otherwise the encoder would compare
  // the menu with itself and send nothing. The clear further down comes from the encoder, which
  // has to take note of it without this call.
  encoder.forget();
  emulator.write(encoder.encode(menu));
  expect_shows(emulator, menu, v, "after foreign bytes");
  emulator.write(encoder.clear_in_default_colours());
  emulator.write(encoder.encode(menu));
  expect_shows(emulator, menu, v, "after a clear");
}

INSTANTIATE_TEST_SUITE_P(Terminals, EncoderOn, ::testing::ValuesIn(kVariants),
                         [](const auto& param_info) { return param_info.param.name; });

// What a frame costs where the choice matters.
class EncoderBytes : public ::testing::Test {
 protected:
  // Starts from the plain xterm entry, so the byte counts below depend on its exact strings.
  FrameEncoder encoder{xterm(), glyphs_for(kVariants[0], xterm()), ColourDepth::sixteen};
  TextScreen screen;
  void SetUp() override {
    screen.fill(Cell{' ', 0x30});
    screen.cursor = Cursor{0, 0, false, CursorShape::underline};
    // Draws the cyan screen and drops the bytes; what a test encodes next is just the difference
    // from it.
    encoder.encode(screen);
  }
};

TEST_F(EncoderBytes, AFrameThatLooksTheSameCostsNothing) {
  EXPECT_EQ(encoder.encode(screen), "");
  // A blank's foreground is never seen, and a shadow cell is black whatever it holds.
  for (int c = 0; c < kCols; ++c) screen.at(3, c).attr = 0x3F;
  for (int c = 0; c < 10; ++c) screen.at(5, c) = Cell{' ', 0x00};
  encoder.encode(screen);
  // 0x80 is black on black plus the blink bit, so the letters A to J look the same as the blanks
  // just encoded with 0x00.
  for (int c = 0; c < 10; ++c) screen.at(5, c) = Cell{static_cast<std::uint8_t>('A' + c), 0x80};
  EXPECT_EQ(encoder.encode(screen), "");
}

TEST_F(EncoderBytes, ARunOfOneGlyphIsRepeatedAndBlanksAreErased) {
  for (int c = 10; c < 70; ++c) screen.at(4, c) = Cell{0xCD, 0x1F};
  const std::string border = encoder.encode(screen);
  EXPECT_TRUE(csi_finals(border).contains('b')) << border;
  // Writing each glyph would take 180 bytes. A 7-byte move, 8 bytes of colours, the 3-byte glyph,
  // the 5 bytes of ESC [ 59 b and 3 to send the cursor home make 26.
  EXPECT_LT(border.size(), 30u) << "60 cells of 3 bytes each";
  // Back to the background, which leaves the row blank from column 10 to its end, so a short erase
  // can replace 60 spaces.
  for (int c = 10; c < 70; ++c) screen.at(4, c) = Cell{' ', 0x30};
  const std::string erased = encoder.encode(screen);
  EXPECT_LT(erased.size(), 20u) << erased;
}

TEST_F(EncoderBytes, MovesAreShortAndColoursChangeOnlyWhatChanges) {
  // 0x3E keeps the cyan background of the 0x30 fill and differs in the foreground alone; the three
  // cells share it, so one colour change serves them all.
  screen.at(10, 5) = Cell{'x', 0x3E};
  screen.at(10, 70) = Cell{'y', 0x3E};
  screen.at(11, 70) = Cell{'z', 0x3E};
  const std::string bytes = encoder.encode(screen);
  // One absolute move to the first change; the rest are shorter relative moves.
  std::size_t absolute = 0;
  // Counting the letter H works because the cells drawn hold only x, y and z, which leaves H as
  // the end of a cursor move.
  for (std::size_t i = bytes.find('H'); i != std::string::npos; i = bytes.find('H', i + 1))
    ++absolute;
  EXPECT_EQ(absolute, 2u) << "the first change and the cursor's home: " << bytes;
  // The background stays cyan: only the foreground is set.
  EXPECT_EQ(bytes.find("\x1b[46m"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("\x1b(B\x1b[m"), std::string::npos) << "no reset: " << bytes;
}

TEST_F(EncoderBytes, AWholeNewScreenOfOneColourStartsWithAnErase) {
  TextScreen blue;
  blue.fill(Cell{' ', 0x17});
  blue.cursor = screen.cursor;
  const std::string bytes = encoder.encode(blue);
  // The clear string of the xterm entry. It paints the screen blue only because erasing takes the
  // background that is current when it is sent.
  EXPECT_NE(bytes.find("\x1b[H\x1b[2J"), std::string::npos) << bytes;
  EXPECT_LT(bytes.size(), 30u) << bytes;
}

TEST_F(EncoderBytes, TheBottomRightCellIsLeftAloneWhereWritingItScrolls) {
  Capabilities caps = xterm();
  caps.newline_glitch = false;
  FrameEncoder glitchless(caps, glyphs_for(kVariants[0], caps), ColourDepth::sixteen);
  screen.at(kRows - 1, kCols - 1) = Cell{'#', 0x1F};
  screen.at(kRows - 1, kCols - 2) = Cell{'#', 0x1F};
  const std::string bytes = glitchless.encode(screen);
  // Two cells hold '#', but one may be sent: the one beside the corner. Without the newline
  // glitch, writing the corner wraps at once and scrolls the screen.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '#'), 1) << bytes;
}

TEST(MergeAttributeChanges, NeighbouringChangesBecomeOneAndNothingElseChanges) {
  struct Case {
    std::string_view in, out;
  };
  // Only attribute changes that touch are joined: text between them, or a sequence ending in K,
  // keeps them apart. An empty parameter list means 0 and is spelled out when joined, so ESC [ m
  // before 37;44 becomes 0;37;44, while a lone ESC [ m stays as it is. An unfinished sequence
  // passes through unchanged.
  const Case cases[] = {
      {"\x1b[34m\x1b[46m", "\x1b[34;46m"},
      {"\x1b(B\x1b[m\x1b[37;44m", "\x1b(B\x1b[0;37;44m"},
      {"\x1b[m", "\x1b[m"},
      {"\x1b[m\x1b[m", "\x1b[0;0m"},
      {"\x1b[1mx\x1b[4m", "\x1b[1mx\x1b[4m"},
      {"\x1b[K\x1b[1m\x1b[7m", "\x1b[K\x1b[1;7m"},
      {"plain text", "plain text"},
      {"\x1b[3", "\x1b[3"},
  };
  for (const Case& c : cases) EXPECT_EQ(merge_attribute_changes(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace platform::terminal
