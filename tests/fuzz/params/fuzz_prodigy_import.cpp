// CONFIG.SM and a nickname file written to a drive in a temporary folder, then the
// search and the import. The first input byte gives the nickname file's length (its low
// five bits, 0 to 31) and whether NICKNAME is already set (its top bit); the second the
// length of the nickname file's host name (0 to 15, 0 for SMITH); then come the name,
// the file, and the rest is CONFIG.SM.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "discovery/prodigy.h"
#include "platform/dos/dos_path.h"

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
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A host name from the input: any bytes but "/" and NUL, and never "." or "..".
std::string host_name(std::string_view bytes) {
  std::string name(bytes);
  for (char& c : name) c = (c == '/' || c == '\0') ? '_' : c;
  if (name.empty() || name == "." || name == "..") name = "SMITH";
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Drive drive;
  if (size < 2) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::size_t name_size = std::min<std::size_t>(data[1] & 15u, rest.size());
  const std::string name = host_name(rest.substr(0, name_size));
  rest.remove_prefix(name_size);
  const std::size_t nickname_size = std::min<std::size_t>(data[0] & 31u, rest.size());
  const fs::path folder = drive.root() / "PRODIGY";
  fs::remove_all(folder);
  fs::create_directories(folder);
  write(folder / name, rest.substr(0, nickname_size));
  write(folder / "CONFIG.SM", rest.substr(nickname_size));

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
  // A nickname is a DOS name of 1 to 8 characters, one DOS can use as it stands.
  const std::string_view nickname = *params::read_param_value(table, params::key::kNickname);
  if (!(data[0] & 0x80) && !nickname.empty())
    check(nickname.size() <= 8 && platform::dos::why_dos_cannot_name(nickname).empty());
  for (std::size_t i = 0; i < params::kParamCount; ++i)
    check(table.line(i).size() <= params::kMaxLineChars);
  return 0;
}
