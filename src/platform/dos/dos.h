// DOS as the program sees it, over the host file system, and as the DOS emulator (DOSBox
// 0.74-3) shows the same folders: drive letters mapped to host folders, a current drive
// and directory, DOS names (8.3 names and the emulator's aliases), paths looked up as the
// emulator's DOS looks them up, DOS text files, raw reads, directory listings and the DOS
// PATH. This is the only code that touches the host file system.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dir_entry.h"
#include "platform/dos/drive_table.h"
#include "platform/dos/files.h"
#include "platform/dos/folder_reader.h"
#include "platform/result.h"

namespace platform::dos {

class FileOps;

class Dos {
 public:
  // `current_dir` is DOS style without drive and leading backslash ("APPS\ZEB", "" at the
  // root); its host folder is the one DOS finds by those names. `path` is the DOS PATH
  // variable, nullopt when there is none.
  Dos(DriveTable drives, char current_drive, std::string current_dir,
      std::optional<std::string> path, std::shared_ptr<FileOps> ops = nullptr);

  // Started in the host folder `working_directory`, which stays the current directory
  // whatever other folder DOS could find by its names. A failure when it lies on no drive
  // or DOS cannot name it.
  static platform::Result<Dos> in_folder(const DriveTable& drives,
                                         const std::filesystem::path& working_directory,
                                         std::optional<std::string> path,
                                         std::shared_ptr<FileOps> ops = nullptr);

  // Drive letter in upper case ('C').
  char current_drive() const { return current_drive_; }
  // Current directory of a drive, without drive and leading backslash; "" at the root.
  // Only the current drive has one other than the root.
  std::string current_directory(char drive) const;
  // The host folder of the current directory.
  const std::filesystem::path& current_folder() const { return current_folder_; }
  // The DOS PATH variable, nullopt when there is none; from a source, worked out when it
  // is first asked for.
  const std::optional<std::string>& path_variable() const;
  void set_path_variable(std::optional<std::string> path);
  // A PATH worked out from the host's reads a folder for each of its elements, which the
  // first screen need not wait for. A source that throws (a search told to stop) is
  // asked again the next time.
  using PathSource = std::function<std::optional<std::string>(const Dos&)>;
  void set_path_source(PathSource source);
  const DriveTable& drives() const { return drives_; }

  // The host path for a DOS path: absolute ("C:\X\Y"), drive-relative ("D:X"), rooted
  // ("\X") or relative ("X", from the current directory's own host folder), read as DOS
  // reads it (upper case, 8.3, "." and "..", never above the drive's folder). Each name is
  // the entry DOS opens by it; a name no entry has stays as DOS wrote it. A failure says
  // why DOS refuses the path.
  platform::Result<std::filesystem::path> resolve(std::string_view dos_path) const;
  // The same, nullopt on failure.
  std::optional<std::filesystem::path> to_host(std::string_view dos_path) const;

  // The DOS path ("C:\APPS\ZEB~1", "C:\" at a drive's root) of a host folder, with the
  // names DOS lists; a failure when it lies on no drive or DOS cannot use one of them.
  platform::Result<std::string> dos_path_of(const std::filesystem::path& host_folder) const;

  // nullptr when the file cannot be opened (missing, a directory, a DOS device name,
  // unreadable).
  std::unique_ptr<TextReader> open_text(std::string_view dos_path) const;
  std::unique_ptr<BinaryFile> open_binary(std::string_view dos_path) const;
  // Whether the path names something other than a directory (as a search along the
  // PATH tests it: the file may still fail to open).
  bool file_exists(std::string_view dos_path) const;

  // Entries matching a DOS wildcard pattern ("C:\PRODIGY\*."), in DOS listing order
  // (directories first, then by name; "." and ".." too). Directories are listed only when
  // `attr_mask` asks for them; no entry is hidden or system.
  std::vector<DirEntry> list(std::string_view dos_pattern, std::uint8_t attr_mask) const;

  // While the returned object lives, each host folder is read once (work that looks at
  // many paths costs one reading per folder), and `should_stop` is asked every so often
  // during long work: when it answers true, the DOS call at work throws Stopped.
  class Search {
   public:
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;
    ~Search() { reader_->end(); }

   private:
    friend class Dos;
    Search(std::shared_ptr<FolderReader> reader, std::function<bool()> should_stop);
    std::shared_ptr<FolderReader> reader_;
  };
  [[nodiscard]] Search search(std::function<bool()> should_stop = {}) const;
  // Throws Stopped when a held search asks to stop.
  void poll() const { reader_->poll(); }

  // The system calls that file replacements make (replace_file.h).
  FileOps& file_ops() const { return *ops_; }

 private:
  Dos(DriveTable drives, char current_drive, std::vector<std::string> current_names,
      std::filesystem::path current_folder, std::optional<std::string> path,
      std::shared_ptr<FileOps> ops, std::shared_ptr<FolderReader> reader);
  // The host path of `names` below `folder`, each name the entry DOS opens by it, and
  // whether every name was there (each but the last a folder).
  struct Walked {
    std::filesystem::path host;
    bool found;
  };
  Walked walk(std::string folder, const std::vector<std::string>& names) const;
  platform::Result<Walked> resolve_walked(std::string_view dos_path) const;
  // The host file that opening `dos_path` reads, nullopt for a device or a refused path.
  std::optional<std::filesystem::path> file_to_open(std::string_view dos_path) const;
  // The host folder where a parsed path starts: the drive's folder, or for a relative path
  // on the current drive the current folder or one above it.
  std::filesystem::path start_folder(char drive, std::size_t kept) const;

  DriveTable drives_;
  char current_drive_;
  std::vector<std::string> current_names_;  // the current directory's DOS names
  std::filesystem::path current_folder_;
  mutable std::optional<std::string> path_;
  mutable PathSource path_source_;
  std::shared_ptr<FileOps> ops_;
  std::shared_ptr<FolderReader> reader_;
};

}  // namespace platform::dos
