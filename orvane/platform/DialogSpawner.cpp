/*
 * Runs a dialog program with posix_spawnp and collects its standard output through a pipe. run
 * prepares the child's file actions and signal state in a SpawnSetup, spawns, reads the pipe to
 * end of file, then reaps the child and turns the wait status into a DialogRun.
 */
#include "orvane/platform/DialogSpawner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace orvane::platform {
namespace {

DialogRun failure(std::string message) {
  DialogRun run;
  run.status = DialogRun::Status::Failed;
  run.message = std::move(message);
  return run;
}

std::string systemMessage(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// Owns the spawn attributes and file actions for one run.
class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
};

}  // namespace

DialogRun DialogSpawner::run(const std::vector<std::string>& argv) {
  if (argv.empty()) return failure("No program to run");

  int pipeFds[2];
  // O_CLOEXEC keeps both ends out of any child spawned meanwhile by another thread. Such a child
  // would hold the write end open and delay end of file.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return failure(systemMessage("Cannot create a pipe", errno));
  const int readEnd = pipeFds[0];
  const int writeEnd = pipeFds[1];

  SpawnSetup setup;
  posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // dup2 clears close-on-exec on the copy; the pipe's own ends close at exec.
  posix_spawn_file_actions_adddup2(&setup.actions, writeEnd, STDOUT_FILENO);

  // The dialog starts with no blocked signals and SIGPIPE at its default,
  // whatever the spawning thread had.
  sigset_t none;
  sigset_t defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&setup.attributes, &none);
  posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
  posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  pid_t pid = 0;
  // posix_spawnp searches PATH for args[0] and reports a missing program as ENOENT. The parent
  // closes its write end right after, whatever the result, so that read later sees end of file.
  int spawnError = posix_spawnp(&pid, args[0], &setup.actions, &setup.attributes, args.data(), environ);
  ::close(writeEnd);
  if (spawnError != 0) {
    ::close(readEnd);
    if (spawnError == ENOENT) {
      DialogRun run;
      run.status = DialogRun::Status::NotFound;
      run.message = argv[0] + " is not installed";
      return run;
    }
    return failure(systemMessage("Cannot start " + argv[0], spawnError));
  }

  DialogRun run;
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(readEnd, buffer, sizeof buffer);
    if (n > 0) {
      // Once kMaxOutput bytes are held, room is 0 and later chunks are read but dropped. For
      // example, with 64512 bytes held, a 4096-byte chunk adds only 1024.
      std::size_t room = kMaxOutput - run.output.size();
      run.output.append(buffer, std::min(static_cast<std::size_t>(n), room));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(readEnd);

  int status = 0;
  pid_t waited;
  do {
    // The child is reaped even after a read error, retrying when waitpid is interrupted.
    waited = ::waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited < 0) return failure(systemMessage("Cannot wait for " + argv[0], errno));
  if (WIFEXITED(status)) {
    run.status = DialogRun::Status::Exited;
    run.exitCode = WEXITSTATUS(status);
    return run;
  }
  // Without WUNTRACED, waitpid returns only for an exit or a signal, so this branch is the signal
  // case.
  return failure(argv[0] + " was ended by signal " + std::to_string(WTERMSIG(status)));
}

}  // namespace orvane::platform
