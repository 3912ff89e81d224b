#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "firmware/context.h"
#include "firmware/nodes.h"

namespace tessera {

class TFirmware;

// What every image writer does after laying an image out in memory and before writing it: read
// the bytes back with the type's own loader and make sure that they give the tree that was laid
// and the layout the writer meant. A receiver image that the editor itself can no longer read is
// refused before anything reaches the disk.

// The layout fields a laid image must show when it is read back.
struct ExpectedLayout {
  uint32_t FileSize = 0;
  uint32_t RootTable = 0;
  uint32_t DirCount = 0;
  uint32_t DirSlots = 0;
  uint32_t AddrTable = 0;
  uint32_t FirstFileTable = 0;
  uint32_t Section1Start = 0;
  uint32_t BaseAddress = 0;
};

struct ReadBackResult {
  // Empty when the image reads back as laid; otherwise the first difference, as a text for the
  // user (Windows-1252).
  std::string Cause;
  // Where the loader found the root table, when that differs from where it was laid.
  std::optional<uint32_t> RootTableFound;
  // The image as the loader left it, its file-system areas blanked: a writer checks that the next
  // open blanks nothing but what it laid as file system.
  std::vector<uint8_t> ReadImage;
  bool Same() const { return Cause.empty(); }
};

// Laid bytes opened with the loader of a firmware's type, as the next open would read them, with
// nothing shown: what the loader would have said is kept in Quiet.
struct ScratchOpen {
  explicit ScratchOpen(const TFirmware& fw);
  ScratchOpen(const ScratchOpen&) = delete;
  ScratchOpen& operator=(const ScratchOpen&) = delete;

  ScriptedPrompt Quiet;
  // The texts, options and settings of the open; whatever the loader sets stays in this copy.
  FormatContext Context;
  TNodeTree Tree;
  std::unique_ptr<TFirmware> Firmware;
};
std::unique_ptr<ScratchOpen> OpenScratch(const TFirmware& fw, const std::vector<uint8_t>& bytes);

// Loads `bytes` with the loader of fw's type into a scratch tree, showing nothing (what the loader
// would have shown becomes part of the cause), and compares names, order, stored bytes and the
// layout fields with `tree` and `expected`. Names are compared as the image stores them: cut at a
// zero byte and to `dirNameLength` characters for directories (the family's record name), 12 for
// files.
ReadBackResult ReadBack(const TFirmware& fw, const TNodeTree& tree,
                        const std::vector<uint8_t>& bytes, const ExpectedLayout& expected,
                        int dirNameLength);

// The first offset below `size` at which `read` differs from `laid` outside the areas given
// ([from, to) pairs), or nothing.
std::optional<uint32_t> FirstChangeOutside(const std::vector<uint8_t>& laid,
                                           const std::vector<uint8_t>& read,
                                           const std::vector<std::pair<uint32_t, uint32_t>>& areas);

// The cause shown when the next open would blank bytes outside the file system.
std::string BlankedOutsideCause(uint32_t offset);

// The text a name becomes in a table of fixed-width names.
std::string StoredName(const std::string& name, int nameLength);

// A name or text as the messages quote it.
std::string QuotedText(const std::string& text);

// The path of a node below the root as the messages show it: "\xABdirectory:file\xBB".
std::string QuotedPath(const TTreeNode* node);

// Writes a saved image to the file chosen in the save dialog, through a temporary file beside it
// that replaces the target only when complete. Shows an error and returns false when this fails;
// the target is then as it was.
bool WriteImageToTarget(const TFirmware& fw, const std::vector<uint8_t>& bytes);

// "0x" and six upper-case hexadecimal digits, as the save messages show image offsets.
std::string HexOffset(uint32_t offset);

// The refusal shown when the read-back check fails: the heading and the cause.
std::string ReadBackRefusal(const std::string& cause);

}  // namespace tessera
