#pragma once

#include <string>
#include <vector>

#include "firmware/nodes.h"
#include "shell/treecommands.h"

namespace tessera {

// File-order lists (".tsl"): the directories of an image and every directory's files in their
// order, each file with the path of its disk file relative to the list. Windows-1252 text, lines
// ended by CR LF:
//   "SECTION " and the directory's name
//   "FILE    ", the node name padded with blanks to 13 characters, and the path: "~", the image's
//   file name, "\", the directory's name, "\" and the file's disk name ("~" before a name that
//   looks like a device).
// An extraction of the image's root writes the folder "~" + image name beside the list, so the
// paths point into the extracted tree.

// The list of the tree below root; rootName is the image's file name as it was on disk.
std::string FileOrderText(const TTreeNode* root, const std::string& rootName);
// Writes the list to fileName, replacing it. False when it could not be written.
bool ExportFileOrder(const TTreeNode* root, const std::string& rootName,
                     const std::string& fileName);

// What an import did. Refused: the tree was left whole (the list could not be read, holds no
// directory or more directories than the image has room for, or an editor shows a node). NotFound:
// the paths of the file lines that brought no file, as read; NotFoundFile: where they were listed
// ("" when none).
struct FileOrderImport {
  bool Refused = false;
  std::vector<std::string> NotFound;
  std::string NotFoundFile;
};

// Rebuilds the image's tree from the files that the list names, in its order. Every directory of
// the tree is removed first: while an editor shows a node the list is refused, so the caller
// closes the editor windows before. A path is followed
// only inside the list's folder (see ResolveListPath); a file line before any directory line, or
// with a path that does not name a readable file there, places nothing and is reported: in one
// error box at the end and in "NotFound.txt" beside the list. With the option "Comprimir
// insertando archivos desde *.tsl o *.zub" the files are packed. The image counts as modified
// afterwards, also when the list was refused for its directories.
FileOrderImport ImportFileOrder(TreeCommandContext& ctx, const std::string& listFile);

}  // namespace tessera
