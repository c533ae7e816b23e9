// The fewest bytes that take a terminal from one screen to another: for each run of
// changed cells a cursor move, the SGR changes its cells need and their UTF-8 glyphs
// (or an erase for a stretch of equal blanks), then the cursor to where the new screen
// has it. Built as bytes, not only counted, so
// a replay through an emulator can prove that they really produce the new screen.
#pragma once

#include <string>

#include "bench/replica.h"

namespace bench {

// Cells that differ between two snapshots of the same size.
int changed_cells(const Snapshot& before, const Snapshot& after);

// Pre: the terminal shows `before`, its pen is `pen` and no line wrap is pending.
// Candidates per step: CUP, CHA, VPA, CUF, CUB, CUU, CUD, CR and BS for moves (the
// shortest that works), an SGR either relative to the pen or from a reset, ECH or EL
// for a stretch of equal blanks, and rewriting unchanged cells between two runs of a
// row where that is shorter than a move.
std::string least_repaint(const Snapshot& before, const Pen& pen, const Snapshot& after);

// The shortest SGR sequence from one pen to another; empty when they are equal.
std::string sgr_between(const Pen& from, const Pen& to);

// The shortest cursor motion between two cells; `at_margin` means the cursor stands at
// the right margin with a wrap pending, where only absolute moves are safe.
std::string move_between(Position from, Position to, bool at_margin);

}  // namespace bench
