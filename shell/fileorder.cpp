#include "shell/fileorder.h"

#include <span>

#include "firmware/pack.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/textlines.h"
#include "resources/resource.h"
#include "shell/listpaths.h"
#include "shell/nodenames.h"
#include "shell/transfer.h"

namespace tessera {

namespace {

constexpr int kMsgUnreadableFile = 3;      // "¡ El fichero no se ha podido abrir !"
constexpr int kMsgNodeInUse = 11;          // "¡ No se puede borrar ese nodo porque esta en uso !"
constexpr int kMsgInsertingFiles = 280;    // "Insertando archivos..."
constexpr int kMsgTooManyDirs = 281;       // "¡ No se pueden insertar tantos directorios ..."
constexpr int kMsgFilesNotFound = 282;     // "¡ No se encontraron algunos archivos !"
constexpr int kMsgNotFoundListHere = 283;  // "La lista de archivos no encontrados está aquí :"

// Our own text: a list without any directory would only empty the tree.
constexpr char kNoDirectoriesMessage[] = "\xA1 La lista no contiene ning\xFAn directorio !";

constexpr size_t kNameColumn = 13;
constexpr std::string_view kSectionWord = "SECTION";
constexpr std::string_view kFileWord = "FILE";

std::string Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

bool IsSectionLine(std::string_view line) { return line.substr(0, 7) == kSectionWord; }
bool IsFileLine(std::string_view line) { return line.substr(0, 4) == kFileWord; }

}  // namespace

std::string FileOrderText(const TTreeNode* root, const std::string& rootName) {
  std::string text;
  if (root == nullptr) return text;
  const std::string rootPart = "~" + Utf8ToCp1252Lossy(rootName);
  for (const TTreeNode* dir = root->GetFirstChild(); dir != nullptr; dir = dir->GetNextSibling()) {
    text += "SECTION " + dir->Text() + "\r\n";
    for (const TTreeNode* file = dir->GetFirstChild(); file != nullptr;
         file = file->GetNextSibling()) {
      std::string name = file->Text();
      if (name.size() < kNameColumn) name.append(kNameColumn - name.size(), ' ');
      const std::string diskName = IsDeviceName(file->Text()) ? "~" + file->Text() : file->Text();
      text += "FILE    " + name + rootPart + "\\" + dir->Text() + "\\" + diskName + "\r\n";
    }
  }
  return text;
}

bool ExportFileOrder(const TTreeNode* root, const std::string& rootName,
                     const std::string& fileName) {
  const std::string text = FileOrderText(root, rootName);
  return WriteFileReplacing(fileName, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

FileOrderImport ImportFileOrder(TreeCommandContext& ctx, const std::string& listFile) {
  AppState& app = ctx.App;
  FileOrderImport outcome;
  TTreeNode* root = ctx.Tree.GetFirstNode();
  std::vector<uint8_t> bytes;
  if (root == nullptr ||
      ReadFileLimited(listFile, static_cast<uint64_t>(kMaxNodeSize), bytes) != ReadStatus::Ok) {
    ShowError(*app.UserPrompt, app.Messages[kMsgUnreadableFile]);
    outcome.Refused = true;
    return outcome;
  }
  const std::string text(bytes.begin(), bytes.end());
  const std::vector<TextLine> lines = SplitLines(text);

  // Everything that can refuse the list is decided before the tree is touched.
  uint64_t sections = 0;
  for (const TextLine& line : lines) sections += IsSectionLine(line.Text) ? 1 : 0;
  if (sections > ctx.Firmware.DirSlots) {
    ShowError(*app.UserPrompt, app.Messages[kMsgTooManyDirs]);
    app.FirmwareModified = true;
    outcome.Refused = true;
    return outcome;
  }
  if (sections == 0) {
    ShowError(*app.UserPrompt, kNoDirectoriesMessage);
    outcome.Refused = true;
    return outcome;
  }
  if (!ctx.NodesInUse.empty()) {
    // An editor still works on a node that emptying the tree would remove.
    ShowError(*app.UserPrompt, app.Messages[kMsgNodeInUse]);
    outcome.Refused = true;
    return outcome;
  }

  const std::string folder = FolderOfFile(listFile);
  {
    TreeUpdate update(ctx.Tree);
    ctx.Tree.Selected = root;
    while (TTreeNode* child = root->GetFirstChild()) DeleteSubtree(child);
    TTreeNode* current = nullptr;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string_view line = lines[i].Text;
      if (IsSectionLine(line)) {
        current = AddNode(nullptr, 0, Trim(line.substr(7)), root, ctx.Tree, NodeKind::Directory);
        ctx.Status(ProgressText(app.Messages, kMsgInsertingFiles, static_cast<int64_t>(i) + 1,
                                static_cast<int64_t>(lines.size())));
        continue;
      }
      if (!IsFileLine(line)) continue;
      std::string_view rest = line.substr(4);
      rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
      const size_t blank = rest.find(' ');
      std::string name = RecortaNombre(rest.substr(0, blank));
      const std::string path = blank == std::string_view::npos ? "" : Trim(rest.substr(blank));
      // A device-like name comes with its "~" only on disk.
      if (!name.empty() && name.front() == '~') name.erase(0, 1);
      // A file straight below the root would be laid out as a directory and its bytes lost.
      const std::optional<std::string> source =
          current == nullptr || name.empty() ? std::nullopt : ResolveListPath(folder, path);
      std::vector<uint8_t> data;
      if (!source ||
          ReadFileLimited(*source, static_cast<uint64_t>(kMaxNodeSize), data) != ReadStatus::Ok) {
        outcome.NotFound.push_back(path);
        continue;
      }
      if (app.Comprimirinsertandoarchivosdesdetslozub1) data = PackData(data);
      if (data.size() > static_cast<size_t>(kMaxNodeSize)) {
        outcome.NotFound.push_back(path);
        continue;
      }
      AddNode(data.data(), static_cast<int32_t>(data.size()), name, current, ctx.Tree,
              NodeKind::File);
    }
    ctx.Status(std::string());
    app.FirmwareModified = true;
  }

  if (!outcome.NotFound.empty()) {
    outcome.NotFoundFile = folder + "NotFound.txt";
    std::string report;
    for (const std::string& path : outcome.NotFound) report += path + "\r\n";
    // The report is written before the message names it, so the message never points to a
    // file that is not there.
    const bool written = WriteFileReplacing(
        outcome.NotFoundFile, reinterpret_cast<const uint8_t*>(report.data()), report.size());
    std::string message = app.Messages[kMsgFilesNotFound] + "\r\n\r\n";
    if (written) {
      message +=
          app.Messages[kMsgNotFoundListHere] + "\r\n" + Utf8ToCp1252Lossy(outcome.NotFoundFile);
    } else {
      message +=
          std::string(kCannotWriteFileMessage) + "\r\n" + Utf8ToCp1252Lossy(outcome.NotFoundFile);
      outcome.NotFoundFile.clear();
    }
    ShowError(*app.UserPrompt, message);
  }
  return outcome;
}

}  // namespace tessera
