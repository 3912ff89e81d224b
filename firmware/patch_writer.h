#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "firmware/fslayout.h"
#include "firmware/patch.h"

namespace tessera {

class MessageTable;
class TFirmware;
class TNodeTree;
class TTreeNode;

// The writers of patch files lay the tree's sections back into a copy of the file as it was read,
// in named steps:
//
//   CheckSectionNumbers   every section node carries the number of a section of this file, once;
//   PlanSections          a section whose nodes still hold what the open read from it keeps its
//                         bytes; every other one is laid anew;
//   CheckSectionContents  a section laid anew holds the code file alone or at most 16 directories
//                         of files, and fits the bytes it has in the file;
//   LaySections           the sections laid anew: zeroed, then their records or the code file;
//   CheckLaidSections     the next open takes each section laid anew for what it holds;
//   PackFile              the file: the image itself, or its sections put back into their records.
//
// LayOutPatch runs them in that order; the writer then reads the file back with the type's own
// loader and compares it with the tree before it writes it.

// Bytes the record of a directory node takes: 16 + 20 per file + the files' bytes, rounded up to
// a multiple of 4. A node without children below the directory is an empty file.
int64_t RecordLength(const TTreeNode& dir);
// Lays the record of a directory node at `at` (RecordLength bytes, zero-filled before) in the
// family's byte order; returns the record's length.
uint32_t WriteDirRecord(const TTreeNode& dir, uint8_t* at, const PatchFamily& family);

struct PatchSectionPlan {
  const TTreeNode* Node = nullptr;
  int Number = -1;
  // Laid anew; otherwise the section keeps the bytes the file had.
  bool Rewrite = false;
  // The section's code file, when it holds one.
  const TTreeNode* CodeFile = nullptr;
};

struct PatchJob {
  PatchJob(const TFirmware& fw, const PatchFamily& family);

  const TFirmware& Fw;
  const PatchFamily& Family;
  const MessageTable& Messages;
  const TTreeNode* Root = nullptr;
  std::vector<PatchSectionPlan> Sections;
  // The image with the sections laid: the file itself, or the image assembled from its records.
  std::vector<uint8_t> Image;
};

Refusal CheckSectionNumbers(PatchJob& job);
Refusal PlanSections(PatchJob& job);
Refusal CheckSectionContents(PatchJob& job);
Refusal LaySections(PatchJob& job);
Refusal CheckLaidSections(PatchJob& job);
// The bytes of the file to write (the plain files take the job's image).
std::vector<uint8_t> PackFile(PatchJob& job);

struct LaidPatch {
  std::vector<uint8_t> Bytes;
  // The message to show when the layout is refused; empty when Bytes holds the file.
  std::string Refusal;
};
// Lays the firmware's tree into a copy of its file with the steps above. Nothing of fw changes.
LaidPatch LayOutPatch(const TFirmware& fw, const PatchFamily& family);

// The first difference between the tree and what the type's loader reads from `bytes`, as a text
// for the user; empty when they agree. Names are compared as the records store them.
std::string PatchReadBackCause(const TFirmware& fw, const TNodeTree& tree,
                               const std::vector<uint8_t>& bytes);
// The refusal shown when the read-back finds a difference: the heading and the cause.
std::string PatchReadBackRefusal(const std::string& cause);

bool SavePatchPioneer(TFirmware& fw);
bool SavePatchSony(TFirmware& fw);
bool SavePatchPhilips(TFirmware& fw);
bool SavePatchStrong(TFirmware& fw);

}  // namespace tessera
