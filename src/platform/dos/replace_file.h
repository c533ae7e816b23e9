// Replacing a file's whole contents so that the old bytes or the complete new ones
// are there at every moment.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::dos {

class Dos;

// How a replaced file's permission bits are chosen.
enum class FileMode {
  ordinary,  // keeps the old file's mode; a new file gets 0666 under the umask
  secret,    // new: 0600; replaced: the old mode without group and other bits
};

// The system calls that a file replacement makes, so tests can make any of them fail.
class FileOps {
 public:
  virtual ~FileOps() = default;
  virtual int open(const char* path, int flags, unsigned mode);
  virtual long write(int fd, const void* data, std::size_t n);
  virtual int fsync(int fd);
  virtual int close(int fd);
  virtual int rename(const char* from, const char* to);
  virtual int fchmod(int fd, unsigned mode);
};

// Receives the bytes of a replacement piece by piece, so that no file need be held
// whole in memory.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(std::string_view bytes) = 0;
};

// Writes the new contents into `sink`. An exception thrown from it abandons the
// replacement (the old bytes stay, no temporary is left) and goes on to the caller.
using ContentWriter = std::function<void(ByteSink& sink)>;

// Replaces a file's whole contents: a temporary file created exclusively beside it,
// every call checked, fsync, rename over the old file, directory synced. A symbolic
// link keeps pointing at its target, which gets the new bytes. nullopt on success,
// else the reason ("No space left on device", ...); no temporary file is left.
std::optional<std::string> replace_file(const Dos& dos, std::string_view dos_path, FileMode mode,
                                        const ContentWriter& write);
std::optional<std::string> replace_file(const Dos& dos, std::string_view dos_path, std::string_view bytes,
                                        FileMode mode);

}  // namespace platform::dos
