// Text output into the active window, with the placement and wrapping rules every
// screen relies on. All functions do nothing when no window is open.
#pragma once

#include <cstdint>
#include <string_view>

#include "kit/windows.h"

namespace kit {

// Prints at the cursor in the window's text attribute. LF: column 0 of the next row;
// CR: column 0; BEL: beep; BS: one left (to the end of the row above, except on row
// 0); TAB: next multiple of 8. Just before a character is printed, a cursor right of
// the last column moves to the next row, and one below the last row scrolls the
// interior up and stays on the last row.
void put_text(Windows& w, std::string_view text);
// The same into a window of the stack that need not be the active one.
void put_text(Windows& ws, Window& w, std::string_view text);
void put_char(Windows& w, char c);

// Start column (right - left - L) / 2, L counting characters above code 31; nothing
// is printed when that is negative.
void put_centred(Windows& w, std::string_view text);
// Start column (right - left) - L - 1.
void put_right(Windows& w, std::string_view text);

// Word by word from the cursor; words move whole to the next row.
void put_wrapped(Windows& w, std::string_view text);

// Moves the active window's text cursor (interior coordinates).
void go_to(Windows& w, int row, int col);

// Writes cells at an interior position without moving the cursor, clipped to the
// interior.
void write_at(Windows& w, int row, int col, std::string_view text, std::uint8_t attr);

// Characters that count for centring: codes above 31.
int shown_length(std::string_view text);

}  // namespace kit
