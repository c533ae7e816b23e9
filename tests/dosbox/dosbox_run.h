// Runs Debian's DOSBox headless on a configuration file: the judge of what DOS makes of
// the folders, the names and the batch files the program writes. A run that cannot
// start or does not finish says why, so that a test fails with the reason.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/file_bytes.h"

extern char** environ;

namespace dosbox_test {

struct DosboxRun {
  bool finished = false;  // the autoexec ran to its last line
  std::string why;        // when not finished: what went wrong, with DOSBox's log
};

using testing_support::file_bytes;

// A configuration whose [autoexec] holds `autoexec` (mount lines first) and then marks
// its end in `done_file` (a DOS path) and exits. Sound and video go nowhere.
inline std::string dosbox_config(const std::vector<std::string>& autoexec,
                                 const std::string& done_file) {
  std::string text = "[sdl]\noutput=surface\n[mixer]\nnosound=true\n[autoexec]\n";
  for (const std::string& line : autoexec) text += line + "\n";
  text += "echo done>" + done_file + "\nexit\n";
  return text;
}

// Runs `dosbox -conf config...` (the [autoexec] sections one after the other), HOME in
// `home`, and waits at most `limit` for it to end. `done` is the host file that the last
// configuration's last line writes.
inline DosboxRun run_dosbox(const std::vector<std::filesystem::path>& configs,
                            const std::filesystem::path& home, const std::filesystem::path& done,
                            std::chrono::seconds limit = std::chrono::seconds(30)) {
  DosboxRun run;
  const std::filesystem::path log = home / "dosbox.log";
  std::vector<std::string> env_text = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                       "HOME=" + home.string(), "PATH=/usr/bin:/bin:/usr/games"};
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = {"dosbox"};
  for (const std::filesystem::path& config : configs) {
    args.push_back("-conf");
    args.push_back(config.string());
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "dosbox", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    run.why = "DOSBox could not be started (" + std::string(std::strerror(spawned)) +
              "); scripts/deps.sh installs Debian's dosbox";
    return run;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  pid_t ended = 0;
  while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (ended == 0) {
    ::kill(pid, SIGKILL);  // the emulator does not always heed SIGTERM
    ::waitpid(pid, &status, 0);
    run.why = "DOSBox did not end within " + std::to_string(limit.count()) + " s; its log:\n" +
              file_bytes(log);
    return run;
  }
  if (!std::filesystem::exists(done)) {
    run.why = "DOSBox ended (status " + std::to_string(status) +
              ") before the end of its autoexec; its log:\n" + file_bytes(log);
    return run;
  }
  run.finished = true;
  return run;
}

inline DosboxRun run_dosbox(const std::filesystem::path& config, const std::filesystem::path& home,
                            const std::filesystem::path& done) {
  return run_dosbox(std::vector<std::filesystem::path>{config}, home, done);
}

}  // namespace dosbox_test
