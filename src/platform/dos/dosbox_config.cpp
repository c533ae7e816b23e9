#include "platform/dos/dosbox_config.h"

#include <pwd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/printable.h"
#include "platform/text.h"

namespace platform::dos {

namespace fs = std::filesystem;

namespace {

// The emulator's batch reader keeps no more of a line; the rest up to the line end is
// dropped, and no more than this is ever held of the file.
constexpr std::size_t kLineLimit = 4093;

constexpr std::array<std::string_view, 15> kSections = {
    "sdl", "dosbox",  "render",   "cpu",    "mixer", "midi", "debug",   "sblaster",
    "gus", "speaker", "joystick", "serial", "dos",   "ipx",  "autoexec"};

// The shell's own commands: a word that is one of them is never a program.
constexpr std::array<std::string_view, 32> kInternalCommands = {
    "DIR",      "CHDIR",  "ATTRIB", "CALL", "CD",    "CHOICE", "CLS",   "COPY",
    "DEL",      "DELETE", "ERASE",  "ECHO", "EXIT",  "GOTO",   "HELP",  "IF",
    "LOADHIGH", "LH",     "MKDIR",  "MD",   "PATH",  "PAUSE",  "RMDIR", "RD",
    "REM",      "RENAME", "REN",    "SET",  "SHIFT", "SUBST",  "TYPE",  "VER"};

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view without_leading_spaces(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  return s;
}

bool is_internal_command(std::string_view word) {
  for (const std::string_view c : kInternalCommands) {
    if (equals_ignoring_case(word, c)) return true;
  }
  return false;
}

// The configuration's bytes, from memory or from a file read through stdio.
class Bytes {
 public:
  explicit Bytes(std::string_view text) : text_(text) {}
  explicit Bytes(std::FILE* file) : file_(file) {}
  int get() {
    if (file_ != nullptr) return std::fgetc(file_);
    return at_ < text_.size() ? static_cast<unsigned char>(text_[at_++]) : EOF;
  }
  bool failed() const { return file_ != nullptr && std::ferror(file_) != 0; }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  std::FILE* file_ = nullptr;
};

// Reads up to the next line feed, keeping at most `limit` characters of it. False at
// the end of the text.
bool next_line(Bytes& in, std::string& line, std::size_t limit) {
  line.clear();
  bool any = false;
  for (int c = in.get(); c != EOF; c = in.get()) {
    any = true;
    if (c == '\n') return true;
    if (line.size() < limit) line += static_cast<char>(c);
  }
  return any;
}

// The DOS environment of the emulator's shell: names without case.
class Environment {
 public:
  Environment() {
    set("PATH", "Z:\\");
    set("COMSPEC", "Z:\\COMMAND.COM");
  }
  std::optional<std::string> get(std::string_view name) const {
    for (const auto& [n, v] : vars_) {
      if (equals_ignoring_case(n, name)) return v;
    }
    return std::nullopt;
  }
  // An empty value removes the variable.
  void set(std::string_view name, std::string value) {
    std::erase_if(vars_, [&](const auto& var) { return equals_ignoring_case(var.first, name); });
    if (!value.empty()) vars_.emplace_back(to_upper(name), std::move(value));
  }

 private:
  std::vector<std::pair<std::string, std::string>> vars_;
};

// A program's arguments as the emulator splits them: at blanks, a quoted part being one
// argument without its quotes.
std::vector<std::string> program_arguments(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  bool in_quote = false;
  for (const char c : text) {
    if (in_quote) {
      if (c != '"') {
        word += c;
      } else {
        in_quote = false;
        words.push_back(std::exchange(word, {}));
      }
    } else if (in_word) {
      if (c != ' ') {
        word += c;
      } else {
        in_word = false;
        words.push_back(std::exchange(word, {}));
      }
    } else if (c == '"') {
      in_quote = true;
    } else if (c != ' ') {
      word += c;
      in_word = true;
    }
  }
  if (in_word || in_quote) words.push_back(word);
  return words;
}

// A switch with its value ("-t dir"), taken out of the arguments.
std::optional<std::string> take_switch(std::vector<std::string>& words, std::string_view name) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (equals_ignoring_case(words[i], name)) {
      std::string value = words[i + 1];
      words.erase(words.begin() + static_cast<std::ptrdiff_t>(i),
                  words.begin() + static_cast<std::ptrdiff_t>(i) + 2);
      return value;
    }
  }
  return std::nullopt;
}

std::optional<std::string> switch_value(const std::vector<std::string>& words,
                                        std::string_view name) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (equals_ignoring_case(words[i], name)) return words[i + 1];
  }
  return std::nullopt;
}

bool has_switch(const std::vector<std::string>& words, std::string_view name) {
  for (const std::string& w : words) {
    if (equals_ignoring_case(w, name)) return true;
  }
  return false;
}

// "~" and "~user" at the start of a folder, as the emulator's MOUNT resolves them.
std::string resolved_home(std::string folder, std::string_view home) {
  if (folder.empty() || folder[0] != '~') return folder;
  if (folder.size() == 1 || folder[1] == '/') return std::string(home) + folder.substr(1);
  const std::size_t end = std::min(folder.find('/'), folder.size());
  const std::string user = folder.substr(1, end - 1);
  if (const passwd* pw = ::getpwnam(user.c_str())) return pw->pw_dir + folder.substr(end);
  return folder;
}

// The [autoexec] lines run as the emulator runs them, as far as they touch drives and
// the PATH; every other command is passed over.
class Autoexec {
 public:
  Autoexec(std::string_view file, std::string_view home) : file_(file), home_(home) {}

  // Pre: `line` is a configuration line of the [autoexec] section, trimmed.
  platform::Result<bool> run_line(std::string_view line, std::size_t number) {
    if (ended_) return true;
    number_ = number;
    raw_ = line;
    // The batch reader drops control characters (but Esc, Tab and Backspace), empty lines
    // and labels, and puts the environment's values in.
    std::string kept;
    for (const char c : line) {
      const auto u = static_cast<unsigned char>(c);
      if (u > 31 || u == 0x1b || u == '\t' || u == 8) kept += c;
    }
    if (kept.empty() || kept[0] == ':') return true;
    return parse_line(expanded(kept));
  }

  DosboxConfig result() && {
    DosboxConfig config;
    config.drives = std::move(drives_);
    std::string path;
    const std::string whole = env_.get("PATH").value_or("");
    std::string_view rest = whole;
    while (true) {
      const std::size_t semi = rest.find(';');
      const std::string_view element = rest.substr(0, semi);
      // The emulator's own drive has no host folder.
      const bool on_z = element.size() >= 2 && ascii_upper(element[0]) == 'Z' && element[1] == ':';
      if (!element.empty() && !on_z) path += (path.empty() ? "" : ";") + std::string(element);
      if (semi == std::string_view::npos) break;
      rest.remove_prefix(semi + 1);
    }
    if (!path.empty()) config.path = std::move(path);
    return config;
  }

 private:
  platform::Result<bool> failure(const std::string& mistake) const {
    return platform::Result<bool>::failure(
        "the DOSBox configuration " + platform::printable(file_) + ", line " +
        std::to_string(number_) + ": \"" + platform::printable(raw_) + "\": " + mistake);
  }

  std::string expanded(std::string_view line) const {
    std::string out;
    std::size_t i = 0;
    while (i < line.size()) {
      if (line[i] != '%') {
        out += line[i++];
        continue;
      }
      ++i;
      if (i < line.size() && line[i] == '%') {
        out += '%';
        ++i;
      } else if (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        if (line[i] == '0') out += "Z:\\AUTOEXEC.BAT";
        ++i;  // the autoexec has no arguments
      } else if (const std::size_t close = line.find('%', i); close != std::string_view::npos) {
        out += env_.get(line.substr(i, close - i)).value_or("");
        i = close + 1;
      }  // else a lone "%" is dropped
    }
    return out;
  }

  // The shell: "@" dropped, redirections taken out, only the first command of a pipe.
  platform::Result<bool> parse_line(std::string line) {
    if (!line.empty() && line[0] == '@') line[0] = ' ';
    std::string command;
    bool quote = false;
    const std::string_view s = trimmed(line);
    for (std::size_t i = 0; i < s.size();) {
      const char ch = s[i++];
      if (quote && ch != '"') {
        command += ch;
        continue;
      }
      if (ch == '"') {
        quote = !quote;
      } else if (ch == '>' || ch == '<') {
        if (ch == '>' && i < s.size() && s[i] == '>') ++i;
        while (i < s.size() && is_space(s[i])) ++i;
        const std::string_view stops = ch == '>' ? " <|" : " >|";
        while (i < s.size() && stops.find(s[i]) == std::string_view::npos) ++i;
        continue;
      } else if (ch == '|') {
        break;
      }
      command += ch;
    }
    return do_command(trimmed(command));
  }

  platform::Result<bool> do_command(std::string_view line) {
    // The command word ends at a blank, "/", a tab or "="; at "." or "\" when what comes
    // before is one of the shell's commands ("cd\zeb", "path.").
    std::size_t end = 0;
    while (end < line.size()) {
      const char c = line[end];
      if (c == ' ' || c == '/' || c == '\t' || c == '=') break;
      if ((c == '.' || c == '\\') && is_internal_command(line.substr(0, end))) break;
      ++end;
    }
    const std::string word = to_upper(line.substr(0, end));
    const std::string_view args = line.substr(end);
    if (word.empty()) return true;
    if (word == "EXIT") {
      ended_ = true;
      return true;
    }
    if (word == "SET") return set_command(args);
    if (word == "PATH") return path_command(args);
    if (is_internal_command(word)) return true;
    if (word == "MOUNT" || word == "MOUNT.COM" || word == "Z:\\MOUNT" || word == "Z:\\MOUNT.COM")
      return mount(program_arguments(args));
    if (word == "IMGMOUNT" || word == "IMGMOUNT.COM" || word == "Z:\\IMGMOUNT" ||
        word == "Z:\\IMGMOUNT.COM")
      return imgmount(program_arguments(args));
    return true;
  }

  platform::Result<bool> set_command(std::string_view args) {
    args = without_leading_spaces(args);
    const std::size_t equals = args.find('=');
    if (equals == std::string_view::npos) return true;  // shows a variable
    const std::string_view rest = args.substr(equals + 1);
    std::string value;
    for (std::size_t i = 0; i < rest.size();) {
      if (rest[i] != '%') {
        value += rest[i++];
      } else if (i + 1 < rest.size() && rest[i + 1] == '%') {
        value += '%';
        i += 2;
      } else if (const std::size_t close = rest.find('%', i + 1); close != std::string_view::npos) {
        value += env_.get(rest.substr(i + 1, close - i - 1)).value_or("");
        i = close + 1;
      } else {
        ++i;  // a lone "%" is dropped
      }
    }
    env_.set(args.substr(0, equals), std::move(value));
    return true;
  }

  platform::Result<bool> path_command(std::string_view args) {
    if (args.empty()) return true;  // shows the PATH
    while (!args.empty() && (args.front() == '=' || args.front() == ' ')) args.remove_prefix(1);
    return parse_line("set PATH=" + std::string(args));
  }

  // The drive letter argument of MOUNT and IMGMOUNT: "c" or "c:".
  static char drive_letter(std::string_view word) {
    if (word.empty() || word.size() > 2 || (word.size() == 2 && word[1] != ':')) return 0;
    const char letter = ascii_upper(word[0]);
    return letter >= 'A' && letter <= 'Z' ? letter : 0;
  }

  platform::Result<bool> mount(std::vector<std::string> words) {
    if (words.empty()) return true;  // lists the drives
    if (const std::optional<std::string> drive = switch_value(words, "-u")) {
      // Z: is the emulator's own and stays.
      const char letter = ascii_upper((*drive)[0]);
      if (letter >= 'A' && letter < 'Z') {
        drives_.remove(letter);
        mounted_[static_cast<std::size_t>(letter - 'A')] = false;
      }
      return true;
    }
    if (has_switch(words, "-z") || has_switch(words, "-cd")) return true;
    const std::string type = take_switch(words, "-t").value_or("dir");
    if (type != "dir" && type != "floppy" && type != "cdrom")
      return failure("\"" + platform::printable(type) +
                     "\" is no type of drive MOUNT knows (dir, floppy, cdrom)");
    take_switch(words, "-freesize");
    take_switch(words, "-size");
    const char letter = words.empty() ? 0 : drive_letter(words[0]);
    if (letter == 0 || words.size() < 2 || words[1].empty())
      return failure("not a drive letter and a folder (mount c /srv/dos/c)");
    const std::string folder = resolved_home(words[1], home_);
    if (folder.empty() || folder[0] != '/') {
      return failure("the folder \"" + platform::printable(folder) +
                     "\" is relative: the emulator takes it from the folder it is started in; "
                     "give an absolute folder or one below ~");
    }
    std::error_code ec;
    const fs::file_status st = fs::status(folder, ec);
    if (!fs::exists(st))
      return failure("the folder " + platform::printable(folder) + " does not exist");
    if (!fs::is_directory(st)) return failure(platform::printable(folder) + " is not a folder");
    if (mounted_[static_cast<std::size_t>(letter - 'A')])
      return failure(std::string("drive ") + letter + " is already mounted");
    mounted_[static_cast<std::size_t>(letter - 'A')] = true;
    drives_.add(letter, folder);
    return true;
  }

  // An image has no host folder, but its letter is taken.
  platform::Result<bool> imgmount(const std::vector<std::string>& words) {
    if (!words.empty()) {
      if (const char letter = drive_letter(words[0]))
        mounted_[static_cast<std::size_t>(letter - 'A')] = true;
    }
    return true;
  }

  std::string file_;
  std::string home_;
  std::size_t number_ = 0;
  std::string raw_;
  bool ended_ = false;
  Environment env_;
  DriveTable drives_;
  std::array<bool, 26> mounted_ = [] {
    std::array<bool, 26> m{};
    m[25] = true;  // Z: is the emulator's own drive
    return m;
  }();
};

// Pre: `text` is the whole configuration.
platform::Result<DosboxConfig> parse(Bytes& text, std::string_view file, std::string_view home) {
  Autoexec autoexec(file, home);
  bool in_autoexec = false;
  std::string line;
  for (std::size_t number = 1; next_line(text, line, kLineLimit); ++number) {
    const std::string_view l = trimmed(line);
    if (l.empty() || l[0] == '%' || l[0] == '#') continue;
    if (l[0] == '[') {
      // An unknown section leaves the lines where they were going.
      const std::size_t close = l.find(']');
      if (close == std::string_view::npos) continue;
      const std::string_view name = l.substr(1, close - 1);
      for (const std::string_view known : kSections) {
        if (equals_ignoring_case(name, known)) in_autoexec = known == "autoexec";
      }
      continue;
    }
    if (!in_autoexec) continue;
    if (platform::Result<bool> ran = autoexec.run_line(l, number); !ran)
      return platform::Result<DosboxConfig>::failure(ran.error());
  }
  if (text.failed()) {
    return platform::Result<DosboxConfig>::failure(
        "the DOSBox configuration " + platform::printable(file) + " could not be read to its end");
  }
  return std::move(autoexec).result();
}

}  // namespace

platform::Result<DosboxConfig> parse_dosbox_config(std::string_view text, std::string_view file,
                                                   std::string_view home) {
  Bytes bytes(text);
  return parse(bytes, file, home);
}

platform::Result<DosboxConfig> read_dosbox_config(const fs::path& file, std::string_view home) {
  std::error_code ec;
  const fs::file_status st = fs::status(file, ec);
  const std::string name = file.string();
  const std::string which = "the DOSBox configuration " + platform::printable(name);
  if (!fs::exists(st)) return platform::Result<DosboxConfig>::failure(which + " does not exist");
  if (!fs::is_regular_file(st))
    return platform::Result<DosboxConfig>::failure(which + " is not a file");
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  const std::unique_ptr<std::FILE, Closer> in(std::fopen(file.c_str(), "rb"));
  if (!in)
    return platform::Result<DosboxConfig>::failure(which +
                                                   " cannot be read: " + std::strerror(errno));
  Bytes bytes(in.get());
  return parse(bytes, name, home);
}

}  // namespace platform::dos
