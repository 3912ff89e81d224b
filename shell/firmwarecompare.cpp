/*
 * Loads two firmware files into separate trees and reports, line by line, how their directories
 * and files differ. PickFile sets the path and type of each side, and Compare clears the former
 * result, loads both files, walks the trees and adds the totals. Directories and then files are
 * paired by lower-cased name, not by position. The report and the trees remain after Compare, and
 * SaveReport writes the report as it stands.
 */
#include "shell/firmwarecompare.h"

#include <algorithm>
#include <span>

#include "firmware/firmware.h"
#include "firmware/pack.h"
#include "platform/bytes.h"
#include "platform/files.h"
#include "resources/resource.h"
#include "shell/openfilter.h"

namespace tessera {

namespace {

constexpr int kMsgTextFilter = 310;
constexpr int kMsgFileDiffers = 311;  // 311 + name + 312
constexpr int kMsgFileMissing = 313;  // 313 + name + 314
constexpr int kMsgDirectoryCountDiffers = 315;
constexpr int kMsgDirectoryMissingIn2 = 316;  // 316 + name + 317
constexpr int kMsgDirectoryMissingIn1 = 318;  // 318 + name + 319
constexpr int kMsgLoading1 = 320;
constexpr int kMsgLoading2 = 321;
constexpr int kMsgComparing = 322;
constexpr int kMsgDifferentCount = 323;
constexpr int kMsgNoDifferences = 324;
constexpr int kMsgMissingCount = 325;
constexpr int kMsgNothingMissing = 326;

// The receiver's texts have no words for a file that would not load.
const char* const kLoadFailed[2] = {"\xA1 No se ha podido cargar el firmware 1 !",
                                    "\xA1 No se ha podido cargar el firmware 2 !"};

// The span points into the node's own data, so it must not outlive the node. The length is held
// within the buffer: a Size of 100 over 80 bytes gives 80, and a negative Size gives an empty
// span.
std::span<const uint8_t> StoredBytes(const TTreeNode& node) {
  const TNodeData& record = node.Data();
  const size_t stored =
      std::min(record.Data.size(), static_cast<size_t>(std::max<int32_t>(record.Size, 0)));
  return {record.Data.data(), stored};
}

}  // namespace

// The caller must pass the name already lower-cased, since only the children's names are converted
// here. Of several children that differ only in case, the first is found.
const TTreeNode* FindChildByLowerName(const std::string& lowerName, const TTreeNode& parent) {
  for (int i = 0; i < parent.Count(); ++i) {
    if (AsciiLower(parent.Child(i)->Text()) == lowerName) return parent.Child(i);
  }
  return nullptr;
}

bool SameFileContents(const TTreeNode& f, const TTreeNode& g) {
  const std::span<const uint8_t> a = StoredBytes(f);
  const std::span<const uint8_t> b = StoredBytes(g);
  if (std::ranges::equal(a, b)) return true;
  // Stored differently, perhaps only packed another way: the decoder gets room for all that a
  // stream can give, so two files are never called equal on a part of their contents.
  return UnpackData(a).Data == UnpackData(b).Data;
}

// n is 0 or 1 and selects the side. The dialog state is shared through AppState, so its fields are
// set afresh before it is shown. A cancelled dialog leaves the side's former path and type in
// place.
void FirmwareComparison::PickFile(int n) {
  FileDialogState& dialog = app_.OpenDialog;
  dialog.Filter = CompareOpenFilter(app_.Messages);
  dialog.FilterIndex = 1;
  dialog.FileName.clear();
  dialog.InitialDir = app_.LastOpenedDirectory;
  dialog.MultiSelect = false;
  if (!app_.RunOpenDialog() || dialog.FileName.empty()) return;
  Paths[static_cast<size_t>(n)] = dialog.FileName;
  app_.LastOpenedDirectory = DirectoryOfPath(dialog.FileName);
  // The type follows the filter row chosen in the dialog; the file's contents are not looked at
  // here.
  Types[static_cast<size_t>(n)] = TypeOfCompareFilterIndex(dialog.FilterIndex);
}

// Equal paths are refused first, which also covers two that are still empty. A negative size means
// that the file cannot be used.
bool FirmwareComparison::CompareEnabled() const {
  return Paths[0] != Paths[1] && FileSizeOf(Paths[0]) >= 0 && FileSizeOf(Paths[1]) >= 0;
}

// The listener gets the stored line, because the parameter is empty or unspecified after the move.
void FirmwareComparison::AddReportLine(std::string line) {
  report_.push_back(std::move(line));
  if (OnLine) OnLine(report_.back());
}

void FirmwareComparison::ClearTrees() {
  for (TNodeTree& tree : trees_) tree.Clear();
}

void FirmwareComparison::Compare() {
  // Reset with the report and trees, so a second run does not add to the results of the first.
  different_ = 0;
  missing_ = 0;
  report_.clear();
  ClearTrees();
  const MessageTable& msgs = app_.Messages;
  // The loaders see the program's settings and options, and may change them, in a copy of
  // their own.
  FormatContext scratch = app_.ScratchCopy(*app_.UserPrompt);
  const int loadingLines[2] = {kMsgLoading1, kMsgLoading2};
  for (size_t n = 0; n < 2; ++n) {
    AddReportLine(msgs[loadingLines[n]]);
    // The loader object ends with each pass; the nodes it put into trees_[n] stay for
    // CompareTrees.
    const TFirmware loaded(Paths[n], Types[n], trees_[n], scratch);
    if (!loaded.Loaded) {
      AddReportLine(kLoadFailed[n]);
      // A failed load ends the run without totals, and when the first file fails the second is not
      // tried.
      return;
    }
  }
  AddReportLine(msgs[kMsgComparing]);
  CompareTrees();
  AddReportLine(different_ >= 1 ? msgs[kMsgDifferentCount] + " " + std::to_string(different_)
                                : msgs[kMsgNoDifferences]);
  AddReportLine(missing_ >= 1 ? msgs[kMsgMissingCount] + " " + std::to_string(missing_)
                              : msgs[kMsgNothingMissing]);
}

// The first pass compares the directories found in both trees and reports those that only the
// first has. The second pass therefore needs to look only for directories that the first tree
// lacks. A missing directory gives one line; its files are neither listed nor added to missing_.
void FirmwareComparison::CompareTrees() {
  const MessageTable& msgs = app_.Messages;
  const TTreeNode* root1 = trees_[0].GetFirstNode();
  const TTreeNode* root2 = trees_[1].GetFirstNode();
  if (root1 == nullptr || root2 == nullptr) return;
  if (root1->Count() != root2->Count()) AddReportLine(msgs[kMsgDirectoryCountDiffers]);
  for (int i = 0; i < root1->Count(); ++i) {
    const TTreeNode& d1 = *root1->Child(i);
    if (const TTreeNode* d2 = FindChildByLowerName(AsciiLower(d1.Text()), *root2)) {
      CompareDirectories(d1, *d2);
    } else {
      AddReportLine(msgs[kMsgDirectoryMissingIn2] + d1.Text() + msgs[kMsgDirectoryMissingIn2 + 1]);
    }
  }
  for (int i = 0; i < root2->Count(); ++i) {
    const TTreeNode& d2 = *root2->Child(i);
    if (FindChildByLowerName(AsciiLower(d2.Text()), *root1) == nullptr) {
      AddReportLine(msgs[kMsgDirectoryMissingIn1] + d2.Text() + msgs[kMsgDirectoryMissingIn1 + 1]);
    }
  }
}

// Walks the files of d1 alone, so missing_ counts files of the first firmware that have no partner
// in the second.
void FirmwareComparison::CompareDirectories(const TTreeNode& d1, const TTreeNode& d2) {
  const MessageTable& msgs = app_.Messages;
  for (int i = 0; i < d1.Count(); ++i) {
    const TTreeNode& f = *d1.Child(i);
    const std::string name = d1.Text() + ":" + f.Text();
    if (const TTreeNode* g = FindChildByLowerName(AsciiLower(f.Text()), d2)) {
      CompareFiles(f, *g);
    } else {
      AddReportLine(msgs[kMsgFileMissing] + name + msgs[kMsgFileMissing + 1]);
      ++missing_;
    }
  }
}

// f must have a parent, as its name goes into the line; the children passed by CompareDirectories
// do. Files that match leave no line.
void FirmwareComparison::CompareFiles(const TTreeNode& f, const TTreeNode& g) {
  if (SameFileContents(f, g)) return;
  const MessageTable& msgs = app_.Messages;
  AddReportLine(msgs[kMsgFileDiffers] + f.Parent()->Text() + ":" + f.Text() +
                msgs[kMsgFileDiffers + 1]);
  ++different_;
}

// False means either a cancelled dialog or a failed write, and only the failed write shows an
// error box.
bool FirmwareComparison::SaveReport() {
  FileDialogState& dialog = app_.SaveDialog;
  dialog.Filter = app_.Messages[kMsgTextFilter];
  dialog.FilterIndex = 1;
  dialog.DefaultExt = "txt";
  dialog.FileName.clear();
  dialog.InitialDir = app_.LastSavedDirectory;
  if (!app_.RunSaveDialog() || dialog.FileName.empty()) return false;
  const std::string file = dialog.FileName;
  // Remembered before the write, so the next dialog starts in this directory even if the write
  // fails.
  app_.LastSavedDirectory = DirectoryOfPath(file);
  std::string text;
  for (const std::string& line : report_) text += line + "\r\n";
  const ResourceStatus written =
      WriteExportFile(file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  if (!written) {
    ShowError(*app_.UserPrompt, written.Text(app_.Messages));
    return false;
  }
  return true;
}

}  // namespace tessera
