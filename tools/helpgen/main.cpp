// helpgen SOURCE OUTPUT: builds the binary help file from its readable source. Every
// breach of the file's limits is reported with its source line, and then nothing is
// written.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "help_source.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: helpgen SOURCE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream source;
  source << in.rdbuf();
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  const helpgen::CompiledHelp help = helpgen::compile_help(source.str());
  for (const helpgen::SourceError& e : help.errors)
    std::cerr << argv[1] << ":" << e.line << ": error: " << e.message << "\n";
  if (!help.errors.empty()) return 1;

  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(help.file.data(), static_cast<std::streamsize>(help.file.size()));
  out.close();
  if (!out) {
    std::remove(argv[2]);
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
