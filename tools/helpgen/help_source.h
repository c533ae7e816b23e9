// The readable source of the help texts and its translation into the binary help file.
//
// Source format, line by line (LF or CR LF line ends):
//   @# ...                   a comment, part of no text
//   @topic <number> <name>   begins a category text: number -32768 to 32767 (0: reached
//                            only by name), name of 1 to 29 characters
//   @page                    begins the next page of the current text
//   anything else            a text line of the current page, shown as written, trailing
//                            blanks dropped; ^Name^ is a cross-reference to the topic
//                            called Name, ^^ shows one caret
// Empty lines at the end of a page are dropped, so topics may be spaced apart.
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
// window; any breach is an error and no file is produced.
CompiledHelp compile_help(std::string_view source);

}  // namespace helpgen
