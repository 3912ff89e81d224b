#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/treecommands.h"

namespace tessera {

class MessageTable;

// The four transfer commands between the disk and the open image: inserting picked files into the
// tree, with or without packing, and extracting the selected node with everything below it, with
// or without unpacking.

// The five system files of a patch: never packed when inserted into a patch, never unpacked when
// extracted. Compared with the whole name, upper-cased.
bool IsSystemFileName(std::string_view name);

// Percentage of count out of total, rounded to a whole number with a half to the even neighbour;
// 100 when there is nothing to do.
int ProgressPercent(int64_t count, int64_t total);
// The status text of a long command: the message-table text, a blank, the percentage and "%".
std::string ProgressText(const MessageTable& messages, int position, int64_t count, int64_t total);

// Start plus the number of files in first, its following siblings and everything below them.
int32_t CountFileNodes(const TTreeNode* first, int32_t start);

// What an insert did: files placed in the tree, and entries that failed (unreadable, no room).
struct InsertOutcome {
  int Placed = 0;
  int Failed = 0;
};

// Insert with or without compression: each entry of the picked folder, in order, becomes a file
// node named by its 8.3 cut (lower-cased first under the option), as the last child of the
// selected directory or just before the selected file. An existing file of that name is replaced
// only after the question (Yes, No, No to all, Yes to all), and never while an editor shows it.
// An image's root takes nothing; a patch section takes only its code file, into an empty section
// or in place of the code file it holds; every file of a patch must fit its section. An empty
// disk file becomes an empty file node.
InsertOutcome InsertFiles(TreeCommandContext& ctx, const std::string& folder,
                          const std::vector<std::string>& entries, bool compress);

// What an extraction did: files written, and the entries (paths below the chosen folder, in the
// tree's code page) that could not be written.
struct ExtractOutcome {
  int Written = 0;
  std::vector<std::string> Failed;
};

// Writes the list of the image's file order beside an extracted root: the folder and the list's
// file name. False when it could not be written.
using FileOrderWriter = std::function<bool(const std::string& folder, const std::string& name)>;

// Extract with or without decompression: writes the selected node and everything below it into
// folder, a directory as a folder of its name (the root as "~" and the image's file name), a file
// under its disk name. Nothing is written outside folder, no link in it is followed, and an
// existing file is replaced only after the question. The progress goes to the status bar after
// each directory; failures are reported in one message at the end. With decompression the root
// of an image also gets its file-order list (when a writer is given).
ExtractOutcome ExtractNode(TreeCommandContext& ctx, const std::string& folder, bool decompress,
                           const FileOrderWriter& writeFileOrder = {});

}  // namespace tessera
