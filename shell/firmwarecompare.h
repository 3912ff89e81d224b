#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "firmware/context.h"
#include "firmware/nodes.h"

namespace tessera {

class TFirmware;

// The work of the compare window: two image files, each loaded with its own receiver type into a
// tree of its own, their directories and their files of equal name compared, and the findings
// written as a report, line by line, that can be saved as a text file. The image open in the
// main window, its tree, its options and its modified flag take no part: the loads run on a copy
// of the program's settings, so that whatever a loader changes there stays in the copy.
class FirmwareComparison {
 public:
  explicit FirmwareComparison(FormatContext& app) : app_(app) {}

  // The two files (0 for the first, 1 for the second): the path as chosen or typed, and the
  // type chosen with it; 0 until a file is picked, which no loader takes.
  std::array<std::string, 2> Paths;
  std::array<int, 2> Types{};

  // Picks file n (0 or 1) in the shared open dialog under the filter of the image types; an
  // accepted name becomes the path and the chosen filter its type.
  void PickFile(int n);
  // Comparing is allowed when the two paths differ and both name existing files.
  bool CompareEnabled() const;

  // Called with each line as it is added, so that the window shows the report growing.
  std::function<void(const std::string&)> OnLine;

  // Loads both files and compares them. The report starts empty and the trees of the last
  // comparison go first. A file that does not load ends the report with a line that says so,
  // after the loader's own messages; only a comparison that ran ends with the two counts.
  void Compare();
  // Empties both trees (the window closes).
  void ClearTrees();

  // Asks for a text file in the shared save dialog and writes the report's lines to it, each
  // ended by CR LF. False when the dialog was cancelled or the file could not be written, which
  // is then reported.
  bool SaveReport();

  const std::vector<std::string>& Report() const { return report_; }
  int Different() const { return different_; }
  int Missing() const { return missing_; }
  const TNodeTree& Tree(int n) const { return trees_[static_cast<size_t>(n)]; }

 private:
  void AddReportLine(std::string line);
  void CompareTrees();
  void CompareDirectories(const TTreeNode& d1, const TTreeNode& d2);
  void CompareFiles(const TTreeNode& f, const TTreeNode& g);

  FormatContext& app_;
  std::array<TNodeTree, 2> trees_;
  std::vector<std::string> report_;
  int different_ = 0;
  int missing_ = 0;
};

// The first child of parent whose name, lower-cased, is lowerName; null when none is.
const TTreeNode* FindChildByLowerName(const std::string& lowerName, const TTreeNode& parent);

// Whether two files hold the same: the same stored bytes, or stored bytes that the Pack decoder
// turns into the same contents.
bool SameFileContents(const TTreeNode& f, const TTreeNode& g);

}  // namespace tessera
