#pragma once

// The panel editor's edit state without the window: the panel, the palette it is drawn with,
// the lists that choose what is drawn, the widget operations, the rules of the property fields
// and the flags that keep the program's own filling of the controls from counting as an edit.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editors/editordocument.h"
#include "editors/palettechoice.h"
#include "editors/panelgesture.h"
#include "resources/panel.h"

namespace tessera {

// A panel of more widgets than this cannot be saved while the option
// "No guardar paneles con mas de 183 elementos" is ticked.
inline constexpr size_t kSavableWidgets = 183;

// The screen list: "00".."1F" for every screen some widget is shown on, "FF" when some widget is
// shown on none (a visibility of 0); a widget shown on all 32 screens adds nothing. Sorted, so
// "FF" comes last; "00" alone when nothing else is added.
std::vector<std::string> ScreenEntries(const TMHWPanel& panel);
// The indices of the widgets a screen entry lists, ascending: those whose visibility holds the
// screen's bit, or for "FF" those shown on no screen.
std::vector<int> WidgetsOnScreen(const TMHWPanel& panel, const std::string& entry);
// The screen number of an entry: 0..31, 255 for "FF", -1 for anything else.
int ScreenNumber(const std::string& entry);

// The most styles a widget of the type may have: 3, 2 or 1.
int MaxStyles(int type);

// The filter of the number fields: upper-cased, every character that is not a decimal digit (or,
// for hexadecimal fields, a digit or A..F) removed; an empty text becomes the default. The caret
// stays where it was, moved left by the characters removed before it.
struct FilteredText {
  std::string Text;
  int Caret = 0;
};
FilteredText EditarMetodo(const std::string& text, int caret, const std::string& defaultText,
                          bool hex);
// The value of a hexadecimal field, computed unsigned; the empty text gives 0.
uint64_t FieldHexValue(const std::string& text);

// One of the four coordinate fields of the selected widget.
enum class CoordinateField { X, Y, Width, Height };
struct CoordinateResult {
  bool Applied = false;
  // The text the field is to show: the new value when it had to change (a width cut to what
  // widget 0 needs), the current value again when the entry was refused; empty when the field
  // keeps what the user typed.
  std::string Shown;
};
// Applies a typed coordinate: the pair of fields of that direction (X with width, Y with
// height) gives the new edges. Refused when the far edge would pass the bound (575 or 485 for
// widget 0, widget 0's right or bottom edge for the others) or when a width or height is 0.
// Widget 0 may not shrink inside the widgets listed after it.
CoordinateResult ApplyCoordinate(TMHWPanel& panel, std::span<const int> list, int widget,
                                 CoordinateField field, int32_t position, int32_t size);

class PanelDocument : public EditorDocument {
 public:
  // The document of a panel node, or none after an error box told the user why.
  static std::unique_ptr<PanelDocument> Open(EditorContext& context, TTreeNode& node);

  TMHWPanel& Panel() { return *panel_; }
  const TMHWPanel& Panel() const { return *panel_; }
  PaletteInUse& Palettes() { return palettes_; }
  const PaletteInUse& Palettes() const { return palettes_; }

  // Set while the editor itself puts values into the controls; an edit handler then leaves
  // Modified as it is.
  bool Loading = false;
  // An edit by the user: sets Modified unless the editor is filling its controls.
  void Touch() {
    if (!Loading) Modified = true;
  }
  // Sets Loading for its lifetime and puts back what it was.
  class LoadingScope {
   public:
    explicit LoadingScope(PanelDocument& doc) : doc_(doc), was_(doc.Loading) { doc.Loading = true; }
    ~LoadingScope() { doc_.Loading = was_; }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

   private:
    PanelDocument& doc_;
    bool was_;
  };

  // The lists that choose what is drawn.
  const std::vector<std::string>& Screens() const { return screens_; }
  int ScreenIndex() const { return screen_; }
  std::string ScreenEntry() const;
  // Rebuilds the screen list; selects the first entry, or the entry that was shown when it is
  // still there (false when it is not, and then the first).
  bool RebuildScreens(bool selectFirst);
  void SelectScreen(int index);
  // The widgets of the screen shown, in drawing order, and the position of the selected one.
  const std::vector<int>& List() const { return list_; }
  int Position() const { return position_; }
  // The selected widget's index, -1 when the list is empty.
  int Selected() const;
  // Refills the widget list for the screen shown and selects the given position (cut to the
  // list).
  void AnadeElementos(int position);
  void SelectPosition(int position);

  // The text language shown (0..4) and the style shown (its number minus one).
  int Language = 0;
  int Style = 0;

  // Widget operations on the selected widget; false when refused (nothing changed). Each that
  // changes the panel sets Modified.
  // A new default widget of the type right after the selected one (the first widget of an
  // empty panel), shown on the screen shown, or on none under "FF"; it becomes selected.
  bool CreateElement(uint8_t type);
  // Deleting and cloning leave the first listed widget alone.
  bool DeleteElement();
  bool CloneElement();
  // Moves the selected widget to the given index; the list is rebuilt with its first entry
  // selected.
  bool MoveElement(int target);

  // Whether OK may save: false with more than 183 widgets while the option is ticked.
  bool MaySave() const;
  // The error of a refused save.
  std::string TooManyWidgetsText() const;
  // The warning shown when such a panel opens.
  std::string TooManyWidgetsWarning() const;

 protected:
  // Refuses, by throwing the error text, a panel that may not be saved or that does not encode.
  void SaveToNode() override;

 private:
  PanelDocument(EditorContext& context, TTreeNode& node)
      : EditorDocument(context, EditorKind::Panel, node) {}
  std::unique_ptr<TMHWPanel> panel_;
  PaletteInUse palettes_;
  std::vector<std::string> screens_;
  int screen_ = -1;
  std::vector<int> list_;
  int position_ = -1;
};

}  // namespace tessera

namespace tessera {

// A node's kind: the three characters that end one before the last character of its name,
// lower-cased (".pa" panel, ".im" image, ".ic" icon collection, ".lu" palette).
std::string NodeKindOf(const std::string& name);
// The base names of the icon collections beside a node, in tree order.
std::vector<std::string> BuscaIconos(const TTreeNode& node);
// The panels of a tree as directory ":" base name (a panel in a subdirectory named by the
// subdirectory alone), and its images likewise with ".rf4" after the name.
std::vector<std::string> BuscaPaneles(const TNodeTree& tree);
std::vector<std::string> BuscaImagenes(const TNodeTree& tree);

}  // namespace tessera
