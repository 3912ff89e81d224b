#pragma once

// The panel resource: one screen layout of the receiver. A panel names three methods that the
// receiver runs when it opens, refreshes and closes the panel, the languages it carries, its
// name, the icon collection its icons come from, an ordered list of widgets (the editor calls
// them elements) and the font names that the widgets use. A widget is a rectangle on the
// 576 x 486 screen with a type, colour and border styles, a mask of the screens (0 to 31) that
// show it, a remote-control key, a method, three names and a text in each of five languages.
//
// The file (".pan", ".paa", or ".paz" on disk), unpacked; every number big-endian. A short
// string is a length byte and the characters, a long string a 16-bit length and the characters.
// With n and m the lengths of the panel's name and of its icon collection's name:
//
//   0        2    initialisation method
//   2        2    refresh method
//   4        2    finalisation method
//   6        2    language mask; bits 0..4 count
//   8        1    default language
//   9        1+n  panel name, short string
//   10+n     1+m  icon collection, short string
//   11+n+m   2    name memory       } the memory the receiver reserves for names and for the
//   13+n+m   10   5 text memories   } texts of each language: recomputed on every save, not read
//   23+n+m   2    widget count C, then the C widget records
//   then          a font count F (one byte) and F font names, short strings
//
// A widget record, with K styles:
//
//   0        1    type
//   1        1    bits 9-8 of the corners: X1 in bits 1-0, Y1 in 3-2, X2 in 5-4, Y2 in 7-6
//   2        4    bits 7-0 of X1, Y1, X2 and Y2
//   6        1    reserved, 0
//   7        1    next page
//   8        1    visibility shift S
//   9        4    priority, status bits, position, font index
//   13       1    justification in bits 1-0, font size in bits 7-2
//   14       1    K
//   15       3K   styles: fill colour and border colour, text colour and border type, border
//                 widths 1 and 2, high nibble first
//   15+3K    4    visibility value V
//   19+3K    2    key
//   21+3K    2    array index, high byte 0
//   23+3K    2    reserved, 0
//   25+3K    2    method
//   27+3K         name, variable and next panel, short strings; then, unless the widget is an
//                 input box, the text of language 0, a long string; a multi-language widget
//                 then stores the text of every further language of the mask, in ascending order
//
// The visibility is stored normalised: the screens are V shifted left by S (modulo 32). A
// "Panbox" is shown on every screen whatever it stores.
//
// A damaged panel still reads: every byte past the end of the data counts as 0.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/fonts.h"
#include "platform/bitmap.h"
#include "resources/palette.h"
#include "resources/resource.h"

namespace tessera {

// The receiver's screen, and the size of the raster a panel is drawn into.
inline constexpr int kPanelWidth = 576;
inline constexpr int kPanelHeight = 486;

inline constexpr int kPanelLanguages = 5;
inline constexpr int kScreenCount = 32;

// Widget types.
inline constexpr uint8_t kWidgetPanbox = 1;
inline constexpr uint8_t kWidgetButton = 2;
inline constexpr uint8_t kWidgetInputBox = 3;
inline constexpr uint8_t kWidgetTextBox = 4;
inline constexpr uint8_t kWidgetFrame = 5;
inline constexpr uint8_t kWidgetSPanel = 6;
inline constexpr uint8_t kWidgetListBox = 7;
inline constexpr uint8_t kWidgetEnumBox = 8;
inline constexpr uint8_t kWidgetCounter = 9;
inline constexpr uint8_t kWidgetSubPanel = 10;
inline constexpr uint8_t kWidgetCheckBox = 11;
inline constexpr uint8_t kWidgetRadioBox = 12;
inline constexpr uint8_t kWidgetBarGraph = 13;
inline constexpr uint8_t kWidgetIconBox = 14;
inline constexpr uint8_t kWidgetEditBox = 15;
inline constexpr uint8_t kWidgetWindow = 16;
inline constexpr uint8_t kWidgetSlider = 17;
inline constexpr uint8_t kWidgetPanel = 18;
inline constexpr uint8_t kWidgetPoList = 19;
inline constexpr int kWidgetTypeCount = 19;

// The names the panel editor lists, entry t - 1 for type t.
inline constexpr std::array<const char*, kWidgetTypeCount> kWidgetTypeNames = {
    "Panbox",  "Button",  "InputBox", "TextBox",  "Frame",    "SPanel",   "ListBox",
    "EnumBox", "Counter", "SubPanel", "CheckBox", "RadioBox", "BarGraph", "IconBox",
    "EditBox", "Window",  "Slider",   "Panel",    "PoList"};
// The name of a type, or null for a number outside 1..19.
const char* WidgetTypeName(int type);

// Remote-control keys: 0 for none, else 601 + the position of the key's label.
inline constexpr int32_t kNoKey = 0;
inline constexpr int32_t kFirstRemoteKey = 601;
inline constexpr int kRemoteKeyCount = 30;
inline constexpr char kNoKeyLabel[] = "Ninguna";
inline constexpr std::array<const char*, kRemoteKeyCount> kRemoteKeyLabels = {
    "0", "1",    "2",      "3",    "4",       "5",      "6",    "7",    "8",     "9",
    "A", "B",    "C",      "D",    "E",       "Pilote", "Prog", "X",    "o->",   "Perso",
    "+", "Serv", "TV/Sat", "Mute", "Standby", "UP",     "DOWN", "LEFT", "RIGHT", "OK"};
// The label of a key code: "Ninguna" for 0, null for a code that is no key.
const char* RemoteKeyLabel(int32_t key);

// A widget's method when it runs none.
inline constexpr int32_t kNoMethod = 65535;

// Status bits. Only the multi-language bit changes the file: such a widget stores a text for
// every language of the panel. The others are carried as they stand.
inline constexpr uint8_t kStatusMultiLanguage = 0x04;

// Border types.
inline constexpr uint8_t kBorderLine = 0;
inline constexpr uint8_t kBorderRounded = 1;
inline constexpr uint8_t kBorderRaised = 2;
inline constexpr uint8_t kBorderSunken = 3;
inline constexpr uint8_t kBorderComposite1 = 4;
inline constexpr uint8_t kBorderComposite2 = 5;

// Message positions of the editor's labels: border type t is kMsgBorderTypeLabels + t (0..5),
// status bit b kMsgStatusBitLabels + b (0..7).
inline constexpr int kMsgBorderTypeLabels = 138;
inline constexpr int kMsgStatusBitLabels = 152;

// Our own texts for edits the model refuses.
inline constexpr char kNoSuchWidgetMessage[] = "\xA1 No existe ese elemento !";
inline constexpr char kNoSuchStyleMessage[] = "\xA1 No existe ese estilo !";
inline constexpr char kLastStyleMessage[] = "\xA1 El elemento debe tener al menos un estilo !";
inline constexpr char kTooManyWidgetsMessage[] = "\xA1 El panel no admite m\xE1s elementos !";
inline constexpr char kTooManyStylesMessage[] = "\xA1 El elemento no admite m\xE1s estilos !";
inline constexpr char kTooManyFontsMessage[] = "\xA1 El panel no admite m\xE1s fuentes !";
inline constexpr char kBadScreenMessage[] = "\xA1 No existe esa pantalla !";
inline constexpr char kBadWidgetTypeMessage[] = "\xA1 No existe ese tipo de elemento !";

// Limits of the file's count fields.
inline constexpr size_t kMaxWidgets = 65535;
inline constexpr size_t kMaxStyles = 255;
inline constexpr size_t kMaxFontNames = 255;
// A widget's text is stored with a 16-bit length.
inline constexpr size_t kMaxWidgetText = 65535;

// One colour and border style of a widget; every value has 4 bits in the file.
struct TWidgetStyle {
  uint8_t FillColour = 0;    // palette index of the background
  uint8_t BorderColour = 0;  // palette index of the border
  uint8_t TextColour = 0;    // palette index of the text
  uint8_t BorderType = 0;    // 0..5; other values draw no border
  uint8_t BorderWidth1 = 0;  // pixels
  uint8_t BorderWidth2 = 0;  // pixels
  friend bool operator==(const TWidgetStyle&, const TWidgetStyle&) = default;
};

struct TWidget {
  // The rectangle, corners included; 10 bits each in the file.
  int32_t X1 = 0;
  int32_t Y1 = 0;
  int32_t X2 = 0;
  int32_t Y2 = 0;
  int32_t Key = kNoKey;
  int32_t Method = kNoMethod;
  uint32_t Visibility = 0;  // bit n: shown on screen n
  uint8_t Type = 0;
  uint8_t NextPage = 0;
  uint8_t FontIndex = 0;      // into TMHWPanel::FontNames
  uint8_t Justification = 0;  // 0 left, 1 centre, 2 right, 3 left edge without margin
  uint8_t ArrayIndex = 0;
  uint8_t Priority = 0;
  uint8_t StatusBits = 0;
  uint8_t Position = 0;
  uint8_t FontSize = 0;  // 6 bits in the file
  std::vector<TWidgetStyle> Styles{};
  std::string Name{};
  std::string Variable{};
  std::string NextPanel{};
  // Texts[l] is the text of language l; lines are separated by a single LF.
  std::array<std::string, kPanelLanguages> Texts{};
  friend bool operator==(const TWidget&, const TWidget&) = default;
};

// Rounded length of a name or text in the receiver's memory: 0 for an empty string, else the
// smallest multiple of 4 above its length.
uint32_t RoundedLength(std::string_view s);

class TMHWPanel : public TMHWResource {
 public:
  // The panel of a file node. A damaged panel still reads (bytes past its end count as 0); only
  // a node that is no file, or whose bytes cannot be unpacked, gives none.
  static std::unique_ptr<TMHWPanel> Create(TTreeNode* node, ResourceStatus* why = nullptr);

  // Replaces the model by the panel file raw (unpacked bytes). Corners are capped at 575 and
  // 485; the texts that name an image ("Window") or a panel ("SubPanel") are cut to the names
  // the receiver can hold. RelativeCoords is kept.
  void Decode(std::span<const uint8_t> raw);
  // Drops the unused font names (see PurgeFontNames), then encodes the panel into out. Refused,
  // with out empty, when a value does not fit its field in the file; the message names it.
  ResourceStatus Encode(std::vector<uint8_t>& out);
  // Encodes the panel and stores it, packed, in the node; the node is untouched on a refusal.
  ResourceStatus SaveToNode();

  // Removes every font name that no widget's FontIndex designates (a duplicate of a used name
  // counts as used) and renumbers the widgets' FontIndex to match; with no widgets every name
  // goes.
  void PurgeFontNames();

  // The receiver memory the panel's names and texts take, as a save writes them (the low 16
  // bits), computed over the whole sums here. The names count the panel's own base name (the
  // node's file name, or that name without its last four characters unless it ends in "a") and
  // 32 bytes for every input box; the texts count all five languages of every widget.
  uint64_t NameMemory() const;
  uint64_t TextMemory(int language) const;

  // --- Edit operations: indices are positions in Widgets or in a widget's Styles. A wrong
  // index, or a count the file cannot hold, refuses and changes nothing.
  // Appends a style with every value 0 (at most 255 styles).
  ResourceStatus AddStyle(int widget);
  // Removes a style; styleCount is the count the caller sees, and the last style stays.
  ResourceStatus DeleteStyle(int widget, int style, int styleCount);
  ResourceStatus DeleteWidget(int widget);
  // Inserts InitWidget(screen, type) right after position.
  ResourceStatus CreateWidget(int position, int screen, uint8_t type);
  // Inserts a full copy right after the widget, its corners each moved by 10 (not capped).
  ResourceStatus CloneWidget(int widget);
  // Takes the widget out of position from and puts it at position to.
  ResourceStatus MoveWidget(int from, int to);
  // Appends a font name; the caller checks that the list lacks it.
  ResourceStatus AddFontName(const std::string& name);
  // A new widget: (0, 0)-(50, 50), no key, no method, shown on the given screen, priority 1,
  // position 2, font size 17, one style with text colour 1, named "NEW".
  static TWidget InitWidget(int screen, uint8_t type);
  static void CopyWidget(const TWidget& source, TWidget& target) { target = source; }

  // --- Drawing (see panelrender.cpp) ---------------------------------------------------------
  // Paints the raster black at width x height and draws the widgets whose indices list holds,
  // in that order (indices outside Widgets are passed over): each with style styleIndex (style
  // 0 when it has fewer), its colours from palette, its text of the given language in the
  // receiver fonts (none: no text), icons only when showIcons.
  void Redraw(std::span<const int> list, uint8_t styleIndex, const PaletteEntries& palette,
              int language, bool showIcons, const TMHWFont* fonts, int width = kPanelWidth,
              int height = kPanelHeight);
  // Draws one widget over what bitmap (24 bits) holds. Nothing is drawn outside the bitmap.
  void DrawWidget(tessera::Bitmap& bitmap, int index, uint8_t styleIndex,
                  const PaletteEntries& palette, int language, bool showIcons,
                  const TMHWFont* fonts) const;
  // The number of the first loaded font whose name equals the widget's font name (case counts)
  // and whose size equals its FontSize; 0 when none does.
  uint8_t FindFont(int index, const TMHWFont* fonts) const;
  // The rectangle widget index is drawn in: its corners, moved by widget 0's X1 and Y1 for the
  // others while RelativeCoords is set; all zeros for an index outside Widgets.
  Rect DrawingRect(int index) const;
  // Copies every pixel of the raster into the same place of target; false, copying nothing,
  // when target is not 24-bit or smaller than the raster.
  bool CopyBitmapTo(tessera::Bitmap& target) const;

  // The raster the widgets are drawn into: 24 bits, black, 576 x 486 when made.
  tessera::Bitmap Bitmap{kPanelWidth, kPanelHeight, 24};
  // The widget count as read; edits leave it, the encoder counts Widgets.
  int32_t WidgetCount = 0;
  int32_t FinalizationMethod = 0;
  int32_t InitializationMethod = 0;
  int32_t RefreshMethod = 0;
  int32_t LanguageMask = 0;  // bit l: the panel carries language l (0..4)
  int32_t DefaultLanguage = 0;
  // In file order, which is the drawing order. Widget 0 frames the others.
  std::vector<TWidget> Widgets{};
  std::vector<std::string> FontNames{};
  std::string PanelName{};
  // Base name of an icon collection in the panel's own directory.
  std::string IconCollection{};
  // When set, every widget but widget 0 is drawn moved by widget 0's X1 and Y1. Never stored.
  bool RelativeCoords = false;

 private:
  explicit TMHWPanel(TTreeNode* node) : TMHWResource(node) {}
  bool HasWidget(int widget) const {
    return widget >= 0 && static_cast<size_t>(widget) < Widgets.size();
  }
  // The file name that counts in the name memory.
  std::string MemoryBaseName() const;
};

}  // namespace tessera
