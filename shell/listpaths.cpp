/*
 * Finds the folder of a list file and turns a path read from such a list into a file inside that
 * folder. ResolveListPath walks the path part by part: each part must pass IsSafeDiskName and be
 * found on disk before the next is appended, and the first failure ends the walk with nothing.
 */
#include "shell/listpaths.h"

#include <filesystem>
#include <system_error>

#include "platform/cp1252.h"
#include "shell/nodenames.h"

namespace tessera {

std::string FolderOfFile(const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  if (slash == std::string::npos) return "./";
  return fileName.substr(0, slash + 1);
}

std::optional<std::string> ResolveListPath(const std::string& folder, std::string_view path) {
  namespace fs = std::filesystem;
  std::string dir = folder.empty() ? std::string("./") : folder;
  // The closing slash makes the prefix test below match whole folder names: "/a/b/" does not match
  // "/a/bc/x".
  if (dir.back() != '/') dir += '/';
  std::string relative = Cp1252ToUtf8(path);
  if (!relative.empty() && relative.front() == '/') {
    // An absolute path is followed only when it lies in the folder itself.
    if (relative.compare(0, dir.size(), dir) != 0) return std::nullopt;
    relative.erase(0, dir.size());
  }
  std::string resolved = dir;
  size_t start = 0;
  while (true) {
    const size_t end = relative.find_first_of("\\/", start);
    const std::string part =
        relative.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!IsSafeDiskName(part)) return std::nullopt;
    resolved += part;
    std::error_code ec;
    // Reports a link itself, not its target, so a link fails both type tests below.
    const fs::file_status status = fs::symlink_status(resolved, ec);
    if (ec) return std::nullopt;
    if (end == std::string::npos) {
      if (status.type() != fs::file_type::regular) return std::nullopt;
      return resolved;
    }
    if (status.type() != fs::file_type::directory) return std::nullopt;
    resolved += '/';
    start = end + 1;
  }
}

}  // namespace tessera
