#include "platform/dos/folder_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::dos {

namespace {

// How many entries are read between two questions whether to stop.
constexpr unsigned kEntriesBetweenPolls = 256;

struct FdCloser {
  explicit FdCloser(int f) : fd(f) {}
  int fd;
  FdCloser(const FdCloser&) = delete;
  FdCloser& operator=(const FdCloser&) = delete;
  ~FdCloser() { ::close(fd); }
};

}  // namespace

void FolderReader::poll() {
  for (const auto& should_stop : should_stop_) {
    if (should_stop && should_stop()) throw Stopped{};
  }
}

std::shared_ptr<const FolderNames> FolderReader::read(const std::string& host_folder) {
  auto names = std::make_shared<FolderNames>();
  // The entries straight from the kernel, in the order readdir gives them: a folder costs
  // an open, the reads and a close.
  const int fd = ::open(host_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return names;
  const FdCloser closer{fd};
  alignas(dirent64) char buffer[32768];
  unsigned since_poll = 0;
  for (ssize_t n; (n = ::getdents64(fd, buffer, sizeof buffer)) > 0;) {
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const dirent64*>(buffer + at);
      at += e->d_reclen;
      if (++since_poll == kEntriesBetweenPolls) {
        since_poll = 0;
        poll();
      }
      bool is_directory = e->d_type == DT_DIR;
      if (e->d_type != DT_DIR && e->d_type != DT_REG) {
        // A link or a file system without types: what the name leads to.
        struct stat st {};
        is_directory = ::fstatat(fd, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
      }
      names->add(e->d_name, is_directory);
    }
  }
  return names;
}

std::shared_ptr<const FolderNames> FolderReader::names_of(const std::string& host_folder) {
  if (depth_ == 0) return read(host_folder);
  auto it = kept_.find(host_folder);
  if (it == kept_.end()) it = kept_.emplace(host_folder, read(host_folder)).first;
  return it->second;
}

void FolderReader::begin(std::function<bool()> should_stop) {
  ++depth_;
  should_stop_.push_back(std::move(should_stop));
}

void FolderReader::end() {
  should_stop_.pop_back();
  if (--depth_ == 0) kept_.clear();
}

}  // namespace platform::dos
