// The readable source of the help texts and its translation into the binary help file.
//
// Source format, line by line (LF or CR LF line ends):
//   @# ...                   a comment, part of no text
//   @keep <phrase>           words that no row break may split (a menu item, a field
//                            label); before the first @topic
//   @footer <text>           a line shown on the last row of every page, below a blank
//                            row; before the first @topic
//   @topic <number> <name>   begins a category text: number -32768 to 32767 (0: reached
//                            only by name), name of 1 to 29 characters
//   @page                    begins the next page of the current text
//   an empty line            ends a paragraph
//   a line beginning with a blank
//                            shown as written, trailing blanks dropped: tables, lists
//   any other line           paragraph text: the lines of a paragraph are joined and
//                            wrapped to the width of the help window
// In text, ^Name^ is a cross-reference to the topic called Name and ^^ shows one caret.
// Wrapping never breaks a cross-reference, a kept phrase or a "quoted text", and never
// leaves one word alone on a paragraph's last row. Empty lines at the end of a page are
// dropped, so topics may be spaced apart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace helpgen {

struct SourceError {
  int line = 0;  // 1-based line of the source
  std::string message;
};

struct CompiledHelp {
  std::string file;                 // the help file's bytes; empty when there are errors
  std::vector<SourceError> errors;  // in source order
};

// Every text is checked against the limits that keep each line on one row of the help
// window and against the layout rules (no row of one word, a blank row between a
// paragraph and a table); any breach is an error and no file is produced.
CompiledHelp compile_help(std::string_view source);

}  // namespace helpgen
