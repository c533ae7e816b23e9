// CONFIG.SM and a nickname file written to a drive in a temporary folder, then the
// search and the import. The first input byte gives the nickname file's length
// (0 to 31), the next that many bytes are the file, the rest is CONFIG.SM.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "discovery/prodigy.h"

namespace {

namespace fs = std::filesystem;

void check(bool ok) {
  if (!ok) std::abort();
}

// The drive folder, made once per fuzzing process and removed at its end.
class Drive {
 public:
  Drive() {
    std::string pattern = (fs::temp_directory_path() / "fuzz-prodigy-XXXXXX").string();
    check(::mkdtemp(pattern.data()) != nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "PRODIGY");
  }
  ~Drive() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

void write(const fs::path& p, std::string_view bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Drive drive;
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t nickname_size = std::min<std::size_t>(data[0] & 31u, rest.size());
  write(drive.root() / "PRODIGY" / "SMITH", rest.substr(0, nickname_size));
  write(drive.root() / "PRODIGY" / "CONFIG.SM", rest.substr(nickname_size));

  platform::dos::DriveTable drives;
  drives.add('C', drive.root());
  const platform::dos::Dos dos(drives, 'C', "", std::nullopt);
  params::ParamTable table;
  if (data[0] & 0x80) params::find_param_value(table, params::key::kNickname)->assign("JONES");
  std::optional<discovery::ProdigyInstallation> found = discovery::locate_prodigy(dos, table);
  check(found.has_value());
  discovery::import_prodigy_account(dos, table, std::move(*found));

  check(params::read_param_value(table, params::key::kProdigyPath) == "C:\\PRODIGY");
  check(params::read_param_value(table, params::key::kCommPort)->size() <= 3);
  const std::string_view userid = *params::read_param_value(table, params::key::kUserId);
  check(userid.size() <= 6 && userid.find('\n') == std::string_view::npos);
  for (std::size_t i = 0; i < params::kParamCount; ++i) check(table.line(i).size() <= params::kMaxLineChars);
  return 0;
}
