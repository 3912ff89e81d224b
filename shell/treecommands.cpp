#include "shell/treecommands.h"

#include <algorithm>

#include "shell/maincommands.h"
#include "shell/nodenames.h"
#include "shell/sectionrules.h"
#include "shell/statustext.h"

namespace tessera {

namespace {

constexpr int kMsgNameExists = 10;      // "¡ Ya existe un nodo con ese nombre !"
constexpr int kMsgNodeInUse = 11;       // "¡ No se puede borrar ese nodo porque esta en uso !"
constexpr int kMsgNewDirCaption = 28;   // "Nuevo directorio"
constexpr int kMsgNewDirPrompt = 29;    // "Introduce el nombre del nuevo directorio :"
constexpr int kMsgNewDirInitial = 230;  // "nuevo"
constexpr int kMsgBadDirName = 231;     // "¡ Nombre de directorio incorrecto !"
constexpr int kMsgBadNewName = 232;     // "¡ El nombre nuevo no es valido !"

// Directory names of the image families' root tables.
constexpr size_t kImageDirNameLength = 12;

bool Holds(const TTreeNode* ancestor, const TTreeNode* node) {
  for (const TTreeNode* p = node; p != nullptr; p = p->Parent()) {
    if (p == ancestor) return true;
  }
  return false;
}

const TTreeNode* RootOf(const TTreeNode* node) {
  const TTreeNode* n = node;
  while (n->Parent() != nullptr) n = n->Parent();
  return n;
}

// Asks for the name of a new directory; nothing when the box was cancelled.
std::optional<std::string> AskDirectoryName(const TreeCommandContext& ctx) {
  const MessageTable& m = ctx.App.Messages;
  std::string name = m[kMsgNewDirInitial];
  if (!ctx.App.UserPrompt->InputQuery(m[kMsgNewDirCaption], m[kMsgNewDirPrompt] + " ", name)) {
    return std::nullopt;
  }
  return name;
}

bool NameFree(const TTreeNode* parent, const std::string& name) {
  return FindChild(parent->GetFirstChild(), name, true) == nullptr;
}

// The section gets a directory record of its own as its last child.
void AddChildDirectory(TreeCommandContext& ctx, TTreeNode* section) {
  const bool room = section->Kind() == NodeKind::Section && !IsCodeSection(*section) &&
                    section->Count() < kMaxSectionDirectories &&
                    FitsSection(SectionSize(section), kPatchRecordHead);
  if (room) {
    if (const std::optional<std::string> name = AskDirectoryName(ctx)) {
      if (!name->empty() && name->size() <= static_cast<size_t>(kPatchDirNameLength) &&
          NameFree(section, *name)) {
        ctx.Tree.BeginUpdate();
        AddNode(nullptr, 0, *name, section, ctx.Tree, NodeKind::Directory);
        ctx.Tree.EndUpdate();
        ctx.App.FirmwareModified = true;
      } else {
        ShowError(*ctx.App.UserPrompt, ctx.App.Messages[kMsgBadDirName]);
      }
    }
  }
  ctx.Status(SectionSpaceText(ctx.App.Messages, ctx.Tree.Selected));
}

// A new directory of the root table, just before the selected one.
void InsertSiblingDirectory(TreeCommandContext& ctx, TTreeNode* dir) {
  if (dir->Kind() != NodeKind::Directory) return;
  TTreeNode* root = dir->Parent();
  if (static_cast<uint32_t>(root->Count()) >= ctx.Firmware.DirSlots) return;
  const std::optional<std::string> name = AskDirectoryName(ctx);
  if (!name) return;
  if (name->empty() || name->size() > kImageDirNameLength || !NameFree(root, *name)) {
    ShowError(*ctx.App.UserPrompt, ctx.App.Messages[kMsgBadDirName]);
    return;
  }
  ctx.Tree.BeginUpdate();
  TTreeNode* made = AddNode(nullptr, 0, *name, root, ctx.Tree, NodeKind::Directory);
  ctx.Tree.Move(made, root, dir);
  ctx.Tree.EndUpdate();
  ctx.App.FirmwareModified = true;
}

// A node named like the dragged one already stands where it would land.
bool NameClash(const TTreeNode* dragged, const TTreeNode* target) {
  if (dragged->Parent() == target->Parent()) return false;
  TTreeNode* first = target->IsFile() ? target->Parent()->GetFirstChild() : target->GetFirstChild();
  return FindChild(first, dragged->Text(), true) != nullptr;
}

bool MayDropInImage(const TTreeNode* dragged, const TTreeNode* target) {
  return dragged->IsFile() || !target->IsFile();
}

// The bytes that a node takes in a section once laid there.
uint64_t SectionBytesOf(const TTreeNode* node) {
  if (node->IsFile()) {
    return kFileEntrySize + static_cast<uint64_t>(std::max<int32_t>(node->Data().Size, 0));
  }
  return kPatchRecordHead + DirSize(node);
}

bool MayDropInPatch(const TTreeNode* dragged, const TTreeNode* target) {
  if (dragged->Kind() == NodeKind::Section) return false;
  const bool fits = FitsSection(SectionSize(target), SectionBytesOf(dragged));
  const bool codeFile = dragged->IsFile() && IsCodeFileName(dragged->Text());
  // The code file goes alone into an empty section.
  if (codeFile && target->Kind() == NodeKind::Section && !target->HasChildren()) return fits;
  if (codeFile || IsCodeSection(*target) || IsCodeFileName(target->Text())) return false;
  if (dragged->IsFile()) return target->Kind() != NodeKind::Section && fits;
  if (target->IsFile()) return false;
  // A section's table holds the offsets of 16 directory records; a directory that moves within
  // its own section takes no new one.
  const TTreeNode* to = SectionOf(target);
  if (to != SectionOf(dragged) && to->Count() >= kMaxSectionDirectories) return false;
  return fits;
}

}  // namespace

bool TreeCommandContext::InUse(const TTreeNode* node) const {
  return std::any_of(NodesInUse.begin(), NodesInUse.end(),
                     [node](const TTreeNode* shown) { return Holds(node, shown); });
}

bool DeleteSelectedNode(TreeCommandContext& ctx) {
  TTreeNode* node = ctx.Tree.Selected;
  if (node == nullptr || node->Kind() == NodeKind::Root || node->Kind() == NodeKind::Section) {
    return false;
  }
  if (ctx.InUse(node)) {
    ShowError(*ctx.App.UserPrompt, ctx.App.Messages[kMsgNodeInUse]);
    return false;
  }
  TTreeNode* next = node->GetNextSibling();
  if (next == nullptr) next = node->GetPrevSibling();
  if (next == nullptr) next = node->Parent();
  // Selected before the tree is shown again, so that the view shows the new selection.
  ctx.Tree.BeginUpdate();
  DeleteSubtree(node);
  ctx.Tree.Selected = next;
  ctx.Tree.EndUpdate();
  ctx.App.FirmwareModified = true;
  return true;
}

void NewDirectory(TreeCommandContext& ctx) {
  TTreeNode* node = ctx.Tree.Selected;
  if (node == nullptr) return;
  if (ctx.Firmware.IsPatch) {
    AddChildDirectory(ctx, node);
  } else {
    InsertSiblingDirectory(ctx, node);
  }
}

bool MayEditLabel(const TTreeNode* node) {
  return node != nullptr && node->Kind() != NodeKind::Root && node->Kind() != NodeKind::Section;
}

std::string EditNodeLabel(TreeCommandContext& ctx, TTreeNode* node, const std::string& typed) {
  if (!MayEditLabel(node)) return node != nullptr ? node->Text() : std::string();
  EditedName edited = CutEditedName(typed);
  // A directory record of a patch section keeps 10 characters of the name.
  if (node->Kind() == NodeKind::Directory && SectionOf(node) != nullptr &&
      edited.Name.size() > static_cast<size_t>(kPatchDirNameLength)) {
    edited.Valid = false;
  }
  if (!edited.Valid) {
    ShowError(*ctx.App.UserPrompt, ctx.App.Messages[kMsgBadNewName]);
    return node->Text();
  }
  if (const TTreeNode* found = FindChild(node->Parent()->GetFirstChild(), edited.Name, true)) {
    // A change of letter case alone finds the node itself: nothing to do.
    if (found != node) ShowError(*ctx.App.UserPrompt, ctx.App.Messages[kMsgNameExists]);
    return node->Text();
  }
  node->ImageIndex = node->IsFile() ? ImageIndexOfName(edited.Name) : 0;
  node->SelectedIndex = node->ImageIndex;
  ctx.Tree.SetText(node, edited.Name);
  ctx.App.FirmwareModified = true;
  return node->Text();
}

bool MayDrop(const TreeCommandContext& ctx, const TTreeNode* dragged, const TTreeNode* target) {
  if (dragged == nullptr || target == nullptr) return false;
  if (dragged->Kind() == NodeKind::Root || target->Kind() == NodeKind::Root) return false;
  // A node never goes onto itself or below itself, nor to another tree.
  if (Holds(dragged, target) || RootOf(dragged) != RootOf(target)) return false;
  if (NameClash(dragged, target)) return false;
  return ctx.Firmware.IsPatch ? MayDropInPatch(dragged, target) : MayDropInImage(dragged, target);
}

bool DropNode(TreeCommandContext& ctx, TTreeNode* dragged, TTreeNode* target) {
  // The tree may have changed since the last drag-over answer.
  if (!MayDrop(ctx, dragged, target)) return false;
  const bool sameKind = dragged->IsFile() == target->IsFile();
  const bool intoSection = !dragged->IsFile() && target->Kind() == NodeKind::Section;
  if (sameKind && !intoSection) {
    ctx.Tree.Move(dragged, target->Parent(), target);
  } else {
    ctx.Tree.Move(dragged, target, nullptr);
  }
  ctx.App.FirmwareModified = true;
  return true;
}

}  // namespace tessera
