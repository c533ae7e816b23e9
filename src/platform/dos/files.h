// Files opened for reading: DOS text mode and raw bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::dos {

// A file opened in DOS text mode for reading.
class TextReader {
 public:
  virtual ~TextReader() = default;
  // The next piece of a line: at most `max_chars` characters, ending after a line feed
  // (which is kept) when one comes first. Carriage returns are dropped and do not
  // count; a Ctrl-Z (26) ends the file. nullopt at the end of the file.
  virtual std::optional<std::string> read_line(std::size_t max_chars = 79) = 0;
};

// A text reader over bytes held in memory, decoding them as a DOS text file is.
std::unique_ptr<TextReader> text_reader_over(std::string bytes);

// A file opened for reading without any translation.
class BinaryFile {
 public:
  virtual ~BinaryFile() = default;
  // Reads up to `n` bytes; fewer at the end of the file.
  virtual std::string read(std::size_t n) = 0;
  // Reads up to `max_bytes` bytes, stopping after a line feed (kept). Empty at the
  // end of the file. `hit_eof` tells whether the end of the file was reached while
  // reading this piece, that is whether the piece stopped short for want of bytes
  // (as fgets and feof tell it: a piece that fills `max_bytes` exactly does not).
  virtual std::string read_line(std::size_t max_bytes, bool& hit_eof) = 0;
  // Moves to a byte offset from the start; false when it is negative or past the end.
  virtual bool seek(std::int64_t offset) = 0;
  virtual std::int64_t tell() const = 0;
  virtual std::int64_t size() const = 0;
};

}  // namespace platform::dos
