#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace tessera {

namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The file that a write to path lands in: path itself, or the end of its chain of symbolic
// links. That end need not exist: a dangling link names the file to create. A relative link is
// read from the link's own directory. Empty for a chain that does not end.
std::string EndOfLinks(const std::string& path) {
  constexpr int kMostLinks = 40;  // as many as the system follows before it gives up
  std::string current = path;
  for (int hops = 0; hops <= kMostLinks; ++hops) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return {};
    std::string next(buffer.data(), static_cast<size_t>(n));
    if (next.front() != '/') {
      const size_t slash = current.rfind('/');
      if (slash != std::string::npos) next = current.substr(0, slash + 1) + next;
    }
    current = std::move(next);
  }
  return {};
}

// Gives the new file the owner and group of the one it replaces, where the system allows it. Only
// root may give a file away, and some file systems refuse even root; a save that cannot keep the
// owner keeps at least the group when the user belongs to it, and goes on.
void KeepOwner(int fd, const struct stat& target) {
  struct stat own {};
  if (::fstat(fd, &own) != 0) return;
  if (own.st_uid == target.st_uid && own.st_gid == target.st_gid) return;
  if (::fchown(fd, target.st_uid, target.st_gid) == 0) return;
  if (own.st_gid != target.st_gid) (void)::fchown(fd, static_cast<uid_t>(-1), target.st_gid);
}

}  // namespace

int64_t FileSizeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

ReadStatus ReadFileLimited(const std::string& path, uint64_t maxSize, std::vector<uint8_t>& out,
                           size_t extraZeros) {
  // Not blocking: opening a pipe or a device must not hang; only regular files are read.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return ReadStatus::CannotOpen;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return ReadStatus::CannotOpen;
  const auto size = static_cast<uint64_t>(st.st_size);
  if (size > maxSize) return ReadStatus::TooLarge;
  out.assign(static_cast<size_t>(size) + extraZeros, 0);
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd.get(), out.data() + got, static_cast<size_t>(size) - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return ReadStatus::CannotOpen;  // the file shrank or failed under us
    got += static_cast<size_t>(n);
  }
  return ReadStatus::Ok;
}

bool IsReadOnlyTarget(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) return true;
  return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

bool WriteFileReplacing(const std::string& target, const uint8_t* data, size_t size) {
  // Through a symbolic link the file it names is replaced, not the link.
  const std::string path = EndOfLinks(target);
  if (path.empty()) return false;
  std::random_device rd;
  const std::string temp = path + ".tmp" + std::to_string(rd() % 1000000);
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
  if (fd.get() < 0) return false;
  // Keep the owner and the permissions of a file that is replaced; the mode comes last, since a
  // change of owner may clear its set-id bits.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    KeepOwner(fd.get(), st);
    ::fchmod(fd.get(), st.st_mode & 07777);
  }
  const bool ok = WriteAll(fd.get(), data, size) && ::fsync(fd.get()) == 0;
  const bool closed = ::close(fd.release()) == 0;
  if (!ok || !closed || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace tessera
