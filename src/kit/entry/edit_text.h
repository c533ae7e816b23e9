// Pure operations on a field's edit copy: a text of exactly the field width, padded
// with blanks. Positions count from 0; none of these changes the width.
#pragma once

#include <string>
#include <string_view>

namespace kit::entry {

// A value made into an edit copy: cut to `width`, or padded with blanks up to it.
std::string fit_to_width(std::string_view value, int width);

bool is_blank(std::string_view text);

// Words are separated by the blank and by ASCII punctuation other than the underscore.
bool is_word_separator(char c);

// Where End puts the cursor: just after the last non-blank character, or on the
// last position when the text is blank or full.
int end_position(std::string_view text);

// Where a click at `pos` puts the cursor: there, but no further than just after the
// last non-blank character (the first position of a blank text, the last of a full one).
int clicked_position(std::string_view text, int pos);

// The start of the word left of `pos`; 0 when there is none.
int previous_word_start(std::string_view text, int pos);
// The start of the word right of `pos`; text.size() when there is none.
int next_word_start(std::string_view text, int pos);

// Removes [from, to) and lets blanks come in at the end.
void delete_range(std::string& text, int from, int to);
// Moves the text from `pos` one position right (the last character is lost) and
// stores `c` at `pos`.
void insert_at(std::string& text, int pos, char c);
// Blanks from `pos` to the end.
void blank_from(std::string& text, int pos);

}  // namespace kit::entry
