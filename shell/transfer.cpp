#include "shell/transfer.h"

#include <memory>
#include <span>

#include "firmware/pack.h"
#include "platform/bytes.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/folderwriter.h"
#include "shell/maincommands.h"
#include "shell/nodenames.h"
#include "shell/sectionrules.h"
#include "shell/statustext.h"

namespace tessera {

namespace {

constexpr int kMsgUnreadableFile = 3;    // "¡ El fichero no se ha podido abrir !"
constexpr int kMsgNoRoom = 7;            // "¡ No hay espacio suficiente en esa sección !"
constexpr int kMsgFileExists = 8;        // "Ya existe un archivo llamado : "
constexpr int kMsgReplaceIt = 9;         // "¿Lo sustituyo por el nuevo?"
constexpr int kMsgNameExists = 10;       // "¡ Ya existe un nodo con ese nombre !"
constexpr int kMsgNodeInUse = 11;        // "¡ No se puede borrar ese nodo porque esta en uso !"
constexpr int kMsgSavingFiles = 25;      // "Guardando archivos..."
constexpr int kMsgSavingFileOrder = 26;  // "Exportando el orden de los archivos..."

// The extraction's summary of what it could not write, and how many paths it lists.
constexpr const char* kNotWrittenMessage = "\xA1 No se han podido guardar estos archivos !";
constexpr size_t kListedFailures = 10;

// Work buffers of a node hold 30 times its stored size and one byte: what the receiver's own
// decoder allows a packed file to grow to.
size_t UnpackCapacity(size_t stored) { return 30 * stored + 1; }

// The question before a file of the same name is replaced.
std::string ReplaceQuestion(const MessageTable& m, const std::string& name) {
  return m[kMsgFileExists] + " " + name + "\r\n" + m[kMsgReplaceIt];
}

// The answers of one command to the replace question: Yes to all replaces from then on without
// asking, No to all keeps every later file.
class ReplaceQuestions {
 public:
  explicit ReplaceQuestions(const AppState& app) : app_(app) {}
  MsgResult Ask(const std::string& name) {
    if (yesToAll_) return MsgResult::YesToAll;
    if (noToAll_) return MsgResult::NoToAll;
    const MsgResult r =
        app_.UserPrompt->Message(MsgIcon::Confirmation, MsgButtons::YesNoNoToAllYesToAll,
                                 ReplaceQuestion(app_.Messages, name));
    if (r == MsgResult::YesToAll) yesToAll_ = true;
    if (r == MsgResult::NoToAll) noToAll_ = true;
    return r;
  }

 private:
  const AppState& app_;
  bool yesToAll_ = false;
  bool noToAll_ = false;
};

// Where inserted files go: into the selected directory, or beside the selected file.
struct InsertTarget {
  TTreeNode* Parent;
  // New files go just before it; last into Parent when null.
  TTreeNode* Before;
};

TTreeNode* AddFile(const std::vector<uint8_t>& bytes, const std::string& name,
                   const InsertTarget& at, TNodeTree& tree) {
  TTreeNode* node = AddNode(bytes.data(), static_cast<int32_t>(bytes.size()), name, at.Parent, tree,
                            NodeKind::File);
  if (at.Before != nullptr) tree.Move(node, at.Parent, at.Before);
  return node;
}

// Whether an entry may go to the target at all. An image's root and a patch's root take nothing;
// a section takes only its code file, and only when it is empty or already a code section, so
// that the code file never shares a section.
bool PassesGate(const InsertTarget& at, const std::string& entry) {
  switch (at.Parent->Kind()) {
    case NodeKind::Root:
      return false;
    case NodeKind::Section:
      return IsCodeFileName(entry) && (!at.Parent->HasChildren() || IsCodeSection(*at.Parent));
    default:
      return true;
  }
}

// The space rule of a patch section for a file of `stored` bytes, new or in place of `existing`.
bool FitsInPatch(const InsertTarget& at, const TTreeNode* existing, uint64_t stored) {
  if (at.Parent->Kind() == NodeKind::Section) return stored <= kSectionBytes;
  const uint64_t section = SectionSize(at.Parent);
  if (existing == nullptr) return FitsSection(section, stored + kFileEntrySize);
  const auto old = static_cast<uint64_t>(std::max<int32_t>(existing->Data().Size, 0));
  return FitsSection(section - std::min(old, section), stored);
}

class Extraction {
 public:
  Extraction(TreeCommandContext& ctx, bool decompress)
      : ctx_(ctx), app_(ctx.App), decompress_(decompress), questions_(ctx.App) {}

  void Node(const TTreeNode* node, const FolderWriter& folder, const std::string& shown) {
    if (node->IsFile()) {
      File(node, folder, shown);
      return;
    }
    const bool root = node->Kind() == NodeKind::Root;
    std::optional<std::string> name;
    if (root) {
      // The image's file name as it was on disk.
      const std::string rootName = "~" + ctx_.Firmware.RootName;
      if (IsSafeDiskName(rootName)) name = rootName;
    } else {
      name = DiskNameOfNode(node->Text(), false);
    }
    const std::string path = shown + (root ? "~" + ctx_.Firmware.RootName : node->Text());
    std::unique_ptr<FolderWriter> sub = name ? folder.Subfolder(*name) : nullptr;
    if (sub == nullptr) {
      // Nothing below it can be written: its files count as done for the progress.
      Fail(path);
      app_.ExportCount += CountFileNodes(node->GetFirstChild(), 0);
    } else {
      for (int i = 0; i < node->Count(); ++i) Node(node->Child(i), *sub, path + "\\");
    }
    ShowProgress();
  }

  void ShowProgress() const {
    ctx_.Status(ProgressText(app_.Messages, kMsgSavingFiles, app_.ExportCount, app_.ExportTotal));
  }

  ExtractOutcome Outcome() const { return outcome_; }

 private:
  void File(const TTreeNode* node, const FolderWriter& folder, const std::string& shown) {
    const std::string path = shown + node->Text();
    ++app_.ExportCount;
    const std::optional<std::string> name = DiskNameOfNode(node->Text(), true);
    if (!name) {
      Fail(path);
      return;
    }
    switch (folder.Entry(*name)) {
      case FolderWriter::EntryKind::Missing:
        break;
      case FolderWriter::EntryKind::File: {
        const MsgResult r = questions_.Ask(node->Text());
        if (r != MsgResult::Yes && r != MsgResult::YesToAll) return;
        break;
      }
      default:
        // A folder or a link of that name stays as it is.
        Fail(path);
        return;
    }
    const std::vector<uint8_t>& stored = node->Data().Data;
    const size_t size =
        std::min(stored.size(), static_cast<size_t>(std::max(node->Data().Size, 0)));
    bool written = false;
    if (decompress_ && !IsSystemFileName(node->Text())) {
      const UnpackResult unpacked =
          UnpackData(std::span<const uint8_t>(stored.data(), size), UnpackCapacity(size));
      if (!unpacked.Data.empty()) {
        written = folder.WriteFile(*name, unpacked.Data.data(), unpacked.Data.size());
      } else {
        written = folder.WriteFile(*name, stored.data(), size);
      }
    } else {
      written = folder.WriteFile(*name, stored.data(), size);
    }
    if (written) {
      ++outcome_.Written;
    } else {
      Fail(path);
    }
  }

  void Fail(const std::string& path) { outcome_.Failed.push_back(path); }

  TreeCommandContext& ctx_;
  AppState& app_;
  bool decompress_;
  ReplaceQuestions questions_;
  ExtractOutcome outcome_;
};

std::string FailureReport(const std::vector<std::string>& failed) {
  std::string text = kNotWrittenMessage;
  for (size_t i = 0; i < failed.size() && i < kListedFailures; ++i) text += "\r\n" + failed[i];
  if (failed.size() > kListedFailures) {
    text += "\r\n... (" + std::to_string(failed.size()) + ")";
  }
  return text;
}

}  // namespace

bool IsSystemFileName(std::string_view name) {
  const std::string upper = AsciiUpper(name);
  return upper == "CANAL_P.RCU" || upper == "TCS" || upper == "TPT" || upper == "PATCH" ||
         upper == "EMM_MAIL";
}

int ProgressPercent(int64_t count, int64_t total) {
  if (total <= 0) return 100;
  const int64_t n = std::max<int64_t>(count, 0) * 100;
  int64_t q = n / total;
  const int64_t twice = 2 * (n % total);
  if (twice > total || (twice == total && q % 2 != 0)) ++q;
  return static_cast<int>(q);
}

std::string ProgressText(const MessageTable& messages, int position, int64_t count, int64_t total) {
  return messages[position] + " " + std::to_string(ProgressPercent(count, total)) + "%";
}

int32_t CountFileNodes(const TTreeNode* first, int32_t start) {
  int32_t count = start;
  for (const TTreeNode* n = first; n != nullptr; n = n->GetNextSibling()) {
    if (n->IsFile()) {
      ++count;
    } else if (n->HasChildren()) {
      count = CountFileNodes(n->GetFirstChild(), count);
    }
  }
  return count;
}

InsertOutcome InsertFiles(TreeCommandContext& ctx, const std::string& folder,
                          const std::vector<std::string>& entries, bool compress) {
  InsertOutcome outcome;
  TTreeNode* selected = ctx.Tree.Selected;
  if (selected == nullptr) return outcome;
  AppState& app = ctx.App;
  const bool patch = ctx.Firmware.IsPatch;
  // The target is fixed once: a file replaced on the way is followed by its successor.
  InsertTarget at{selected->IsFile() ? selected->Parent() : selected,
                  selected->IsFile() ? selected : nullptr};
  if (at.Parent == nullptr) return outcome;
  ReplaceQuestions questions(app);
  std::string dir = folder;
  if (!dir.empty() && dir.back() != '/') dir += '/';

  ctx.Tree.BeginUpdate();
  for (const std::string& entry : entries) {
    if (!PassesGate(at, entry)) continue;
    const std::string name =
        NodeNameOfDiskName(entry, app.Cambiaraminusculascuandoseimportanarchivos1);
    TTreeNode* existing = FindChild(at.Parent->GetFirstChild(), name, true);

    std::vector<uint8_t> bytes;
    if (ReadFileLimited(dir + entry, static_cast<uint64_t>(kMaxNodeSize), bytes) !=
        ReadStatus::Ok) {
      ShowError(*app.UserPrompt, app.Messages[kMsgUnreadableFile]);
      ++outcome.Failed;
      continue;
    }
    if (compress && !(patch && IsSystemFileName(name))) bytes = PackData(bytes);
    if (bytes.size() > static_cast<size_t>(kMaxNodeSize)) {
      ShowError(*app.UserPrompt, app.Messages[kMsgUnreadableFile]);
      ++outcome.Failed;
      continue;
    }
    if (patch && !FitsInPatch(at, existing, bytes.size())) {
      ShowError(*app.UserPrompt, app.Messages[kMsgNoRoom]);
      ++outcome.Failed;
      continue;
    }
    if (existing == nullptr) {
      AddFile(bytes, name, at, ctx.Tree);
      ++outcome.Placed;
      app.FirmwareModified = true;
      continue;
    }
    if (!existing->IsFile() || ctx.InUse(existing)) {
      // No file to replace, or one that an editor works on: it stays as it is.
      ShowError(*app.UserPrompt, app.Messages[existing->IsFile() ? kMsgNodeInUse : kMsgNameExists]);
      ++outcome.Failed;
      continue;
    }
    const MsgResult answer = questions.Ask(name);
    app.FirmwareModified = true;
    if (answer == MsgResult::NoToAll) break;
    if (answer != MsgResult::Yes && answer != MsgResult::YesToAll) continue;
    TTreeNode* made = AddFile(bytes, name, InsertTarget{at.Parent, existing}, ctx.Tree);
    if (at.Before == existing) at.Before = made;
    const bool wasSelected = ctx.Tree.Selected == existing;
    DeleteNode(existing);
    if (wasSelected) ctx.Tree.Selected = made;
    ++outcome.Placed;
  }
  ctx.Tree.EndUpdate();
  if (patch) ctx.Status(SectionSpaceText(app.Messages, ctx.Tree.Selected));
  return outcome;
}

ExtractOutcome ExtractNode(TreeCommandContext& ctx, const std::string& folder, bool decompress,
                           const FileOrderWriter& writeFileOrder) {
  const TTreeNode* node = ctx.Tree.Selected;
  if (node == nullptr) return {};
  AppState& app = ctx.App;
  app.ExportTotal = node->IsFile() ? 1 : CountFileNodes(node->GetFirstChild(), 0);
  app.ExportCount = 0;
  Extraction extraction(ctx, decompress);
  extraction.ShowProgress();
  ExtractOutcome outcome;
  if (std::unique_ptr<FolderWriter> target = FolderWriter::Open(folder)) {
    extraction.Node(node, *target, std::string());
    outcome = extraction.Outcome();
    if (decompress && node->Kind() == NodeKind::Root) {
      ctx.Status(app.Messages[kMsgSavingFileOrder]);
      const std::string list = ctx.Firmware.RootName + ".tsl";
      if (!ctx.Firmware.IsPatch && writeFileOrder && IsSafeDiskName(list) &&
          !writeFileOrder(target->Path(), list)) {
        outcome.Failed.push_back(list);
      }
    }
  } else {
    outcome.Failed.push_back(Utf8ToCp1252Lossy(folder));
  }
  ctx.Status(std::string());
  if (!outcome.Failed.empty()) ShowError(*app.UserPrompt, FailureReport(outcome.Failed));
  return outcome;
}

}  // namespace tessera
