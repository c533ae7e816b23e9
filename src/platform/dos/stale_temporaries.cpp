// Removing the hidden temporaries of replacements whose process was killed.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/replace_file.h"
#include "platform/dos/replace_target.h"

namespace platform::dos {

namespace {

// The names in `folder` that look like temporaries of `name`.
std::vector<std::string> temporary_names_in(int folder, const std::string& name) {
  std::vector<std::string> names;
  const int listing_fd = ::dup(folder);  // closedir closes what fdopendir took
  if (listing_fd < 0) return names;
  const std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(listing_fd), ::closedir);
  if (!listing) {
    ::close(listing_fd);
    return names;
  }
  ::rewinddir(listing.get());
  while (const dirent* entry = ::readdir(listing.get()))
    if (is_temporary_name(entry->d_name, name)) names.emplace_back(entry->d_name);
  return names;
}

// Removes `name` when it is a regular file of ours that no running replacement
// holds: a replacement locks its temporary before the name exists and until the
// name is gone, so a lock we get means the process that made it has died.
void remove_if_stale(FileOps& ops, int folder, const std::string& name) {
  Descriptor fd(ops, ops.openat(folder, name.c_str(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
  if (!fd.valid()) return;
  struct stat held {};
  if (ops.fstatat(fd.get(), "", held, AT_EMPTY_PATH) != 0) return;
  // A second name would mean the file is also something else than our temporary.
  if (!S_ISREG(held.st_mode) || held.st_uid != ::geteuid() || held.st_nlink != 1) return;
  if (ops.flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;
  struct stat named {};
  if (ops.fstatat(folder, name.c_str(), named, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (named.st_dev != held.st_dev || named.st_ino != held.st_ino) return;
  ops.unlinkat(folder, name.c_str());
}

}  // namespace

void remove_stale_temporaries(const Dos& dos, std::string_view dos_path) {
  // Best effort, and never a reason to fail a save: it makes the system calls itself
  // rather than through the Dos's seam, which belongs to the replacements.
  FileOps ops;
  const std::optional<std::filesystem::path> host = dos.to_host(dos_path);
  if (!host) return;
  const Result<ReplaceTarget> target = find_target(ops, *host);
  if (!target) return;
  for (const std::string& name : temporary_names_in(target->folder.get(), target->name))
    remove_if_stale(ops, target->folder.get(), name);
}

}  // namespace platform::dos
