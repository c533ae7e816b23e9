#include "bench/floor_repaint.h"

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/utf8.h"

namespace bench {
namespace {

constexpr int kUnreachable = std::numeric_limits<int>::max() / 4;
// States carried from one row to the next; more than this are cut, the dearest first.
constexpr std::size_t kMostStates = 48;
// REP runs tried besides the whole run and the run up to its last changed cell.
constexpr int kShortRuns = 4;

std::string colour_param(std::int32_t colour, bool background) {
  const int base = background ? 40 : 30;
  if (colour == kDefaultColour) return std::to_string(base + 9);
  if (colour & kRgbFlag) {
    return std::to_string(base + 8) + ";2;" + std::to_string((colour >> 16) & 0xFF) + ";" +
           std::to_string((colour >> 8) & 0xFF) + ";" + std::to_string(colour & 0xFF);
  }
  if (colour < 8) return std::to_string(base + colour);
  if (colour < 16) return std::to_string(base + 60 + colour - 8);
  return std::to_string(base + 8) + ";5;" + std::to_string(colour);
}

// The parameters that turn `from` into `to`, one attribute at a time.
std::vector<std::string> relative_params(const Pen& from, const Pen& to) {
  std::vector<std::string> p;
  const auto flag = [&p](bool was, bool is, const char* on, const char* off) {
    if (was != is) p.emplace_back(is ? on : off);
  };
  flag(from.bold, to.bold, "1", "22");
  flag(from.italic, to.italic, "3", "23");
  if (from.underline != to.underline) p.emplace_back(to.underline == 0 ? "24" : "4");
  flag(from.blink, to.blink, "5", "25");
  flag(from.reverse, to.reverse, "7", "27");
  if (from.fg != to.fg) p.push_back(colour_param(to.fg, false));
  if (from.bg != to.bg) p.push_back(colour_param(to.bg, true));
  return p;
}

std::string sgr(const std::vector<std::string>& params) {
  std::string out = "\x1b[";
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i > 0) out += ';';
    out += params[i];
  }
  return out + "m";
}

const std::string& shortest(const std::vector<std::string>& options) {
  const std::string* best = &options.front();
  for (const std::string& o : options) {
    if (o.size() < best->size()) best = &o;
  }
  return *best;
}

std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Moves along the row to `to_col` that keep the row; `none` when no move is needed.
std::vector<std::string> along_row(const Capabilities& caps, int from_col, bool pending_wrap,
                                   int to_col) {
  std::vector<std::string> out;
  if (to_col == from_col && !pending_wrap) out.emplace_back();
  if (to_col == 0 && !caps.cr.empty()) out.push_back(caps.cr);
  if (!caps.hpa.empty()) out.push_back(Capabilities::format(caps.hpa, to_col));
  if (pending_wrap) return out;
  const int d = to_col - from_col;
  if (d == 1 && !caps.cuf1.empty()) out.push_back(caps.cuf1);
  if (d > 0 && !caps.cuf.empty()) out.push_back(Capabilities::format(caps.cuf, d));
  if (d < 0 && d >= -3 && !caps.cub1.empty()) out.push_back(repeated(caps.cub1, -d));
  if (d < 0 && !caps.cub.empty()) out.push_back(Capabilities::format(caps.cub, -d));
  return out;
}

// Moves up or down the column to `to_row` that keep the column.
std::vector<std::string> along_column(const Capabilities& caps, int from_row, int to_row) {
  std::vector<std::string> out;
  if (to_row == from_row) out.emplace_back();
  if (!caps.vpa.empty()) out.push_back(Capabilities::format(caps.vpa, to_row));
  const int d = to_row - from_row;
  if (d > 0 && d <= 3 && !caps.cud1.empty()) out.push_back(repeated(caps.cud1, d));
  if (d > 0 && !caps.cud.empty()) out.push_back(Capabilities::format(caps.cud, d));
  if (d == -1 && !caps.cuu1.empty()) out.push_back(caps.cuu1);
  if (d < 0 && !caps.cuu.empty()) out.push_back(Capabilities::format(caps.cuu, -d));
  return out;
}

std::optional<std::int32_t> fg_slot(std::int32_t shown) {
  if (shown == kShownDefaultBg) return std::nullopt;
  return shown == kShownDefaultFg ? kDefaultColour : shown;
}

std::optional<std::int32_t> bg_slot(std::int32_t shown) {
  if (shown == kShownDefaultFg) return std::nullopt;
  return shown == kShownDefaultBg ? kDefaultColour : shown;
}

// `base` changed as little as possible so that it shows background `shown`.
std::optional<Pen> with_background(Pen base, std::int32_t shown) {
  const auto slot = base.reverse ? fg_slot(shown) : bg_slot(shown);
  if (!slot) return std::nullopt;
  (base.reverse ? base.fg : base.bg) = *slot;
  return base;
}

// An erase fills with the pen's background and resets the other attributes; with reverse
// video terminals disagree on the colour, so only a plain pen erases.
std::optional<Pen> erase_pen(Pen base, std::int32_t shown) {
  base.reverse = false;
  return with_background(base, shown);
}

// A pen drawing a look that has a glyph: plain, or reversed with the colours swapped.
std::vector<Pen> pens_drawing(const Look& look) {
  std::vector<Pen> out;
  for (const bool reverse : {false, true}) {
    const auto fg = reverse ? fg_slot(look.bg) : fg_slot(look.fg);
    const auto bg = reverse ? bg_slot(look.fg) : bg_slot(look.bg);
    if (!fg || !bg) continue;
    Pen p{look.bold, look.italic, look.blink, reverse, look.underline, *fg, *bg};
    if (draws(p, look)) out.push_back(p);
  }
  return out;
}

struct State {
  int cost = 0;
  int pen = -1;  // index into the encoder's pens; kUnknownPen before the first SGR
  std::optional<Position> cursor;
  bool pending_wrap = false;
  std::string bytes;
};

constexpr int kUnknownPen = -1;

class Encoder {
 public:
  Encoder(const Capabilities& caps, const Snapshot& after) : caps_(caps), after_(after) {
    looks_.reserve(after.cells.size());
    for (const Cell& c : after.cells) looks_.push_back(look_of(c));
  }

  int pen_index(const Pen& p) {
    const auto it = std::find(pens_.begin(), pens_.end(), p);
    if (it != pens_.end()) return static_cast<int>(it - pens_.begin());
    pens_.push_back(p);
    return static_cast<int>(pens_.size()) - 1;
  }

  const std::string& sgr_string(int from, int to) {
    const long long key = (static_cast<long long>(from + 1) << 32) | static_cast<unsigned>(to);
    auto it = sgr_cache_.find(key);
    if (it == sgr_cache_.end()) {
      const std::optional<Pen> f =
          from == kUnknownPen ? std::nullopt : std::optional<Pen>(pens_[from]);
      it = sgr_cache_.emplace(key, sgr_between(f, pens_[to])).first;
    }
    return it->second;
  }

  const Pen* pen_at(int index) const { return index == kUnknownPen ? nullptr : &pens_[index]; }

  bool erasable(std::int32_t shown_bg) const { return caps_.bce || shown_bg == kShownDefaultBg; }

  // Paints every cell whose look differs from `before` (null: every cell).
  State paint(const std::vector<Look>* before, State start) {
    std::vector<State> states{std::move(start)};
    const int cols = after_.cols;
    for (int r = 0; r < after_.rows; ++r) {
      std::vector<char> changed(static_cast<std::size_t>(cols));
      int first = -1, last = -1;
      for (int c = 0; c < cols; ++c) {
        const std::size_t i = static_cast<std::size_t>(r * cols + c);
        changed[c] = before == nullptr || !((*before)[i] == looks_[i]);
        if (changed[c]) {
          if (first < 0) first = c;
          last = c;
        }
      }
      if (first >= 0) states = paint_row(r, changed, first, last, states);
    }
    return finish(states);
  }

  // Before any painting: the cheapest start that leaves the whole screen blank in `shown`.
  std::optional<State> erased_start(const State& from, std::int32_t shown) {
    if (!erasable(shown) || (caps_.ed.empty() && caps_.clear.empty())) return std::nullopt;
    std::optional<State> best;
    const Pen base = from.pen == kUnknownPen ? Pen{} : pens_[from.pen];
    for (const Pen& candidate : {base, Pen{}}) {
      const auto pen = erase_pen(candidate, shown);
      if (!pen) continue;
      const int index = pen_index(*pen);
      std::vector<std::string> erase;
      if (!caps_.ed.empty())
        erase.push_back(move(from.cursor, from.pending_wrap, {0, 0}) + caps_.ed);
      if (!caps_.clear.empty()) erase.push_back(caps_.clear);
      State s;
      s.bytes = from.bytes + sgr_string(from.pen, index) + shortest(erase);
      s.cost = static_cast<int>(s.bytes.size());
      s.pen = index;
      s.cursor = Position{0, 0};
      if (!best || s.cost < best->cost) best = std::move(s);
    }
    return best;
  }

 private:
  struct Node {
    int cost = kUnreachable;
    int from = 0;  // >= 0: a node of this row; < 0: incoming state -(from + 1)
    std::string op;
  };

  struct Exit {
    int cost = kUnreachable;
    int node = 0;  // the node it leaves from
    std::string op;
    int pen = kUnknownPen;
    int col = 0;
    bool pending_wrap = false;
  };

  std::vector<State> paint_row(int r, const std::vector<char>& changed, int first, int last,
                               const std::vector<State>& in) {
    const int cols = after_.cols;
    const Look* row = &looks_[static_cast<std::size_t>(r * cols)];

    // The pens this row may use: those it comes in with, those that draw its glyphs, and
    // each of them moved to each background of its blanks.
    std::vector<int> pens;
    const auto add = [&pens](int p) {
      if (std::find(pens.begin(), pens.end(), p) == pens.end()) pens.push_back(p);
    };
    for (const State& s : in) add(s.pen);
    for (int c = 0; c < cols; ++c) {
      if (!row[c].plain()) {
        for (const Pen& p : pens_drawing(row[c])) add(pen_index(p));
      }
    }
    std::vector<Pen> bases = {Pen{}};
    for (int p : pens) {
      if (p != kUnknownPen) bases.push_back(pens_[p]);
    }
    std::vector<std::int32_t> blank_colours;
    for (int c = 0; c < cols; ++c) {
      if (row[c].plain() &&
          std::find(blank_colours.begin(), blank_colours.end(), row[c].bg) == blank_colours.end()) {
        blank_colours.push_back(row[c].bg);
      }
    }
    for (const Pen& base : bases) {
      for (std::int32_t bg : blank_colours) {
        if (const auto p = with_background(base, bg)) add(pen_index(*p));
        if (const auto p = erase_pen(base, bg); p && erasable(bg)) add(pen_index(*p));
      }
    }
    const int n = static_cast<int>(pens.size());
    // sgr[k][j]: bytes from local pen k to local pen j; draws[c][j]: pen j draws cell c.
    std::vector<int> sgr_len(static_cast<std::size_t>(n * n), kUnreachable);
    for (int k = 0; k < n; ++k) {
      for (int j = 0; j < n; ++j) {
        if (pens[j] != kUnknownPen)
          sgr_len[k * n + j] = static_cast<int>(sgr_string(pens[k], pens[j]).size());
      }
    }
    std::vector<std::vector<int>> drawing(static_cast<std::size_t>(cols));
    for (int c = 0; c < cols; ++c) {
      for (int j = 0; j < n; ++j) {
        if (pens[j] != kUnknownPen && draws(pens_[pens[j]], row[c])) drawing[c].push_back(j);
      }
    }
    const auto local = [&pens](int p) {
      return static_cast<int>(std::find(pens.begin(), pens.end(), p) - pens.begin());
    };

    // Nodes (c, k): the changed cells left of column c are done, the cursor stands at c
    // (at c == cols: in the last column, wrap pending), the pen is k. Wrap nodes: the
    // cursor wraps onto column 0 of this row with the next glyph.
    const int wrap_base = (cols + 1) * n;
    std::vector<Node> nodes(static_cast<std::size_t>(wrap_base + n));
    const auto at = [n](int c, int k) { return c * n + k; };
    const auto relax = [&nodes](int index, int cost, int from, std::string op) {
      Node& node = nodes[static_cast<std::size_t>(index)];
      if (cost < node.cost) node = Node{cost, from, std::move(op)};
    };
    std::vector<Exit> exits;

    for (std::size_t si = 0; si < in.size(); ++si) {
      const State& s = in[si];
      const int k = local(s.pen);
      const int from = -static_cast<int>(si) - 1;
      for (int x = 0; x <= first; ++x) {
        const std::string& mv = move(s.cursor, s.pending_wrap, {r, x});
        relax(at(x, k), s.cost + static_cast<int>(mv.size()), from, mv);
      }
      if (caps_.auto_margin && s.cursor && s.pending_wrap && s.cursor->row == r - 1) {
        relax(wrap_base + k, s.cost, from, "");
      }
    }

    std::vector<int> next_change(static_cast<std::size_t>(cols + 1), cols);
    for (int c = cols - 1; c >= 0; --c) next_change[c] = changed[c] ? c : next_change[c + 1];

    // The cheapest way into pen j from the nodes `base`..`base + n`, for the ops at column c.
    std::vector<int> best(static_cast<std::size_t>(n)), best_from(static_cast<std::size_t>(n));
    const auto pen_changes = [&](int node_base, int c) {
      for (int j : drawing[c]) {
        best[j] = kUnreachable;
        for (int k = 0; k < n; ++k) {
          const int cost = nodes[static_cast<std::size_t>(node_base + k)].cost;
          if (cost >= kUnreachable || sgr_len[k * n + j] >= kUnreachable) continue;
          if (cost + sgr_len[k * n + j] < best[j]) {
            best[j] = cost + sgr_len[k * n + j];
            best_from[j] = node_base + k;
          }
        }
      }
    };
    const auto sgr_op = [&](int j) -> const std::string& {
      return sgr_string(pens[best_from[j] % n], pens[j]);
    };

    // Writing the glyph at c and repeating it: into nodes right of c.
    const auto writes = [&](int c) {
      const Look& look = row[c];
      const std::string glyph = platform::to_utf8(look.glyph);
      int run = 1;
      int last_changed_in_run = changed[c] ? 0 : -1;
      while (c + run < cols && row[c + run] == look) {
        if (changed[c + run]) last_changed_in_run = run;
        ++run;
      }
      std::vector<int> lengths = {1};
      if (!caps_.rep.empty()) {
        for (int len = 2; len <= std::min(run, kShortRuns); ++len) lengths.push_back(len);
        if (last_changed_in_run + 1 > kShortRuns) lengths.push_back(last_changed_in_run + 1);
        if (run > kShortRuns) lengths.push_back(run);
      }
      for (int j : drawing[c]) {
        if (best[j] >= kUnreachable) continue;
        const std::string& pen_change = sgr_op(j);
        for (int len : lengths) {
          std::string op = pen_change + glyph;
          if (len > 1) op += Capabilities::format(caps_.rep, 'x', len).substr(1);
          const int cost = best[j] + static_cast<int>(op.size() - pen_change.size());
          relax(at(c + len, j), cost, best_from[j], std::move(op));
        }
      }
    };

    // Erasing blanks from c: ECH (the cursor stays) or EL to the row's end.
    const auto erases = [&](int c) {
      const Look& look = row[c];
      if (!look.plain() || !erasable(look.bg)) return;
      int run = 1, last_changed_in_run = changed[c] ? 0 : -1;
      while (c + run < cols && row[c + run] == look) {
        if (changed[c + run]) last_changed_in_run = run;
        ++run;
      }
      for (int j : drawing[c]) {
        if (best[j] >= kUnreachable || pens_[pens[j]].reverse ||
            pens_[pens[j]].bg != bg_slot(look.bg))
          continue;
        if (c + run == cols && !caps_.el.empty()) {
          exits.push_back({best[j] + static_cast<int>(sgr_op(j).size() + caps_.el.size()),
                           best_from[j], sgr_op(j) + caps_.el, pens[j], c, false});
        }
        if (caps_.ech.empty()) continue;
        for (int len : {run, last_changed_in_run + 1}) {
          if (len <= 0) continue;
          const std::string op = sgr_op(j) + Capabilities::format(caps_.ech, len);
          const int cost = best[j] + static_cast<int>(op.size());
          const int next = next_change[c + len];
          if (next == cols) {
            exits.push_back({cost, best_from[j], op, pens[j], c, false});
          } else {
            const std::string& mv = move(Position{r, c}, false, {r, next});
            relax(at(next, j), cost + static_cast<int>(mv.size()), best_from[j], op + mv);
          }
        }
      }
    };

    // Wrap nodes only write: anything else would act on the row above.
    pen_changes(wrap_base, 0);
    writes(0);
    for (int c = 0; c <= cols; ++c) {
      if (c > last) {
        for (int k = 0; k < n; ++k) {
          const Node& node = nodes[static_cast<std::size_t>(at(c, k))];
          if (node.cost < kUnreachable) {
            exits.push_back({node.cost, at(c, k), "", pens[k], std::min(c, cols - 1), c == cols});
          }
        }
      }
      if (c == cols) break;
      if (!changed[c] && next_change[c] < cols) {
        const int next = next_change[c];
        const std::string& mv = move(Position{r, c}, false, {r, next});
        for (int k = 0; k < n; ++k) {
          const Node& node = nodes[static_cast<std::size_t>(at(c, k))];
          if (node.cost < kUnreachable)
            relax(at(next, k), node.cost + static_cast<int>(mv.size()), at(c, k), mv);
        }
      }
      pen_changes(at(c, 0), c);
      writes(c);
      erases(c);
    }

    // The cheapest exit for each pen and cursor, and the bytes that lead to it.
    std::map<std::tuple<int, int, bool>, const Exit*> cheapest;
    for (const Exit& e : exits) {
      const auto key = std::make_tuple(e.pen, e.col, e.pending_wrap);
      auto it = cheapest.find(key);
      if (it == cheapest.end() || e.cost < it->second->cost) cheapest[key] = &e;
    }
    std::vector<const Exit*> kept;
    for (const auto& [key, e] : cheapest) kept.push_back(e);
    std::sort(kept.begin(), kept.end(),
              [](const Exit* a, const Exit* b) { return a->cost < b->cost; });
    const Exit& top = *kept.front();
    std::vector<State> out;
    // An exit is dominated when the cheapest one can move to its cursor and change to its
    // pen for no more than it cost.
    const auto dominated = [&](const Exit& e) {
      if (&e == &top || e.pen == kUnknownPen) return false;
      const std::size_t reach = move(Position{r, top.col}, top.pending_wrap, {r, e.col}).size() +
                                sgr_string(top.pen, e.pen).size();
      return top.cost + static_cast<int>(reach) <= e.cost;
    };
    for (const Exit* e : kept) {
      if (dominated(*e)) continue;
      if (out.size() == kMostStates) break;
      State s;
      s.cost = e->cost;
      s.pen = e->pen;
      s.cursor = Position{r, e->col};
      s.pending_wrap = e->pending_wrap;
      std::vector<const std::string*> ops = {&e->op};
      int from = e->node;
      while (from >= 0) {
        const Node& node = nodes[static_cast<std::size_t>(from)];
        ops.push_back(&node.op);
        from = node.from;
      }
      s.bytes = in[static_cast<std::size_t>(-from - 1)].bytes;
      for (auto it = ops.rbegin(); it != ops.rend(); ++it) s.bytes += **it;
      out.push_back(std::move(s));
    }
    return out;
  }

  // The cursor where the frame has it, visible or not, in its shape.
  State finish(const std::vector<State>& states) {
    const State* best = nullptr;
    std::string best_tail;
    for (const State& s : states) {
      std::string tail;
      if (after_.cursor_visible) {
        if (!s.cursor || !(*s.cursor == after_.cursor))
          tail += move(s.cursor, s.pending_wrap, after_.cursor);
        if (!before_cursor_ || !before_cursor_->first) tail += caps_.cnorm;
        if (!before_cursor_ || before_cursor_->second != after_.cursor_shape)
          tail += shape(after_.cursor_shape);
      } else if (!before_cursor_ || before_cursor_->first) {
        tail += caps_.civis;
      }
      if (best == nullptr || s.cost + tail.size() < best->cost + best_tail.size()) {
        best = &s;
        best_tail = std::move(tail);
      }
    }
    State out = *best;
    out.bytes += best_tail;
    out.cost = static_cast<int>(out.bytes.size());
    return out;
  }

  std::string shape(CursorShape s) const {
    const int steady = s == CursorShape::underline ? 4 : s == CursorShape::bar ? 6 : 2;
    return Capabilities::format(caps_.ss, steady);
  }

 public:
  // Whether the cursor showed before, and in which shape; unknown for a full redraw.
  std::optional<std::pair<bool, CursorShape>> before_cursor_;

 private:
  // motion(), remembered: the same moves come up for every pen and state.
  const std::string& move(std::optional<Position> from, bool pending_wrap, Position to) {
    const long long key =
        ((from ? (from->row * 256LL + from->col) * 2 + (pending_wrap ? 1 : 0) : -1LL) << 20) |
        (to.row * 256LL + to.col);
    auto it = motion_cache_.find(key);
    if (it == motion_cache_.end())
      it = motion_cache_.emplace(key, motion(caps_, from, pending_wrap, to)).first;
    return it->second;
  }

  const Capabilities& caps_;
  const Snapshot& after_;
  std::vector<Look> looks_;
  std::vector<Pen> pens_;
  std::unordered_map<long long, std::string> sgr_cache_;
  std::unordered_map<long long, std::string> motion_cache_;
};

}  // namespace

std::string sgr_between(const std::optional<Pen>& from, const Pen& to) {
  if (from && *from == to) return {};
  if (to == Pen{}) return "\x1b[m";
  std::vector<std::string> from_reset = {"0"};
  for (std::string& p : relative_params(Pen{}, to)) from_reset.push_back(std::move(p));
  if (!from) return sgr(from_reset);
  return shortest({sgr(relative_params(*from, to)), sgr(from_reset)});
}

std::string motion(const Capabilities& caps, std::optional<Position> from, bool pending_wrap,
                   Position to) {
  std::vector<std::string> options = {Capabilities::format(caps.cup, to.row, to.col)};
  if (to == Position{0, 0} && !caps.home.empty()) options.push_back(caps.home);
  if (from) {
    if (*from == to && !pending_wrap) return {};
    // A move along the row first (which also ends a pending wrap), then along the column.
    for (const std::string& h : along_row(caps, from->col, pending_wrap, to.col)) {
      for (const std::string& v : along_column(caps, from->row, to.row)) options.push_back(h + v);
    }
  }
  return shortest(options);
}

std::string floor_repaint(const Start& start, const Snapshot& after, const Capabilities& caps) {
  Encoder encoder(caps, after);
  State initial;
  std::vector<Look> before;
  if (start.screen != nullptr) {
    for (const Cell& c : start.screen->cells) before.push_back(look_of(c));
    initial.pen = encoder.pen_index(start.pen);
    initial.cursor = start.screen->cursor;
    // The emulator does not tell whether a wrap is pending; in the last column assume it is.
    initial.pending_wrap = start.screen->cursor.col == after.cols - 1;
    encoder.before_cursor_ =
        std::make_pair(start.screen->cursor_visible, start.screen->cursor_shape);
  }
  State best = encoder.paint(start.screen != nullptr ? &before : nullptr, initial);

  // A frame mostly of one colour may be cheaper from a whole-screen erase: try the two
  // commonest blank backgrounds.
  std::map<std::int32_t, int> blanks;
  for (const Cell& c : after.cells) {
    const Look l = look_of(c);
    if (l.plain()) ++blanks[l.bg];
  }
  std::vector<std::pair<int, std::int32_t>> by_count;
  for (const auto& [bg, count] : blanks) by_count.emplace_back(count, bg);
  std::sort(by_count.rbegin(), by_count.rend());
  for (std::size_t i = 0; i < std::min<std::size_t>(2, by_count.size()); ++i) {
    const std::int32_t bg = by_count[i].second;
    std::optional<State> erased = encoder.erased_start(initial, bg);
    if (!erased) continue;
    const std::vector<Look> blank(after.cells.size(), Look{U' ', 0, bg});
    State s = encoder.paint(&blank, std::move(*erased));
    if (s.cost < best.cost) best = std::move(s);
  }
  return best.bytes;
}

}  // namespace bench
