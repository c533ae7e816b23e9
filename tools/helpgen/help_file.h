// The binary help file as the viewer reads it: "*I", one 36-byte index record per topic
// (its number, its name NUL-filled to 30 bytes, the offset of its text), the end
// record, then each topic's pages with "*P" between them and "*E" after the last, every
// line ended by CR LF.
#pragma once

#include <string>
#include <vector>

#include "help/category.h"

namespace helpgen {

struct FileTopic {
  help::Category number = 0;  // 0: reached only by name
  std::string name;
  std::vector<std::vector<std::string>> pages;  // lines as the file holds them, carets included
};

// The help file holding `topics` in their order. Nothing is checked here: the compiler
// checks its source before, and a test may want a file the compiler would refuse.
std::string encode_help_file(const std::vector<FileTopic>& topics);

}  // namespace helpgen
