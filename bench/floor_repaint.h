// The floor of a screen change: the fewest bytes that turn what the terminal shows into
// the next frame. Only cells that look different count (look.h), the start is the
// terminal's real state (its cells, pen and cursor), and the bytes are only those the
// terminal's terminfo offers: REP for runs of one glyph, ECH and EL for blanks, a
// whole-screen ED in the current background, the shortest cursor motion (CUP, HPA, VPA,
// CUF, CUB, CUU, CUD, CR, BS, LF and pairs of them), the automatic wrap at the right
// margin, and one SGR per change of pen. Rows are painted top to bottom and each row left
// to right; within that order the choice is a dynamic programme over the columns of each
// row and the pen and cursor it ends with (the 48 cheapest of those carried on to the
// next row, of which dominated ones are dropped first). Built as bytes, not only
// counted, so that a replay through an emulator can prove that they give the frame.
#pragma once

#include <optional>
#include <string>

#include "bench/capabilities.h"
#include "bench/look.h"

namespace bench {

// What the terminal is known to show before the repaint. Without a screen nothing is
// known: not the cells, the pen, the cursor nor its visibility (a full redraw after a
// resize or SIGCONT, when anything may have written to the terminal meanwhile).
struct Start {
  const Snapshot* screen = nullptr;
  Pen pen;  // the attributes the next glyph gets; with a screen only
};

std::string floor_repaint(const Start& start, const Snapshot& after, const Capabilities& caps);

// The shortest SGR from one pen to another (from an unknown pen: one that resets first);
// empty when they are equal.
std::string sgr_between(const std::optional<Pen>& from, const Pen& to);

// The shortest cursor motion to `to` from `from` (unknown: absolute moves only).
// `pending_wrap`: the cursor stands in the last column with a wrap pending, where only
// moves that set the column absolutely are safe.
std::string motion(const Capabilities& caps, std::optional<Position> from, bool pending_wrap,
                   Position to);

}  // namespace bench
