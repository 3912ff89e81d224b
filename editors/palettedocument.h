#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editors/editordocument.h"
#include "resources/palette.h"

namespace tessera {

// The palette editor's edit state: the palette of one ".lu" file node, its 16 colours and modes,
// and its exchange with JASC-PAL and BMP files.
class PaletteDocument : public EditorDocument {
 public:
  // Six modes per swatch menu, one menu per entry.
  static constexpr int kModesPerMenu = 6;
  static constexpr int kModeHandlerCount = kModesPerMenu * kPaletteEntries;

  // The document of a palette node, or none after an error box told the user why (a file that
  // does not unpack to exactly 64 bytes: "¡ La paleta no tiene el tamaño correcto !").
  static std::unique_ptr<PaletteDocument> Open(EditorContext& context, TTreeNode& node);

  const PaletteEntries& Entries() const { return palette_->Entries; }
  const TMHWPalette& Palette() const { return *palette_; }

  // The colour dialog was confirmed for an entry with a colour value R + 256 G + 65536 B. Even
  // the entry's own colour counts as an edit.
  void SetColour(int entry, uint32_t colourValue);
  // The mode menu handler k (0..95): entry k div 6 gets mode k mod 6.
  void ModeHandler(int k);
  // The label under a swatch: "Modo" and the stored mode in decimal.
  std::string ModeLabel(int entry) const;

  // Import: the shared open dialog with the JASC-PAL and BMP filters; the filter index that the
  // dialog reports picks the reader (1 the JASC-PAL reader, any other the BMP reader), whatever
  // the file's extension. A refused file shows its message and changes nothing. True when the
  // palette changed.
  bool Import();
  // Export: the shared save dialog (its file name kept from before) and a JASC-PAL file.
  void Export();

 protected:
  void SaveToNode() override;

 private:
  PaletteDocument(EditorContext& context, TTreeNode& node, std::unique_ptr<TMHWPalette> palette);

  std::unique_ptr<TMHWPalette> palette_;
};

}  // namespace tessera
