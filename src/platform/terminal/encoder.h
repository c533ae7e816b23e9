// The bytes that bring the terminal from what it shows to the next screen. The
// encoder keeps a model of the terminal (each cell's look, the pen, the cursor) and
// compares by look: a blank shows only its background, so a blank on black looks like
// any other blank on black, and a shadow cell is black on black whatever its
// character. For each run of cells that look different it picks the cheapest of
// writing them, repeating one (REP), erasing blanks (ECH, EL), and for a frame mostly
// of one colour a whole-screen erase first; a cursor motion is the shortest form the
// terminal offers; an attribute change changes only what changes. Only what the
// terminal's entry has is used.
//
// Pure: capabilities in, bytes out.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/screen.h"
#include "platform/terminal/capabilities.h"
#include "platform/terminal/colours.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/placement.h"

namespace platform::terminal {

class FrameEncoder {
 public:
  FrameEncoder(Capabilities caps, const GlyphTable& glyphs, ColourDepth depth);

  // The terminal's size and where the screen stands in it. What the terminal shows
  // becomes unknown.
  void place(Placement placement);
  const Placement& placement() const { return placement_; }
  // Someone else wrote to the terminal: contents, pen and cursor are unknown.
  void forget();
  // The bytes that clear the whole terminal in its own default colours; afterwards
  // every cell is known to be such a blank.
  std::string clear_in_default_colours();
  // The bytes for `next`: its cells, then the cursor moved to its cursor's cell.
  std::string encode(const TextScreen& next) { return encode_part(next, kWholeFrame).bytes; }
  // The first rows of `next` that differ, top first, until their bytes reach `budget`
  // (at least one row); the cursor goes to its cell once no row is left. A slow line
  // gets a frame in such parts, so that rows a newer frame changes again are never
  // sent for the older one.
  struct Part {
    std::string bytes;
    bool complete = true;  // every row done and the cursor placed
  };
  static constexpr std::size_t kWholeFrame = static_cast<std::size_t>(-1);
  Part encode_part(const TextScreen& next, std::size_t budget);
  // The bytes that leave the pen with the terminal's default attributes.
  std::string reset_pen();
  // The bytes that move the cursor to a terminal cell from wherever it stands; what
  // is written there is not known to the encoder, so forget() must follow.
  std::string absolute_move(int trow, int tcol) { return move_string(trow, tcol); }

 private:
  using Look = std::uint32_t;

  // What the terminal draws the next character with; -1: the terminal's own colour.
  struct Pen {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    bool reverse = false;
    bool line_drawing = false;
    friend bool operator==(const Pen&, const Pen&) = default;
  };
  struct CursorPos {
    int row = 0;
    int col = 0;
    bool known = false;
    // Written into the last column with automatic margins: the next character goes
    // to the start of the next row, and only an absolute move is certain.
    bool wrap_pending = false;
  };
  struct Model {
    std::array<Look, TextScreen::kRows * TextScreen::kCols> cells{};
    std::optional<Pen> pen;
    // What the last cell written needed of the pen (see write_cell), or unknown.
    Look pen_draws = 0xFFFFFFFFu;
    CursorPos cursor;
    // A synced row shows the looks of `shown`'s row, the frame last encoded there: a
    // row that is the same in the next frame needs no look at all.
    std::array<Cell, TextScreen::kRows * TextScreen::kCols> shown{};
    std::array<bool, TextScreen::kRows> synced{};
  };
  using Rows = std::array<bool, TextScreen::kRows>;
  struct Style {
    Pen pen;
    bool invisible = false;     // the glyph cannot be seen: the cell shows a blank
    bool blank_allowed = true;  // a blank in this style shows nothing but its colour
    int shown_colour = 0;       // what a blank in this style shows; see kDefault*
    int id = 0;                 // styles with one id draw alike
  };
  // Lazily filled strings of a capability with one count parameter; an empty one is
  // not filled yet.
  struct Cache {
    std::vector<std::string> strings;
  };

  Look look_of(const Cell& cell) const;
  bool is_blank(Look look) const;
  int blank_colour(Look look) const;
  bool erasable(int colour) const;

  bool fill_want(const TextScreen& next, int r);
  Part encode_with(Model& model, const Rows& rows, const TextScreen& next, bool clear_first,
                   int clear_colour, std::size_t budget);
  void encode_row(Model& m, std::string& out, int r, const std::array<Look, 2000>& want,
                  const TextScreen& next);
  int emit_run(Model& m, std::string& out, int r, int c, int end,
               const std::array<Look, 2000>& want, const TextScreen& next);
  // `look` is the cell's look_of().
  void write_cell(Model& m, std::string& out, int r, int c, const TextScreen& next, Look look);
  void wrote_at(Model& m, int trow, int tcol) const;
  // `look` is the cell's look_of().
  bool pen_draws(const Pen& pen, const Cell& cell, Look look) const;
  Pen pen_for(const Pen& current, const Cell& cell, Look look) const;
  Pen blank_pen(const std::optional<Pen>& current, int colour) const;
  void set_pen(Model& m, std::string& out, const Pen& target);
  std::string pen_change(const std::optional<Pen>& from, const Pen& target);
  void move_to(Model& m, std::string& out, int trow, int tcol, bool write_follows);
  const std::string& motion(const CursorPos& from, int trow, int tcol);
  std::string shortest_motion(const CursorPos& from, int trow, int tcol);
  std::string vertical(int from, int to);
  std::string horizontal(int from, int to);
  const std::string& counted(Cache& cache, const std::string& capability, int n);
  const std::string& move_string(int trow, int tcol);
  const std::string& repeat_tail(int n);
  void leave_line_drawing_for_reset(const std::optional<Pen>& pen, std::string& out) const;
  std::string repeated(const std::string& s, int n, std::size_t limit) const;
  void mark(Model& m, int r, int c, Look look) const {
    m.cells[static_cast<std::size_t>(r * 80 + c)] = look;
  }

  Capabilities caps_;
  ColourDepth depth_;
  // The two tables on the heap, as the models are: the encoder is moved into place.
  std::unique_ptr<GlyphTable> glyphs_;
  std::array<std::uint8_t, 256> glyph_id_{};
  std::array<bool, 256> glyph_is_space_{};
  std::array<bool, 256> glyph_line_drawing_{};
  std::unique_ptr<std::array<Style, 256>> styles_ = std::make_unique<std::array<Style, 256>>();
  bool emphasis_underlines_ = false;  // monochrome bold shown as underline (no bold)
  bool can_repeat_ = false;
  bool reset_leaves_line_drawing_ = false;  // sgr0 also selects the normal character set
  Placement placement_;
  bool last_cell_scrolls_ = false;
  // On the heap, so that moving the encoder into place does not copy them.
  std::unique_ptr<Model> model_ = std::make_unique<Model>();
  // What each cell of the frame being encoded looks like; filled for the rows that
  // need it.
  std::unique_ptr<std::array<Look, TextScreen::kRows* TextScreen::kCols>> want_ =
      std::make_unique<std::array<Look, TextScreen::kRows * TextScreen::kCols>>();
  Cache right_, left_, up_, down_, column_, row_, erase_, repeat_, foreground_, background_;
  std::unordered_map<int, std::string> moves_;
  // A key repaints the same few runs again and again: the motions and attribute changes
  // worked out once are kept, keyed by where (or which pen) they start and end.
  std::unordered_map<std::uint64_t, std::string> motions_;
  std::unordered_map<std::uint32_t, std::string> pen_changes_;
};

// Joins neighbouring "ESC [ params m" sequences into one ("ESC[34m ESC[46m" becomes
// "ESC[34;46m"); everything else passes unchanged.
std::string merge_attribute_changes(std::string_view bytes);

}  // namespace platform::terminal
