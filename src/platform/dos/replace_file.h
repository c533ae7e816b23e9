// Replacing a file's whole contents so that the old bytes or the complete new ones
// are there at every moment, and cleaning up after a replacement that was killed.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::dos {

class Dos;

// How a replaced file's permission bits are chosen. Only the permission bits (0777)
// are ever carried over: setuid, setgid and sticky bits never are.
enum class FileMode {
  ordinary,  // keeps the old file's permission bits; a new file gets 0666 under the umask
  secret,    // new: 0600; replaced: the old owner bits with read and write added, no others
};

// The system calls that file replacements and their cleanup make, so tests can make
// any of them fail or stop the process at any of them. `folder` is a descriptor of an
// open folder; names are single components inside it.
class FileOps {
 public:
  virtual ~FileOps() = default;
  // The folder that holds `file`, opened for reading and syncing.
  virtual int open_folder_of(const char* file);
  virtual int fstatat(int folder, const char* name, struct stat& st, int flags);
  virtual int openat(int folder, const char* name, int flags, unsigned mode);
  // A file without a name in `folder` that link_unnamed can name later; -1 with
  // errno EOPNOTSUPP where the file system or the system cannot do that.
  virtual int open_unnamed(int folder, unsigned mode);
  // Gives the unnamed file `fd` the name `name`; fails with EEXIST when it is taken.
  virtual int link_unnamed(int fd, int folder, const char* name);
  virtual long write(int fd, const void* data, std::size_t n);
  virtual int fchown(int fd, uid_t owner, gid_t group);
  virtual int fchmod(int fd, unsigned mode);
  virtual int flock(int fd, int operation);
  virtual int fsync(int fd);
  virtual int close(int fd);
  // `flags` as renameat2 takes them (RENAME_NOREPLACE).
  virtual int renameat(int folder, const char* from, const char* to, unsigned flags);
  virtual int unlinkat(int folder, const char* name);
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

// Reasons for refusing a replacement that would hand one user's file to another.
inline constexpr std::string_view kForeignFile = "File owned by another user";
inline constexpr std::string_view kForeignLink = "Symbolic link owned by another user";

// Replaces a file's whole contents: the new bytes go into a temporary beside it (a
// file without a name where the file system allows, else a hidden name), which is
// synced and then put in the old file's place; the folder is synced last.
//
// A symbolic link is followed only when it belongs to the user running the program;
// it stays, and the file at the end of the chain gets the new bytes. A replaced file
// keeps its owner and group: a file of another user is refused with kForeignFile
// unless the program may give the new file to that owner (root); a group that cannot
// be kept takes the group permission bits with it.
//
// nullopt once the new bytes are in place, else the reason ("No space left on
// device", kForeignLink, ...) with the old bytes kept and no temporary left. A folder
// sync that fails after that does not undo the success: the file already holds the
// complete new bytes, and the file's own sync before the swap means a crash can
// bring back the complete old ones at worst, never a mixture.
std::optional<std::string> replace_file(const Dos& dos, std::string_view dos_path, FileMode mode,
                                        const ContentWriter& write);
std::optional<std::string> replace_file(const Dos& dos, std::string_view dos_path,
                                        std::string_view bytes, FileMode mode);

// Removes the temporaries that replacements of `dos_path` left when the process was
// killed before it could clean up: hidden files of the temporary name pattern beside
// the file (at the end of its chain of own links), owned by the user running the
// program, that no running replacement holds. Nothing else is touched, and what
// cannot be removed is left without a word.
void remove_stale_temporaries(const Dos& dos, std::string_view dos_path);

}  // namespace platform::dos
