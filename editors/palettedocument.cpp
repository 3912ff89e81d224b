/*
 * Edits one palette in memory and passes it to and from files. Open unpacks the node before it
 * builds the document, so palette_ is never null in a document it returns. SetColour, ModeHandler
 * and a successful Import change palette_ and set Modified; the node receives the result only
 * through SaveToNode.
 */
#include "editors/palettedocument.h"

#include <stdexcept>

#include "shell/appstate.h"

namespace tessera {

namespace {

constexpr int kMsgMode = 35;
constexpr int kMsgExportFilter = 36;  // "Paleta JASC (PAL)|*.pal"
constexpr int kMsgImportFilter = 37;  // "Paleta JASC (PAL)|*.pal|Archivo Bitmap (BMP)|*.bmp"

}  // namespace

std::unique_ptr<PaletteDocument> PaletteDocument::Open(EditorContext& context, TTreeNode& node) {
  ResourceStatus why;
  std::unique_ptr<TMHWPalette> palette = TMHWPalette::Create(&node, &why);
  if (palette == nullptr) {
    tessera::ShowError(*context.App().UserPrompt, why.Text(context.App().Messages));
    return nullptr;
  }
  return std::unique_ptr<PaletteDocument>(new PaletteDocument(context, node, std::move(palette)));
}

PaletteDocument::PaletteDocument(EditorContext& context, TTreeNode& node,
                                 std::unique_ptr<TMHWPalette> palette)
    : EditorDocument(context, EditorKind::Palette, node), palette_(std::move(palette)) {}

void PaletteDocument::SetColour(int entry, uint32_t colourValue) {
  TPaletteEntry& e = palette_->Entries.at(static_cast<size_t>(entry));
  // The lowest byte is red: 0xFF8040 gives R 0x40, G 0x80 and B 0xFF. An entry out of range has
  // already thrown in at(), before anything changed.
  e.R = static_cast<uint8_t>(colourValue);
  e.G = static_cast<uint8_t>(colourValue >> 8);
  e.B = static_cast<uint8_t>(colourValue >> 16);
  Modified = true;
}

void PaletteDocument::ModeHandler(int k) {
  if (k < 0 || k >= kModeHandlerCount) throw std::out_of_range("mode handler");
  // Handler 20 sets entry 3 (20 / 6) to mode 2 (20 % 6). The range check above is what allows the
  // unchecked index here.
  palette_->Entries[static_cast<size_t>(k / kModesPerMenu)].Mode =
      static_cast<uint8_t>(k % kModesPerMenu);
  Modified = true;
}

std::string PaletteDocument::ModeLabel(int entry) const {
  return App().Messages[kMsgMode] + " " +
         std::to_string(palette_->Entries.at(static_cast<size_t>(entry)).Mode);
}

bool PaletteDocument::Import() {
  const std::string file = AskFileToOpen(App().Messages[kMsgImportFilter], "pal");
  if (file.empty()) return false;
  // Read after the dialog has closed, since the index reflects the filter the user left selected.
  const bool jasc = App().OpenDialog.FilterIndex == 1;
  const ResourceStatus status =
      jasc ? palette_->ImportJascPal(file) : palette_->ImportBmpPalette(file);
  if (!status) {
    ShowError(status.Text(App().Messages));
    return false;
  }
  Modified = true;
  return true;
}

void PaletteDocument::Export() {
  const std::string file =
      AskFileToSave(App().Messages[kMsgExportFilter], "pal", /*clearFileName=*/false);
  if (file.empty()) return;
  // Modified stays as it is: an export does not store the palette in its node.
  const ResourceStatus status = palette_->ExportJascPal(file);
  if (!status) ShowError(status.Text(App().Messages));
}

void PaletteDocument::SaveToNode() {
  const ResourceStatus status = palette_->SaveToNode();
  // The function returns nothing, so a failed save is reported by throwing the message text.
  if (!status) throw std::runtime_error(status.Text(App().Messages));
}

}  // namespace tessera
