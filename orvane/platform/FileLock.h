#pragma once

#include <string>

namespace orvane::platform {

// An advisory lock on a file, held while the object lives (flock, exclusive,
// without waiting). The system drops it when the process ends, however it
// ends: a copy killed by a signal leaves no stale lock behind. The file is
// created when missing and never written; programs that do not take the lock
// are not kept from anything. The descriptor is closed on exec, so a dialog
// or a browser started meanwhile does not keep the lock after the program.
//
// The file is opened for reading and writing (an NFS server locks only a
// file opened so), for reading alone where writing is refused. Only a
// regular file is locked: a symbolic link (never followed), a FIFO (never
// waited on), a folder or a device at the path leaves the lock Unusable.
class FileLock {
 public:
  enum class State {
    Held,      // this object holds the lock
    Busy,      // another open file holds it (another process, or another FileLock)
    Unusable,  // the file cannot be opened or locked at all; reason() says why
  };

  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  State state() const { return state_; }
  // The path and the system's reason when the lock is unusable.
  const std::string& reason() const { return reason_; }

 private:
  // Closes the file and keeps reason for reason(); the state stays Unusable
  // unless the caller changes it.
  void giveUp(std::string reason);

  int fd_ = -1;
  State state_ = State::Unusable;
  std::string reason_;
};

}  // namespace orvane::platform
