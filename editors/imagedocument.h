#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editors/editordocument.h"
#include "editors/palettechoice.h"
#include "platform/bitmap.h"
#include "resources/iconlib.h"
#include "resources/image.h"

namespace tessera {

// What the image and the icon collection editors share: a picture drawn with a palette chosen
// among the tree's palette files. Choosing another palette only colours the view; it is never
// written into the file and never counts as an edit.
class PictureDocument : public EditorDocument {
 public:
  PaletteInUse& Palettes() { return palettes_; }
  const PaletteInUse& Palettes() const { return palettes_; }

  // Another entry of the palette list chosen by the user: loads it. False when nothing is to be
  // redrawn (an entry without text).
  bool ChoosePalette(int index);
  // The picture as the window shows it, at 24 bits.
  virtual Bitmap Picture() const = 0;

 protected:
  PictureDocument(EditorContext& context, EditorKind kind, TTreeNode& node);

 private:
  PaletteInUse palettes_;
};

// The image editor's edit state: one ".im" file and its exchange with 4-bit BMP files.
class ImageDocument : public PictureDocument {
 public:
  // The document of an image node, or none after an error box told the user why.
  static std::unique_ptr<ImageDocument> Open(EditorContext& context, TTreeNode& node);

  const TMHWImage& Image() const { return *image_; }
  Bitmap Picture() const override;

  // Export to a BMP file through the shared save dialog, with the palette in use.
  void Export();
  // Import from a 4-bit BMP file through the shared open dialog. A refused file shows its
  // message and leaves the image as it was. True when the image changed.
  bool Import();

 protected:
  void SaveToNode() override;

 private:
  ImageDocument(EditorContext& context, TTreeNode& node)
      : PictureDocument(context, EditorKind::Image, node) {}
  std::unique_ptr<TMHWImage> image_;
};

// The icon collection editor's edit state: the icons of one ".ic" file, one of them current.
class IconDocument : public PictureDocument {
 public:
  static std::unique_ptr<IconDocument> Open(EditorContext& context, TTreeNode& node);

  const TMHWIconLib& Icons() const { return *icons_; }
  std::vector<std::string> Names() const;
  // The current icon; -1 only for a collection without icons.
  int Current() const { return current_; }
  void SelectIcon(int index);
  Bitmap Picture() const override;

  // The current icon to a BMP file, with the palette in use.
  void Export();
  // Replaces the current icon from a BMP file; its name becomes the file's. True on a change.
  bool Replace();
  // Inserts an icon from a BMP file after the current one, which it then becomes. Refused with
  // one message when the collection already has an icon of that name (ignoring case) or the
  // bitmap does not qualify. True on a change.
  bool NewIcon();
  // Removes the current icon when at least two are left; the same position stays current, or
  // the last icon when the last was removed. True on a change.
  bool Delete();

 protected:
  void SaveToNode() override;

 private:
  IconDocument(EditorContext& context, TTreeNode& node)
      : PictureDocument(context, EditorKind::IconCollection, node) {}
  std::unique_ptr<TMHWIconLib> icons_;
  int current_ = -1;
};

}  // namespace tessera
