// DOS as the program sees it, over the host file system: drive letters mapped to host
// folders, a current drive and directory, DOS paths resolved case-insensitively and
// never above a drive's folder, DOS text files, raw reads, directory listings and the
// DOS PATH. This is the only code that touches the host file system.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dos {

// Drive letters and the host folders that stand for them (a platform setting, like
// an emulator's mount table): "C=/srv/dos/c;D=/mnt/d".
class DriveTable {
 public:
  // nullopt and a reason in `error` when the text is malformed.
  static std::optional<DriveTable> parse(std::string_view setting, std::string& error);
  // The table used when the setting is absent: C=/.
  static DriveTable standard();

  void add(char letter, std::filesystem::path root);
  // The host folder of a drive letter (either case), or nullptr.
  const std::filesystem::path* root(char letter) const;
  // The drive whose folder holds `host` (the deepest such folder), or 0.
  char drive_of(const std::filesystem::path& host) const;
  // The same table with symbolic links in its folders resolved, so that it can be
  // compared with a resolved working directory.
  DriveTable resolved() const;

 private:
  struct Drive {
    char letter;
    std::filesystem::path root;
  };
  std::vector<Drive> drives_;
};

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

namespace attr {
inline constexpr std::uint8_t kReadOnly = 0x01;
inline constexpr std::uint8_t kHidden = 0x02;
inline constexpr std::uint8_t kSystem = 0x04;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;
}  // namespace attr

struct DirEntry {
  std::string name;  // upper case, as DOS lists it ("SMITH", "CONFIG.SM")
  std::uint64_t size = 0;
  std::uint8_t attributes = 0;
};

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

class Dos {
 public:
  // `current_dir` is DOS style without drive and leading backslash ("APPS\ZEB", ""
  // at the root). `path` is the DOS PATH variable, nullopt when there is none.
  Dos(DriveTable drives, char current_drive, std::string current_dir,
      std::optional<std::string> path, std::shared_ptr<FileOps> ops = nullptr);

  // From the host: VIROZAZ_DRIVES (nullptr: the standard table), the working
  // directory and the host PATH (nullptr: none). nullopt and a message in `error`
  // when the setting is malformed or the working directory lies on no drive.
  static std::optional<Dos> from_host(const char* drives_setting,
                                      const std::filesystem::path& cwd,
                                      const char* host_path, std::string& error);

  // Drive letter in upper case ('C').
  char current_drive() const { return current_drive_; }
  // Current directory of a drive, without drive and leading backslash; "" at the root.
  // Only the current drive has one other than the root.
  std::string current_directory(char drive) const;
  const std::optional<std::string>& path_variable() const { return path_; }

  // The host path for a DOS path: absolute ("C:\X\Y"), drive-relative ("D:X"),
  // rooted ("\X") or relative ("X"), "." and ".." handled, never above the drive's
  // folder. Existing components are matched case-insensitively; missing ones take
  // the upper-case name. nullopt when the drive is not mapped or the path is invalid.
  std::optional<std::filesystem::path> to_host(std::string_view dos_path) const;

  // nullptr when the file cannot be opened (missing, a directory, unreadable).
  std::unique_ptr<TextReader> open_text(std::string_view dos_path) const;
  std::unique_ptr<BinaryFile> open_binary(std::string_view dos_path) const;
  // Whether the path names something other than a directory (as a search along the
  // PATH tests it: the file may still fail to open).
  bool file_exists(std::string_view dos_path) const;

  // Entries matching a DOS wildcard pattern ("C:\PRODIGY\*."), in name order.
  // Directories, hidden and system entries are listed only when `attr_mask` asks for
  // them; host names beginning with "." count as hidden.
  std::vector<DirEntry> list(std::string_view dos_pattern, std::uint8_t attr_mask) const;

  // Replaces a file's whole contents so that the old bytes or the complete new ones
  // are there at every moment: a temporary file created exclusively beside it,
  // every call checked, fsync, rename over the old file, directory synced. A symbolic
  // link keeps pointing at its target, which gets the new bytes. nullopt on success,
  // else the reason ("No space left on device", ...); no temporary file is left.
  std::optional<std::string> replace_file(std::string_view dos_path, std::string_view bytes,
                                          FileMode mode) const;

 private:
  DriveTable drives_;
  char current_drive_;
  std::string current_dir_;
  std::optional<std::string> path_;
  std::shared_ptr<FileOps> ops_;
};

}  // namespace platform::dos
