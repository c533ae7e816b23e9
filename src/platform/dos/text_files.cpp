// Reading files: DOS text mode (CR dropped, Ctrl-Z ends the file, lines in pieces)
// and raw bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "platform/dos/dos.h"
#include "platform/dos/dos_path.h"

namespace platform::dos {

namespace {

constexpr int kCtrlZ = 26;

// unique_ptr calls its deleter only for a non-null pointer, so fclose never gets null here.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Opens a regular file for reading. Anything else (a directory, a FIFO that would
// block, a device) is refused, since DOS programs only read ordinary files here.
FilePtr open_regular(const std::optional<std::filesystem::path>& host, std::int64_t& size) {
  if (!host) return nullptr;
  // O_NONBLOCK lets the open of a FIFO without a writer return at once, so that the fstat below
  // can refuse it.
  const int fd = ::open(host->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  // The check goes through the descriptor, not the path, so the file tested is the very file that
  // is read even if the name changes meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "rb");
  // Until fdopen succeeds the descriptor is still ours to close; afterwards fclose closes it along
  // with the stream.
  if (f == nullptr) {
    ::close(fd);
    return nullptr;
  }
  size = st.st_size;
  return FilePtr(f);
}

class FileBytes {
 public:
  explicit FileBytes(FilePtr f) : file_(std::move(f)) {}
  int get() { return std::fgetc(file_.get()); }

 private:
  FilePtr file_;
};

class MemoryBytes {
 public:
  explicit MemoryBytes(std::string bytes) : bytes_(std::move(bytes)) {}
  // Without the unsigned cast a byte 0xFF could become -1, equal EOF and end the text early.
  int get() { return pos_ < bytes_.size() ? static_cast<unsigned char>(bytes_[pos_++]) : EOF; }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

// Works over either byte source, since both offer get() with a byte value or EOF. Once ended_ is
// set it stays set, so nothing after a Ctrl-Z is handed out by later calls.
template <typename Bytes>
class DosTextReader final : public TextReader {
 public:
  explicit DosTextReader(Bytes bytes) : bytes_(std::move(bytes)) {}

  std::optional<std::string> read_line(std::size_t max_chars) override {
    if (max_chars == 0) max_chars = 1;  // a piece always makes progress
    std::string piece;
    while (!ended_ && piece.size() < max_chars) {
      const int c = bytes_.get();
      if (c == EOF || c == kCtrlZ) {
        ended_ = true;
        break;
      }
      // Skipped before it counts towards max_chars: "AB\r\n" with a limit of 3 comes back whole as
      // "AB\n", with a limit of 2 as "AB" and then "\n".
      if (c == '\r') continue;
      piece += static_cast<char>(c);
      if (c == '\n') break;
    }
    // Text cut off by the end still goes out first: "AB" and Ctrl-Z give "AB", and the next call
    // gives nullopt.
    if (piece.empty() && ended_) return std::nullopt;
    return piece;
  }

 private:
  Bytes bytes_;
  bool ended_ = false;
};

class RawFile final : public BinaryFile {
 public:
  RawFile(FilePtr f, std::int64_t size) : file_(std::move(f)), size_(size) {}

  std::string read(std::size_t n) override {
    // The buffer starts at the full n bytes and is cut to what fread delivered, so a short or
    // empty result means the end or a read error.
    std::string out(n, '\0');
    out.resize(std::fread(out.data(), 1, n, file_.get()));
    return out;
  }

  std::string read_line(std::size_t max_bytes, bool& hit_eof) override {
    // Set only when a read actually meets the end: "AB" with max_bytes 2 gives "AB" and false,
    // then an empty string and true.
    hit_eof = false;
    std::string out;
    while (out.size() < max_bytes) {
      const int c = std::fgetc(file_.get());
      if (c == EOF) {
        hit_eof = true;
        break;
      }
      out += static_cast<char>(c);
      if (c == '\n') break;
    }
    return out;
  }

  bool seek(std::int64_t offset) override {
    // The limit is the size taken at opening; offset == size_ is allowed and leaves the position
    // at the end.
    if (offset < 0 || offset > size_) return false;
    return ::fseeko(file_.get(), static_cast<off_t>(offset), SEEK_SET) == 0;
  }

  std::int64_t tell() const override { return ::ftello(file_.get()); }
  std::int64_t size() const override { return size_; }

 private:
  FilePtr file_;
  std::int64_t size_;
};

}  // namespace

std::unique_ptr<TextReader> text_reader_over(std::string bytes) {
  return std::make_unique<DosTextReader<MemoryBytes>>(MemoryBytes(std::move(bytes)));
}

std::optional<std::filesystem::path> Dos::file_to_open(std::string_view dos_path) const {
  const platform::Result<DosPath> parsed = parse_dos_path(dos_path, current_drive_, current_names_);
  if (!parsed || names_dos_device(*parsed)) return std::nullopt;
  return to_host(dos_path);
}

std::unique_ptr<TextReader> Dos::open_text(std::string_view dos_path) const {
  std::int64_t size = 0;
  FilePtr f = open_regular(file_to_open(dos_path), size);
  if (!f) return nullptr;
  return std::make_unique<DosTextReader<FileBytes>>(FileBytes(std::move(f)));
}

std::unique_ptr<BinaryFile> Dos::open_binary(std::string_view dos_path) const {
  std::int64_t size = 0;
  FilePtr f = open_regular(file_to_open(dos_path), size);
  if (!f) return nullptr;
  return std::make_unique<RawFile>(std::move(f), size);
}

}  // namespace platform::dos
