#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "firmware/context.h"
#include "firmware/nodes.h"
#include "firmware/receivertypes.h"

namespace tessera {

// One opened image or patch file of a receiver type. The constructor sets the type's constants and
// runs its loader, which fills the tree; `Save` asks for a target and runs the type's writer. The
// layout fields say where the file system lies in `Image`; the writers, the font code, the
// information window and the main window read them.
class TFirmware {
 public:
  // Reads the file and builds the tree. A type outside 1 to 31 sets nothing and leaves Loaded
  // false without a message; every other failure is reported through the prompt by the loader.
  TFirmware(std::string fileName, int type, TNodeTree& tree, FormatContext& app);
  // The same with the file's bytes already in memory (fuzzing, tests): every step after the read
  // runs as for a file on disk, including the size rule.
  TFirmware(std::string fileName, int type, TNodeTree& tree, FormatContext& app,
            std::vector<uint8_t> fileBytes);
  TFirmware(const TFirmware&) = delete;
  TFirmware& operator=(const TFirmware&) = delete;

  // Asks for the target file in the shared save dialog and runs the type's writer. False when the
  // dialog is cancelled or the writer refuses; LastSavedDirectory follows the chosen name.
  bool Save();

  // Image offset at which the writer stores the CRC-32 block table; 0 when the type has none.
  uint32_t CrcTableOffset = 0;
  // Number of 64 KB blocks that the CRC table covers.
  uint8_t CrcBlockCount = 0;
  // The image being edited: FileSize bytes and one zero byte after them, with the file-system
  // areas blanked to 0xFF by the loader.
  std::vector<uint8_t> Image;
  // The file as read when it differs from the image (record files, files with block headers);
  // empty otherwise.
  std::vector<uint8_t> RawFile;
  bool Loaded = false;
  uint8_t FirmwareType = 0;
  // 64 KB blocks of the first and the second address region of record files.
  uint8_t Region1Blocks = 0;
  uint8_t Region2Blocks = 0;
  // Receiver address of image offset 0: every address of the file system is an offset plus it.
  uint32_t BaseAddress = 0;
  // Receiver address of the second region, or the second base of file-table addresses.
  uint32_t BaseAddress2 = 0;
  // Size of the file read, and the number of bytes the writers write.
  uint32_t FileSize = 0;
  // Size of the image assembled from a record file.
  uint32_t ImageSize = 0;
  // Image offset where the first directory's data begins.
  uint32_t Section1Start = 0;
  // Image offset where the second data section begins; 0 = none.
  uint32_t Section2Start = 0;
  // Directory records that the root table holds, used or not.
  uint32_t DirSlots = 0;
  // Directories in use, as the root table counts them.
  uint32_t DirCount = 0;
  // Image offset of the first directory's file table.
  uint32_t FirstFileTable = 0;
  // Bytes of the directory records (compact images).
  uint32_t DirAreaSize = 0;
  // Image offset of the table of file-table addresses.
  uint32_t AddrTable = 0;
  // Image offset of the root table (its directory count).
  uint32_t RootTable = 0;
  uint32_t Section2End = 0;
  uint32_t Section1End = 0;
  // The file name without its path: the text of the tree's root node.
  std::string RootName;
  // The full path of the opened file.
  std::string FileName;
  // The tree that the loader fills.
  TNodeTree* Tree = nullptr;
  // Distance from RootTable to the first directory record: 4, or 8 behind a marker.
  uint8_t DirRecordOffset = 4;
  // The image carries receiver fonts that the font editor may change.
  bool HasFonts = true;
  // The image lacks the blocks of its fonts (a Strong 8000 record file without its second region):
  // they are read from the font files and not written back, whatever the option says.
  bool FontsFromFiles = false;
  // Record files: which 64 KB blocks of the image a record carried.
  std::vector<bool> BlocksPresent;
  // The file is a patch of 64 KB sections rather than a full image.
  bool IsPatch = false;
  // The type's file-dialog filter: description, "|" and pattern, in the language of the open.
  std::string TypeFilter;

  // The bytes of Image that the file system lies in: the assembled image of a file that is not the
  // image itself, else the file.
  uint32_t ImageBytes() const { return ImageSize != 0 ? ImageSize : FileSize; }

  // What the formats need of the program: messages, options, dialogs, fonts and the prompt.
  FormatContext& App() const { return *app_; }
  // The row of the receiver type; null for a type outside 1 to 31.
  const ReceiverType* Receiver() const { return receiver_; }

  // Shows the message-table text at position in an error box with one OK button and returns
  // false, so that a loader or writer can `return fw.Refuse(n);`.
  bool Refuse(int position) const;
  bool RefuseText(const std::string& text) const;

  // The file to load: its size (from disk, or of the bytes given), or nothing when it cannot be
  // opened. Nothing is read yet, so a size rule can refuse a file before it is loaded.
  std::optional<uint64_t> InputFileSize() const;
  // Reads the whole file into buffer followed by `padding` zero bytes. False when it cannot be read
  // or no longer has the size measured before (`size`, from InputFileSize).
  bool ReadInputFile(std::vector<uint8_t>& buffer, size_t padding, uint64_t size);

 private:
  void SetTypeConstants(int type);
  bool RunLoader();
  bool RunWriter();

  FormatContext* app_;
  const ReceiverType* receiver_ = nullptr;
  std::optional<std::vector<uint8_t>> fileBytes_;
};

// The file name without its path: everything after the last "/" or "\".
std::string FileNameWithoutPath(const std::string& path);
// The path up to and including its last "\", "/" or ":"; empty when it has none.
std::string DirectoryOfPath(const std::string& path);

}  // namespace tessera
