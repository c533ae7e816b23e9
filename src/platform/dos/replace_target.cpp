/*
 * Finds the file a replacement really has to write, and forms and recognises the names of its
 * temporaries. find_target follows the user's own links one at a time and returns the open folder,
 * the name in it and the old file's status, so later steps can work relative to that descriptor.
 */
#include "platform/dos/replace_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::dos {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a chain of links

Result<ReplaceTarget> failure(int error) {
  return Result<ReplaceTarget>::failure(std::strerror(error));
}

// The text of the link `name` in `folder`; nullopt with errno set when it cannot be read.
std::optional<std::string> link_text(int folder, const char* name, std::size_t size_hint) {
  std::string text(std::max<std::size_t>(size_hint, 64) + 1, '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(folder, name, text.data(), text.size());
    if (n < 0) return std::nullopt;
    // readlinkat cuts long text without an error, so a completely filled buffer may hold only part
    // of it and is read again at twice the size.
    if (static_cast<std::size_t>(n) < text.size()) {
      text.resize(static_cast<std::size_t>(n));
      return text;
    }
    text.resize(text.size() * 2);  // the link grew since its size was taken
  }
}

}  // namespace

Result<ReplaceTarget> find_target(FileOps& ops, const fs::path& host_path) {
  fs::path path = host_path;
  // Forty links may be followed; if the forty-first round still finds a link, the result is ELOOP.
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..") return failure(EISDIR);
    Descriptor folder(ops, ops.open_folder_of(path.c_str()));
    if (!folder.valid()) return failure(errno);
    struct stat st {};
    if (ops.fstatat(folder.get(), name.c_str(), st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) return failure(errno);
      // A free name is a valid target, also at the end of the user's own dangling link; old stays
      // empty to mark it.
      return ReplaceTarget{std::move(folder), name, std::nullopt};
    }
    if (!S_ISLNK(st.st_mode)) return ReplaceTarget{std::move(folder), name, st};
    if (st.st_uid != ::geteuid()) return Result<ReplaceTarget>::failure(std::string(kForeignLink));
    const std::optional<std::string> next =
        link_text(folder.get(), name.c_str(), static_cast<std::size_t>(st.st_size));
    if (!next) return failure(errno);
    const fs::path next_path(*next);
    // A relative link counts from its own folder: "b.cnf" read from /srv/a.cnf leads to
    // /srv/b.cnf.
    path = next_path.is_absolute() ? next_path : path.parent_path() / next_path;
  }
  return failure(ELOOP);
}

std::string temporary_name(std::string_view name, unsigned number) {
  return "." + std::string(name) + "." + std::to_string(number) + ".tmp";
}

bool is_temporary_name(std::string_view candidate, std::string_view name) {
  const std::string prefix = "." + std::string(name) + ".";
  constexpr std::string_view kSuffix = ".tmp";
  // Demands at least one character between prefix and suffix, since all_of would accept an empty
  // number.
  if (candidate.size() <= prefix.size() + kSuffix.size()) return false;
  if (!candidate.starts_with(prefix) || !candidate.ends_with(kSuffix)) return false;
  const std::string_view number =
      candidate.substr(prefix.size(), candidate.size() - prefix.size() - kSuffix.size());
  return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace platform::dos
