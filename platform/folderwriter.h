#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tessera {

// A folder on disk that files are written into without ever leaving it. Every name given is one
// entry of this folder: a name that is empty, "." or "..", or holds "/" or a zero byte, is
// refused, and no symbolic link below the folder is followed, neither to a folder nor to a file.
// An existing file is replaced by a new one, never written through (a hard link keeps the bytes
// it had).
class FolderWriter {
 public:
  // Opens an existing folder. The folder itself may be reached through links: the user chose it.
  // Null when it is no folder or cannot be opened.
  static std::unique_ptr<FolderWriter> Open(const std::string& path);
  ~FolderWriter();
  FolderWriter(const FolderWriter&) = delete;
  FolderWriter& operator=(const FolderWriter&) = delete;

  enum class EntryKind { Missing, File, Folder, Other };
  // What stands in the folder under name; a symbolic link is Other, whatever it points to.
  EntryKind Entry(const std::string& name) const;

  // The folder name inside this one, made when missing. Null when name is refused, stands for
  // anything but a folder (a link to one included), or cannot be made or opened.
  std::unique_ptr<FolderWriter> Subfolder(const std::string& name) const;

  // Creates the regular file name with the bytes, in place of a regular file of that name. False
  // when name is refused, stands for anything but a regular file, or cannot be written; a file
  // written only in part is removed.
  bool WriteFile(const std::string& name, const uint8_t* data, size_t size) const;

  // The folder's path, with a trailing "/".
  const std::string& Path() const { return path_; }

  // True for a name that may stand as one entry of a folder.
  static bool IsEntryName(const std::string& name);

 private:
  FolderWriter(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_;
  std::string path_;
};

}  // namespace tessera
