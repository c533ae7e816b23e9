// The program as a user gets it: installed by `cmake --install` into a fresh prefix,
// or unpacked from the Debian package, and run from there on a pseudo-terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Outcome {
  int status = -1;  // exit code; 127 when the command could not be started
  std::string output;  // standard output and error together
};

Outcome run(const std::vector<std::string>& argv) {
  std::array<int, 2> fds{};
  if (::pipe(fds.data()) != 0) throw std::runtime_error("pipe");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  Outcome outcome;
  std::array<char, 4096> buffer{};
  ssize_t n = 0;
  while ((n = ::read(fds[0], buffer.data(), buffer.size())) > 0) outcome.output.append(buffer.data(), n);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A scratch folder holding drive C: ZEB's folder and the Prodigy installation that
// the manual page's example builds.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "virozaz-install-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    root_ = pattern;
    fs::create_directories(zeb());
    fs::create_directories(drive_c() / "PRODIGY");
    write_file(drive_c() / "PRODIGY/CONFIG.SM", "addr:02F8\r\n");
    write_file(drive_c() / "PRODIGY/SMITH", std::string_view("KXYZ12A\0\1\r\n", 11));
  }
  ~Scratch() { fs::remove_all(root_); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const fs::path& root() const { return root_; }
  fs::path drive_c() const { return root_ / "c"; }
  fs::path zeb() const { return drive_c() / "ZEB"; }

  e2e::Options options(const fs::path& program) const {
    e2e::Options o;
    o.program = program.string();
    o.env = e2e::default_environment();
    e2e::set_env(o.env, "VIROZAZ_DRIVES", "C=" + drive_c().string());
    o.directory = zeb().string();
    return o;
  }

 private:
  fs::path root_;
};

// `cmake --install` of this build tree into <scratch>/prefix.
fs::path install_into(const Scratch& scratch) {
  const fs::path prefix = scratch.root() / "prefix";
  const Outcome installed = run({VIROZAZ_CMAKE, "--install", VIROZAZ_BINARY_DIR, "--prefix", prefix.string()});
  if (installed.status != 0) throw std::runtime_error("cmake --install failed:\n" + installed.output);
  return prefix;
}

fs::path installed_manual_page(const fs::path& prefix) {
  const fs::path folder = prefix / "share/man/man1";
  return fs::exists(folder / "virozaz.1.gz") ? folder / "virozaz.1.gz" : folder / "virozaz.1";
}

// The roff text of an installed manual page, compressed or not.
std::string manual_page_text(const fs::path& page) {
  if (page.extension() != ".gz") return read_file(page);
  const Outcome unpacked = run({"gzip", "-dc", page.string()});
  EXPECT_EQ(unpacked.status, 0) << unpacked.output;
  return unpacked.output;
}

std::string screen(const e2e::Terminal& t) {
  std::string text;
  for (int r = 0; r < t.rows(); ++r) text += t.row_text(r) + "\n";
  return text;
}

bool shows(e2e::Terminal& t, int row, std::string_view text) {
  const bool found = t.wait_for_text(row, text);
  t.settle(100ms);
  if (!found) ADD_FAILURE() << "row " << row << " never showed \"" << text << "\"; the screen:\n" << screen(t);
  return found;
}

bool shows_anywhere(e2e::Terminal& t, std::string_view text) {
  const bool found = t.wait_until([&] { return screen(t).find(text) != std::string::npos; });
  t.settle(100ms);
  if (!found) ADD_FAILURE() << "the screen never showed \"" << text << "\":\n" << screen(t);
  return found;
}

// Welcome screen, then the automatic configuration from the Prodigy installation,
// then the main menu.
void to_main_menu(e2e::Terminal& t) {
  ASSERT_TRUE(shows(t, 7, "Zebquote Utility"));
  t.send("x");
  ASSERT_TRUE(shows(t, 10, "Auto Configuration"));
  EXPECT_EQ(t.text(11, 35, 10), " Completed");
  t.send("x");
  ASSERT_TRUE(shows(t, 3, "MAIN CONFIGURATION MENU"));
}

TEST(Install, PutsTheProgramTheManualPageAndTheSuppliedFilesUnderThePrefix) {
  Scratch scratch;
  const fs::path prefix = install_into(scratch);

  const fs::path program = prefix / "bin/virozaz";
  ASSERT_TRUE(fs::is_regular_file(program));
  EXPECT_EQ(::access(program.c_str(), X_OK), 0);
  EXPECT_EQ(read_file(prefix / "share/virozaz/VIROZAZ.HLP"),
            read_file(fs::path(VIROZAZ_BINARY_DIR) / "share/VIROZAZ.HLP"));
  EXPECT_EQ(read_file(prefix / "share/virozaz/ZEBRUN.BXT"),
            read_file(fs::path(VIROZAZ_SOURCE_DIR) / "share/ZEBRUN.BXT"));

  const fs::path page = installed_manual_page(prefix);
  ASSERT_TRUE(fs::is_regular_file(page)) << page;
  const std::string roff = manual_page_text(page);
  EXPECT_EQ(roff, read_file(fs::path(VIROZAZ_SOURCE_DIR) / "share/man/virozaz.1"));
}

TEST(Install, ManualPageHasTheSectionsAUserLooksForAndNoRoffWarnings) {
  const fs::path source = fs::path(VIROZAZ_SOURCE_DIR) / "share/man/virozaz.1";
  const std::string roff = "\n" + read_file(source);  // every request starts a line
  for (const char* heading : {".TH VIROZAZ 1", ".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH KEYS",
                              ".SH FILES", ".SH ENVIRONMENT", ".SH EXIT STATUS", ".SH EXAMPLES"})
    EXPECT_NE(roff.find(std::string("\n") + heading), std::string::npos) << heading;
  // Where the supplied files are, so that a user can copy them.
  EXPECT_NE(roff.find("/usr/local/share/virozaz/VIROZAZ.HLP"), std::string::npos);
  EXPECT_NE(roff.find("/usr/local/share/virozaz/ZEBRUN.BXT"), std::string::npos);

  const Outcome lint = run({"groff", "-man", "-wall", "-z", source.string()});
  if (lint.status == 127) GTEST_SKIP() << "groff is not installed";
  EXPECT_EQ(lint.status, 0);
  EXPECT_EQ(lint.output, "");
}

TEST(Install, InstalledProgramRunsWithTheSuppliedFilesCopiedIn) {
  Scratch scratch;
  const fs::path prefix = install_into(scratch);
  for (const char* name : {"VIROZAZ.HLP", "ZEBRUN.BXT"})
    fs::copy_file(prefix / "share/virozaz" / name, scratch.zeb() / name);

  e2e::Terminal t(scratch.options(prefix / "bin/virozaz"));
  to_main_menu(t);
  t.send(e2e::keys::kF1);
  ASSERT_TRUE(shows(t, 3, "[ Help ]"));
  EXPECT_NE(t.row_text(4).find("VIEW"), std::string::npos) << screen(t);
  t.send(e2e::keys::kEsc);
  t.settle(100ms);
  t.send("u");
  ASSERT_TRUE(shows(t, 12, "Press Any Key To Continue"));
  t.send("x");
  t.settle();
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  EXPECT_TRUE(t.restored());
  EXPECT_EQ(read_file(scratch.zeb() / "ZEBRUN.BAT"), "@echo off\r\ncd C:\\ZEB\r\nZEB ZEB.IN ZEB.OUT ZEB.NEW 0 SMITH\r\n\r\n");
  EXPECT_EQ(read_file(scratch.zeb() / "ZEB.CNF").substr(0, 17), "USERID = KXYZ12\r\n");
}

// The installed copies lie elsewhere: help and the update say that the working
// directory lacks them instead of quietly reading the prefix.
TEST(Install, SuppliedFilesAreNotUsedWhenMissingFromTheWorkingDirectory) {
  Scratch scratch;
  const fs::path prefix = install_into(scratch);

  e2e::Terminal t(scratch.options(prefix / "bin/virozaz"));
  to_main_menu(t);
  t.send(e2e::keys::kF1);
  ASSERT_TRUE(shows_anywhere(t, "Help file not found:    VIROZAZ.HLP"));
  t.send("x");
  t.settle();
  t.send("u");
  ASSERT_TRUE(shows(t, 12, "Press Any Key To Continue"));
  t.send("x");
  ASSERT_TRUE(shows_anywhere(t, "ZEBRUN.BXT could not be opened."));
  t.send("x");
  t.settle();
  t.signal(SIGINT);
  EXPECT_EQ(t.wait_exit(), 128 + SIGINT);
  EXPECT_TRUE(t.restored());
  EXPECT_FALSE(fs::exists(scratch.zeb() / "ZEBRUN.BAT"));
  EXPECT_FALSE(fs::exists(scratch.zeb() / "VIROZAZ.HLP"));
  EXPECT_FALSE(fs::exists(scratch.zeb() / "ZEBRUN.BXT"));
}

// The package installs under /usr, depends on the curses library that the binary
// links, and its program runs.
TEST(Install, DebianPackage) {
  if (run({"dpkg-deb", "--version"}).status == 127) GTEST_SKIP() << "dpkg-deb is not installed";
  Scratch scratch;
  const fs::path out = scratch.root() / "package";
  const Outcome packed = run({VIROZAZ_CPACK, "-G", "DEB", "--config",
                              (fs::path(VIROZAZ_BINARY_DIR) / "CPackConfig.cmake").string(), "-B", out.string()});
  ASSERT_EQ(packed.status, 0) << packed.output;
  std::vector<fs::path> debs;
  for (const auto& entry : fs::directory_iterator(out))
    if (entry.path().extension() == ".deb") debs.push_back(entry.path());
  ASSERT_EQ(debs.size(), 1u) << packed.output;
  const std::string deb = debs.front().string();
  EXPECT_EQ(debs.front().filename().string().rfind("virozaz_", 0), 0u) << deb;

  const Outcome fields = run({"dpkg-deb", "--field", deb, "Package", "Section", "Maintainer", "Depends"});
  ASSERT_EQ(fields.status, 0) << fields.output;
  EXPECT_NE(fields.output.find("Package: virozaz\n"), std::string::npos) << fields.output;
  EXPECT_NE(fields.output.find("Section: utils\n"), std::string::npos) << fields.output;
  EXPECT_NE(fields.output.find("Maintainer: "), std::string::npos) << fields.output;
  EXPECT_NE(fields.output.find("libtinfo6"), std::string::npos) << fields.output;

  const fs::path unpacked = scratch.root() / "unpacked";
  const Outcome extracted = run({"dpkg-deb", "--extract", deb, unpacked.string()});
  ASSERT_EQ(extracted.status, 0) << extracted.output;
  for (const char* file : {"usr/bin/virozaz", "usr/share/virozaz/VIROZAZ.HLP", "usr/share/virozaz/ZEBRUN.BXT"})
    EXPECT_TRUE(fs::is_regular_file(unpacked / file)) << file;
  EXPECT_TRUE(fs::is_regular_file(installed_manual_page(unpacked / "usr")));
  EXPECT_FALSE(fs::exists(unpacked / "usr/local"));

  e2e::Terminal t(scratch.options(unpacked / "usr/bin/virozaz"));
  ASSERT_TRUE(shows(t, 7, "Zebquote Utility"));
  t.signal(SIGINT);
  EXPECT_EQ(t.wait_exit(), 128 + SIGINT);
  EXPECT_TRUE(t.restored());
}

}  // namespace
