#include "orvane/platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace orvane::platform {

namespace {

int openLockFile(const std::string& path, int access) {
  // No link is followed, so nothing outside the folder is created or locked
  // in its name; nothing waits, so a FIFO left there cannot hold the start.
  // O_CREAT changes nothing when the file exists.
  int fd;
  do {
    fd = ::open(path.c_str(), access | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

FileLock::FileLock(const std::string& path) {
  // For writing: over NFS an exclusive flock is a lock on the server, which
  // wants the file open for writing and otherwise refuses it. Where writing
  // is refused (a read-only file or disk) a file opened for reading still
  // holds a local lock.
  fd_ = openLockFile(path, O_RDWR);
  if (fd_ < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) fd_ = openLockFile(path, O_RDONLY);
  if (fd_ < 0) {
    reason_ = errno == ELOOP ? path + " is a symbolic link" : "Cannot open " + path + ": " + std::strerror(errno);
    return;
  }
  // Only a file can be locked for sure: a FIFO, a device or whatever else
  // sits at the path is nothing the game should hold open.
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    giveUp("Cannot check " + path + ": " + std::strerror(errno));
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    giveUp(path + " is not a regular file");
    return;
  }
  int result;
  do {
    result = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    state_ = State::Held;
    return;
  }
  const bool busy = errno == EWOULDBLOCK;
  giveUp(busy ? std::string() : "Cannot lock " + path + ": " + std::strerror(errno));
  if (busy) state_ = State::Busy;
}

void FileLock::giveUp(std::string reason) {
  reason_ = std::move(reason);
  ::close(fd_);
  fd_ = -1;
}

FileLock::~FileLock() {
  // Closing the only descriptor of the open file releases the lock.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace orvane::platform
