#include "platform/folderwriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tessera {

namespace {

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

bool FolderWriter::IsEntryName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

std::unique_ptr<FolderWriter> FolderWriter::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::unique_ptr<FolderWriter>(new FolderWriter(fd, WithSlash(path)));
}

FolderWriter::~FolderWriter() { ::close(fd_); }

FolderWriter::EntryKind FolderWriter::Entry(const std::string& name) const {
  if (!IsEntryName(name)) return EntryKind::Other;
  struct stat st {};
  if (::fstatat(fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? EntryKind::Missing : EntryKind::Other;
  }
  if (S_ISREG(st.st_mode)) return EntryKind::File;
  if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
  return EntryKind::Other;
}

std::unique_ptr<FolderWriter> FolderWriter::Subfolder(const std::string& name) const {
  if (!IsEntryName(name)) return nullptr;
  if (::mkdirat(fd_, name.c_str(), 0777) != 0 && errno != EEXIST) return nullptr;
  // O_NOFOLLOW refuses a link that stands under the name, whether or not it points to a folder.
  const int fd = ::openat(fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::unique_ptr<FolderWriter>(new FolderWriter(fd, path_ + name + "/"));
}

bool FolderWriter::WriteFile(const std::string& name, const uint8_t* data, size_t size) const {
  switch (Entry(name)) {
    case EntryKind::Missing:
      break;
    case EntryKind::File:
      // A new file in its place: the old one may be a hard link to a file elsewhere.
      if (::unlinkat(fd_, name.c_str(), 0) != 0) return false;
      break;
    default:
      return false;
  }
  // Exclusive creation never opens what another process put there meanwhile, a link included.
  const int fd =
      ::openat(fd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = true;
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  if (::close(fd) != 0) ok = false;
  if (!ok) ::unlinkat(fd_, name.c_str(), 0);
  return ok;
}

}  // namespace tessera
