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

#include "platform/dos/dir_entry.h"
#include "platform/dos/drive_table.h"
#include "platform/dos/files.h"

namespace platform::dos {

class FileOps;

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
  const std::optional<std::string>& path_variable() const;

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

  // The system calls that file replacements make (replace_file.h).
  FileOps& file_ops() const { return *ops_; }

 private:
  DriveTable drives_;
  char current_drive_;
  std::string current_dir_;
  // From the host PATH, still to be translated (from_host), until the first use.
  mutable std::optional<std::string> host_path_;
  mutable std::optional<std::string> path_;
  std::shared_ptr<FileOps> ops_;
};

}  // namespace platform::dos
