#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

// A folder that nothing may read into a file, move or delete while the
// object holds it (the file system's immutable flag), whoever runs the test:
// a permission keeps no one out who runs as root. held() is false where the
// file system or the test's rights allow no such flag.
class ImmovableFolder {
 public:
  explicit ImmovableFolder(std::string path) : path_(std::move(path)) { held_ = set(true); }
  ~ImmovableFolder() { release(); }
  ImmovableFolder(const ImmovableFolder&) = delete;
  ImmovableFolder& operator=(const ImmovableFolder&) = delete;

  bool held() const { return held_; }
  void release() {
    if (held_) set(false);
    held_ = false;
  }

 private:
  bool set(bool on) {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
  }

  std::string path_;
  bool held_ = false;
};
