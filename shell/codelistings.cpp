/*
 * Decodes the class, application and script files of the open image into lists of lines and writes
 * each list out as a text file. CollectCodeListings walks the tree and hands nodes to a Collector,
 * which picks the decoder from the node's name and appends to the matching list. The walk also
 * sets ExportTotal and ExportCount in the shared AppState, from which the progress text is made.
 * ExtractAllCode finishes the whole walk before it opens the target folder.
 */
#include "shell/codelistings.h"

#include <algorithm>

#include "platform/cp1252.h"
#include "platform/folderwriter.h"
#include "resources/application.h"
#include "resources/class.h"
#include "resources/resource.h"
#include "resources/script.h"
#include "shell/transfer.h"

namespace tessera {

namespace {

constexpr int kMsgSaving = 33;      // "Guardando..."
constexpr int kMsgDirectory = 296;  // "Directorio :"
constexpr int kMsgScript = 297;     // "Script :"
const std::string kSeparator(41, '-');

std::string ParentName(const TTreeNode* node) {
  return node->Parent() != nullptr ? node->Parent()->Text() : std::string();
}

class Collector {
 public:
  explicit Collector(TreeCommandContext& ctx) : ctx_(ctx), app_(ctx.App) {}

  void Handle(TTreeNode* node) {
    // Only files hold resources: a directory may bear a resource's name, but no bytes.
    if (!node->IsFile()) return;
    // The last character of the name plays no part, so "MAIN.cl0" gives ".cl". A file of another
    // kind passes all three branches and adds nothing.
    const std::string kind = KindCharsOfName(node->Text());
    if (kind == ".cl") {
      if (auto res = TMHWClass::Create(node)) {
        res->WriteListing(out_.Classes, app_.Messages, app_.VariableTypes);
      } else {
        Damaged(out_.Classes, node);
      }
    } else if (kind == ".ap") {
      if (auto res = TMHWApplication::Create(node)) {
        res->WriteListing(out_.Applications, app_.Messages);
      } else {
        Damaged(out_.Applications, node);
      }
    } else if (kind == ".cp") {
      const ScriptEnvironment env{app_.AsmInstr, app_.Messages, app_.UserPrompt};
      // The heading goes in before the decoding, so a script that fails still stands under its
      // directory and name, with the error message in place of its lines.
      out_.Scripts.push_back(kSeparator);
      out_.Scripts.push_back(app_.Messages[kMsgDirectory] + " " + ParentName(node));
      out_.Scripts.push_back(app_.Messages[kMsgScript] + " " + node->Text());
      out_.Scripts.push_back(std::string());
      if (auto res = TMHWScript::Create(node, false, env)) {
        out_.Scripts.insert(out_.Scripts.end(), res->Lines.begin(), res->Lines.end());
      } else {
        out_.Scripts.push_back(kMalformedResourceMessage);
      }
      out_.Scripts.push_back(std::string());
    }
  }

  void ShowProgress() const {
    // Directories inside sections count as well as files, so the count can pass the total.
    ctx_.Status(ProgressText(app_.Messages, kMsgSaving,
                             std::min<int64_t>(app_.ExportCount, app_.ExportTotal),
                             app_.ExportTotal));
  }

  // Moves the lists out, so it must be the last call on a collector.
  CodeListings Take() { return std::move(out_); }

 private:
  // The class and application branches write no heading themselves, so a file without a decoded
  // resource gets its separator and directory line here.
  void Damaged(std::vector<std::string>& lines, const TTreeNode* node) const {
    lines.push_back(kSeparator);
    lines.push_back(app_.Messages[kMsgDirectory] + " " + ParentName(node));
    lines.push_back(node->Text() + " : " + kMalformedResourceMessage);
  }

  TreeCommandContext& ctx_;
  AppState& app_;
  CodeListings out_;
};

// The last line gets its CR LF too; an empty list gives an empty text.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

CodeListings CollectCodeListings(TreeCommandContext& ctx) {
  AppState& app = ctx.App;
  Collector collector(ctx);
  const TTreeNode* root = ctx.Tree.GetFirstNode();
  app.ExportTotal = root != nullptr ? CountFileNodes(root->GetFirstChild(), 0) : 0;
  // Set before the first ShowProgress, which would otherwise show the count of an earlier run.
  app.ExportCount = 0;
  collector.ShowProgress();
  if (root == nullptr) return collector.Take();
  TreeUpdate update(ctx.Tree);
  for (TTreeNode* top = root->GetFirstChild(); top != nullptr; top = top->GetNextSibling()) {
    for (TTreeNode* f = top->GetFirstChild(); f != nullptr; f = f->GetNextSibling()) {
      // Goes one level deeper at most. The inner files and the directory itself are counted: a
      // directory with 3 files adds 4 to ExportCount.
      if (f->HasChildren()) {
        for (TTreeNode* g = f->GetFirstChild(); g != nullptr; g = g->GetNextSibling()) {
          collector.Handle(g);
          ++app.ExportCount;
        }
      } else {
        collector.Handle(f);
      }
      ++app.ExportCount;
    }
    collector.ShowProgress();
  }
  return collector.Take();
}

bool ExtractAllCode(TreeCommandContext& ctx, const std::string& folder) {
  const CodeListings listings = CollectCodeListings(ctx);
  ctx.Status(std::string());
  const std::unique_ptr<FolderWriter> target = FolderWriter::Open(folder);
  const std::pair<const char*, const std::vector<std::string>*> files[] = {
      {"Applications.txt", &listings.Applications},
      {"Classes.txt", &listings.Classes},
      {"Scripts.txt", &listings.Scripts}};
  // Stops at the first failure: if "Classes.txt" fails, "Applications.txt" is already written and
  // "Scripts.txt" is not tried. A folder that did not open is reported on the first pass.
  for (const auto& [name, lines] : files) {
    const std::string text = JoinLines(*lines);
    if (target == nullptr ||
        !target->WriteFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size())) {
      ShowError(*ctx.App.UserPrompt,
                std::string(kCannotWriteFileMessage) + "\r\n" + Utf8ToCp1252Lossy(folder) + name);
      return false;
    }
  }
  return true;
}

}  // namespace tessera
