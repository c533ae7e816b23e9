// Commands run as a user runs them from a shell, for the tests of the install, the
// package and the make targets: standard input /dev/null, output captured, status as a
// shell reports it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace install_test {

struct Outcome {
  int status = -1;     // exit code; 128 + n for signal n; 127 when it could not be started
  std::string output;  // standard output and error together
};

struct Command {
  std::vector<std::string> argv;
  std::filesystem::path directory;       // empty: the test's own
  std::vector<std::string> environment;  // NAME=value set or replaced; "NAME" alone removes it
};

Outcome run(const Command& command);
inline Outcome run(std::vector<std::string> argv) { return run(Command{std::move(argv), {}, {}}); }

// The same with a message of what ran and what it printed, for a failure report.
std::string describe(const Command& command, const Outcome& outcome);

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view bytes);

// A fresh folder under the temporary directory, removed with everything in it.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view purpose);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace install_test
