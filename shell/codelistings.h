#pragma once

#include <string>
#include <vector>

#include "shell/treecommands.h"

namespace tessera {

// Extract all code: every class, application and script file of the open image decoded into
// three text listings, in tree order (the top-level nodes, the files below each, and the files of
// the directories inside a patch's sections).
struct CodeListings {
  std::vector<std::string> Applications;
  std::vector<std::string> Classes;
  std::vector<std::string> Scripts;
};

// Decodes the files with the progress in the status bar; the image stays as it was. A file that
// cannot be decoded puts one line that says so into its listing.
CodeListings CollectCodeListings(TreeCommandContext& ctx);

// Collects the listings and writes them into folder as "Applications.txt", "Classes.txt" and
// "Scripts.txt" (Windows-1252, CR LF), each replacing an older one. False, after an error box,
// when a listing could not be written.
bool ExtractAllCode(TreeCommandContext& ctx, const std::string& folder);

}  // namespace tessera
