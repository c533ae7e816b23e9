/*
 * Runs a command in a child process and gathers its output and exit status, with helpers for files
 * and a scratch folder. run() prepares arguments and environment, forks, reads a pipe until it
 * closes, and then collects the status.
 */
#include "install/command.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace install_test {

namespace fs = std::filesystem;

namespace {

// Each change first drops the entry of that name, then adds the new one if it has a "=". Comparing
// with the "=" included keeps "HOME" from matching "HOMEDIR=x".
std::vector<std::string> merged_environment(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = ::environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const std::string& change : changes) {
    const std::string name = change.substr(0, change.find('='));
    std::erase_if(
        env, [&](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
    if (change.find('=') != std::string::npos) env.push_back(change);
  }
  return env;
}

// The pointers refer into strings, which must stay alive and unchanged until exec. The closing
// null marks the end of the list for it.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

Outcome run(const Command& command) {
  std::vector<std::string> argv = command.argv;
  std::vector<std::string> env = merged_environment(command.environment);
  std::vector<char*> argv_pointers = pointers(argv);
  std::vector<char*> env_pointers = pointers(env);
  std::array<int, 2> fds{};
  if (::pipe(fds.data()) != 0) throw std::runtime_error("pipe");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    // Never the test's terminal: a command that wants one fails as it would in CI.
    const int nothing = ::open("/dev/null", O_RDONLY);
    ::dup2(nothing, STDIN_FILENO);
    ::dup2(fds[1], STDOUT_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    if (!command.directory.empty() && ::chdir(command.directory.c_str()) != 0) ::_exit(127);
    ::execvpe(argv_pointers[0], argv_pointers.data(), env_pointers.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  // The parent has closed its own write end by now; otherwise read() would never report the end of
  // the output.
  Outcome outcome;
  std::array<char, 4096> buffer{};
  ssize_t n = 0;
  while ((n = ::read(fds[0], buffer.data(), buffer.size())) > 0)
    outcome.output.append(buffer.data(), n);
  ::close(fds[0]);
  // Waiting comes after the pipe is drained, because a child blocked on a full pipe would never
  // exit.
  int status = 0;
  ::waitpid(pid, &status, 0);
  // For example, a child ended by SIGINT, signal 2, gives 130.
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return outcome;
}

std::string describe(const Command& command, const Outcome& outcome) {
  std::string text = "$";
  for (const std::string& change : command.environment) text += " " + change;
  for (const std::string& a : command.argv) text += " " + a;
  if (!command.directory.empty()) text += "   (in " + command.directory.string() + ")";
  text += "\nexit status " + std::to_string(outcome.status) + ", output:\n" + outcome.output;
  return text;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The length comes from the view, so zero bytes inside the data are written too.
void write_file(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

ScratchFolder::ScratchFolder(std::string_view purpose) {
  std::string pattern =
      (fs::temp_directory_path() / ("virozaz-" + std::string(purpose) + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so pattern holds the real name only after this call.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace install_test
