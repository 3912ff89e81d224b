#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessera {

// Lists that the program writes (file-order lists, font lists) name other files by paths that
// may come back from anywhere: a list can be edited or passed on. A path read from such a list
// is only followed inside the list's own folder.

// The folder that holds a file, with a trailing "/"; "./" for a bare name.
std::string FolderOfFile(const std::string& fileName);

// The regular file that `path` names inside `folder` (a folder with a trailing "/"), in the
// platform's encoding. The path is Windows-1252 text, relative to the folder or, for paths that
// the program wrote itself, an absolute path that begins with the folder; its parts are separated
// by "\" or "/". Nothing when a part is empty, "." or "..", holds ":" or a control character,
// when a part on the way is no folder or a symbolic link, or when the last part is no regular
// file.
std::optional<std::string> ResolveListPath(const std::string& folder, std::string_view path);

}  // namespace tessera
