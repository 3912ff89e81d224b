/*
 * Holds the state of a panel being edited and applies the user's operations to it. Selection is a
 * chain: screen_ picks an entry of screens_, that entry decides which widget indices go into
 * list_, and position_ picks one of those. A change of screen or of the widgets makes list_ stale
 * until AnadeElementos refills it, which is why the widget operations end by calling it. The free
 * functions hold the rules for screen entries, number fields, coordinates and the node lists, and
 * need no document.
 */
#include "editors/paneldocument.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "firmware/firmware.h"
#include "firmware/nodes.h"
#include "shell/appstate.h"

namespace tessera {

namespace {

constexpr int kMsgTooManyToSave =
    217;                             // "¡ Es imposible guardar los cambios si hay más de 183 ..."
constexpr int kMsgDeleteSome = 218;  // "Borra algunos elementos para poder guardar este panel."
constexpr int kMsgTooManyWarning =
    219;  // "Atención : Este panel contiene más de 183 elementos ..."
constexpr char kNoScreen[] = "FF";

std::string Hex2(unsigned v) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", v & 0xFFu);
  return text;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

}  // namespace

std::vector<std::string> ScreenEntries(const TMHWPanel& panel) {
  std::vector<std::string> entries;
  auto add = [&](const std::string& e) {
    if (std::find(entries.begin(), entries.end(), e) == entries.end()) entries.push_back(e);
  };
  for (const TWidget& w : panel.Widgets) {
    if (w.Visibility == 0) {
      add(kNoScreen);
    } else if (w.Visibility != 0xFFFFFFFFu) {
      for (unsigned n = 0; n < kScreenCount; ++n) {
        // A visibility of 5 has bits 0 and 2 set and adds "00" and "02".
        if ((w.Visibility >> n) & 1u) add(Hex2(n));
      }
    }
  }
  // Text order equals number order here, because all entries have two digits and "0" to "9" sort
  // before "A" to "F".
  std::sort(entries.begin(), entries.end());
  if (entries.empty()) entries.push_back("00");
  return entries;
}

int ScreenNumber(const std::string& entry) {
  if (entry == kNoScreen) return 255;
  // The digits are checked first because stoi would throw on other text or stop at the first bad
  // character. Lower case is refused too, and "20" passes here but is 32, past the last screen.
  if (entry.size() != 2 || !IsHexDigit(entry[0]) || !IsHexDigit(entry[1])) return -1;
  const int n = std::stoi(entry, nullptr, 16);
  return n < kScreenCount ? n : -1;
}

std::vector<int> WidgetsOnScreen(const TMHWPanel& panel, const std::string& entry) {
  std::vector<int> list;
  const int screen = ScreenNumber(entry);
  if (screen < 0) return list;
  for (size_t i = 0; i < panel.Widgets.size(); ++i) {
    const uint32_t v = panel.Widgets[i].Visibility;
    // 255 has to be handled apart: shifting a 32-bit value by that much is undefined.
    const bool shown = screen == 255 ? v == 0 : ((v >> screen) & 1u) != 0;
    if (shown) list.push_back(static_cast<int>(i));
  }
  return list;
}

int MaxStyles(int type) {
  switch (type) {
    case kWidgetButton:
    case kWidgetIconBox:
      return 3;
    case kWidgetInputBox:
    case kWidgetListBox:
    case kWidgetEnumBox:
    case kWidgetCheckBox:
    case kWidgetBarGraph:
    case kWidgetEditBox:
    case kWidgetWindow:
      return 2;
    default:
      return 1;
  }
}

FilteredText EditarMetodo(const std::string& text, int caret, const std::string& defaultText,
                          bool hex) {
  FilteredText out;
  if (text.empty()) {
    out.Text = defaultText;
    out.Caret = static_cast<int>(defaultText.size());
    return out;
  }
  caret = std::clamp(caret, 0, static_cast<int>(text.size()));
  out.Caret = caret;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    const bool keep = hex ? IsHexDigit(c) : (c >= '0' && c <= '9');
    if (keep) {
      out.Text.push_back(c);
    } else if (static_cast<int>(i) < caret) {
      // Only characters removed before the caret move it. In a decimal field, "1x2y" with the
      // caret at 3 becomes "12" with the caret at 2: the "x" counts, the "y" does not.
      --out.Caret;
    }
  }
  return out;
}

uint64_t FieldHexValue(const std::string& text) {
  uint64_t v = 0;
  for (char c : text) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!IsHexDigit(u)) continue;
    // "1F" gives 1, then 1 x 16 + 15 = 31. Beyond 16 digits the leading ones are shifted out.
    // Characters that are not hexadecimal digits are skipped and do not end the number.
    v = (v << 4) | static_cast<uint64_t>(u <= '9' ? u - '0' : u - 'A' + 10);
  }
  return v;
}

CoordinateResult ApplyCoordinate(TMHWPanel& panel, std::span<const int> list, int widget,
                                 CoordinateField field, int32_t position, int32_t size) {
  CoordinateResult result;
  if (widget < 0 || static_cast<size_t>(widget) >= panel.Widgets.size()) return result;
  TWidget& w = panel.Widgets[static_cast<size_t>(widget)];
  // The range check on widget has shown that the panel is not empty, so element 0 exists.
  const TWidget& w0 = panel.Widgets[0];
  const bool horizontal = field == CoordinateField::X || field == CoordinateField::Width;
  const bool isSize = field == CoordinateField::Width || field == CoordinateField::Height;
  int32_t& lo = horizontal ? w.X1 : w.Y1;
  int32_t& hi = horizontal ? w.X2 : w.Y2;
  int32_t bound = horizontal ? kPanelWidth - 1 : kPanelHeight - 1;
  int32_t shift = 0;
  if (widget > 0) {
    bound = horizontal ? w0.X2 : w0.Y2;
    // With relative coordinates a widget's position counts from widget 0's near edge, while the
    // bound is widget 0's far edge as stored, so the shift brings both to the same origin. If
    // widget 0 spans 100 to 299, position 50 with size 150 ends at 50 + 150 - 1 + 100 = 299 and
    // fits; size 151 is refused. The shift serves the test only and is not stored.
    if (panel.RelativeCoords) shift = horizontal ? w0.X1 : w0.Y1;
  }
  // A width of 0 would store the far edge left of the near one, which the file cannot hold.
  const int64_t farEdge = int64_t{position} + size - 1 + shift;
  // farEdge is computed in 64 bits so that a huge typed number fails this test instead of
  // overflowing.
  if (size < 1 || position < 0 || farEdge > bound) {
    result.Shown = std::to_string(isSize ? hi - lo + 1 : lo);
    return result;
  }
  if (!isSize) {
    // Both edges move, so the widget keeps the given size at its new position.
    lo = position;
    hi = position + size - 1;
  } else {
    hi = lo + size - 1;
    if (widget == 0) {
      // Widget 0 must still reach the edge that MaxDcha or MaxAbajo reports for the list. If it
      // starts at 0, a typed width of 100 and a reported edge of 199 give a far edge of 199, and
      // the field shows "200". The min keeps the result inside the panel area.
      const int32_t least = horizontal ? MaxDcha(panel, list) : MaxAbajo(panel, list);
      if (hi < least) {
        hi = std::min(least, bound);
        result.Shown = std::to_string(hi - lo + 1);
      }
    }
  }
  result.Applied = true;
  return result;
}

std::unique_ptr<PanelDocument> PanelDocument::Open(EditorContext& context, TTreeNode& node) {
  ResourceStatus why;
  std::unique_ptr<TMHWPanel> panel = TMHWPanel::Create(&node, &why);
  if (panel == nullptr) {
    tessera::ShowError(*context.App().UserPrompt, why.Text(context.App().Messages));
    return nullptr;
  }
  std::unique_ptr<PanelDocument> doc(new PanelDocument(context, node));
  doc->Loading = true;
  const TFirmware* firmware = context.Firmware();
  doc->palettes_.Choose(node, firmware != nullptr && firmware->IsPatch);
  doc->panel_ = std::move(panel);
  doc->panel_->RelativeCoords = context.App().RelativePositions;
  doc->Language = std::clamp(doc->panel_->DefaultLanguage, 0, kPanelLanguages - 1);
  // The screens must come before the widgets, because AnadeElementos reads the entry of the
  // current screen.
  doc->RebuildScreens(true);
  doc->AnadeElementos(0);
  // Only a warning: the panel still opens, so that widgets can be deleted until it may be saved.
  if (doc->panel_->WidgetCount > static_cast<int32_t>(kSavableWidgets) &&
      context.App().Limitarpanelescon183elementos1) {
    context.App().UserPrompt->Message(MsgIcon::Warning, MsgButtons::Ok,
                                      doc->TooManyWidgetsWarning());
  }
  doc->Modified = false;
  doc->Loading = false;
  return doc;
}

std::string PanelDocument::ScreenEntry() const {
  if (screen_ < 0 || static_cast<size_t>(screen_) >= screens_.size()) return {};
  return screens_[static_cast<size_t>(screen_)];
}

bool PanelDocument::RebuildScreens(bool selectFirst) {
  // The text is copied before the list is replaced, since the old index may mean another screen in
  // the new list. list_ is not refilled here; the caller does that with AnadeElementos.
  const std::string shown = ScreenEntry();
  screens_ = ScreenEntries(*panel_);
  const auto it = std::find(screens_.begin(), screens_.end(), shown);
  if (selectFirst || it == screens_.end()) {
    screen_ = 0;
    return selectFirst;
  }
  screen_ = static_cast<int>(it - screens_.begin());
  return true;
}

void PanelDocument::SelectScreen(int index) {
  if (index < 0 || static_cast<size_t>(index) >= screens_.size()) return;
  // Changes the screen only; list_ and the selected widget belong to the old one until
  // AnadeElementos runs.
  screen_ = index;
}

int PanelDocument::Selected() const {
  if (position_ < 0 || static_cast<size_t>(position_) >= list_.size()) return -1;
  // position_ counts within list_, while the value returned is an index into the panel's Widgets.
  // With the list {0, 4, 7}, position 1 is widget 4.
  return list_[static_cast<size_t>(position_)];
}

void PanelDocument::AnadeElementos(int position) {
  list_ = WidgetsOnScreen(*panel_, ScreenEntry());
  SelectPosition(position);
}

void PanelDocument::SelectPosition(int position) {
  if (list_.empty()) {
    position_ = -1;
    return;
  }
  position_ = std::clamp(position, 0, static_cast<int>(list_.size()) - 1);
}

bool PanelDocument::CreateElement(uint8_t type) {
  if (WidgetTypeName(type) == nullptr) return false;
  const int screen = ScreenNumber(ScreenEntry());
  // A new widget needs a real screen number, so under "FF" it is created on screen 0 and its
  // visibility is cleared afterwards.
  const int onScreen = screen >= 0 && screen < kScreenCount ? screen : 0;
  int at = 0;
  if (Selected() >= 0) {
    if (!panel_->CreateWidget(Selected(), onScreen, type)) return false;
    at = Selected() + 1;
  } else {
    // An empty list: the new widget goes at the end of the panel.
    if (panel_->Widgets.size() >= kMaxWidgets) return false;
    panel_->Widgets.push_back(TMHWPanel::InitWidget(onScreen, type));
    at = static_cast<int>(panel_->Widgets.size()) - 1;
  }
  if (screen == 255) panel_->Widgets[static_cast<size_t>(at)].Visibility = 0;
  const int p = position_;
  AnadeElementos(0);
  // The new widget is known by its panel index and its position has to be searched for. With the
  // list {0, 4, 7} and widget 4 selected, it becomes widget 5, the list becomes {0, 4, 5, 8} and
  // position 2 is selected.
  const auto it = std::find(list_.begin(), list_.end(), at);
  SelectPosition(it != list_.end() ? static_cast<int>(it - list_.begin()) : p + 1);
  Modified = true;
  return true;
}

bool PanelDocument::DeleteElement() {
  // Refuses both the first entry, at position 0, and an empty list, where the position is -1.
  if (position_ <= 0) return false;
  if (!panel_->DeleteWidget(Selected())) return false;
  const int p = position_;
  // Selects the entry before the deleted one; p is at least 1 here, so there always is one.
  AnadeElementos(p - 1);
  Modified = true;
  return true;
}

bool PanelDocument::CloneElement() {
  if (position_ <= 0) return false;
  const int w = Selected();
  if (!panel_->CloneWidget(w)) return false;
  // The clone is expected directly after its source, hence w + 1 in the panel and p + 1 in the
  // list.
  PlaceClone(*panel_, w + 1);
  const int p = position_;
  AnadeElementos(p + 1);
  Modified = true;
  return true;
}

bool PanelDocument::MoveElement(int target) {
  const int w = Selected();
  if (w < 0 || target == w) return false;
  // The target is not checked here; MoveWidget decides, and its refusal leaves list and selection
  // as they were.
  if (!panel_->MoveWidget(w, target)) return false;
  AnadeElementos(0);
  // Always an edit, whether or not the refilled fields show other texts.
  Modified = true;
  return true;
}

bool PanelDocument::MaySave() const {
  // Exactly 183 widgets may still be saved; the limit bites from 184 on.
  return !(panel_->Widgets.size() > kSavableWidgets && App().Limitarpanelescon183elementos1);
}

std::string PanelDocument::TooManyWidgetsText() const {
  return App().Messages[kMsgTooManyToSave] + "\r\n" + App().Messages[kMsgDeleteSome];
}

std::string PanelDocument::TooManyWidgetsWarning() const {
  return App().Messages[kMsgTooManyWarning] + "\r\n" + App().Messages[kMsgDeleteSome];
}

void PanelDocument::SaveToNode() {
  // Checked before the panel is encoded, so a refusal here leaves the node untouched.
  if (!MaySave()) throw std::runtime_error(TooManyWidgetsText());
  const ResourceStatus status = panel_->SaveToNode();
  if (!status) throw std::runtime_error(status.Text(App().Messages));
}

}  // namespace tessera

namespace tessera {

std::string NodeKindOf(const std::string& name) {
  // Shorter names would make size() - 4 wrap around. "logo.im4" gives ".im".
  if (name.size() < 4) return {};
  std::string kind = name.substr(name.size() - 4, 3);
  for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return kind;
}

std::vector<std::string> BuscaIconos(const TTreeNode& node) {
  std::vector<std::string> names;
  const TTreeNode* parent = node.Parent();
  if (parent == nullptr) return names;
  for (int i = 0; i < parent->Count(); ++i) {
    const TTreeNode* c = parent->Child(i);
    if (NodeKindOf(c->Text()) == ".ic") names.push_back(NameBeforeDot(c->Text()));
  }
  return names;
}

namespace {

// Collects the files of one kind from the two levels below the top-level nodes' parent and under
// their subdirectories. Entries name only the nearest directory, so equal directory and file names
// in different branches give equal entries, and both are kept.
std::vector<std::string> WalkFiles(const TNodeTree& tree, const char* kind, const char* suffix) {
  std::vector<std::string> entries;
  const TTreeNode* root = tree.GetFirstNode();
  if (root == nullptr) return entries;
  for (int d = 0; d < root->Count(); ++d) {
    const TTreeNode* dir = root->Child(d);
    for (int i = 0; i < dir->Count(); ++i) {
      const TTreeNode* c = dir->Child(i);
      // A node counts as a directory when it has children; one without any is judged by its name
      // like a file.
      if (c->Count() > 0) {
        for (int j = 0; j < c->Count(); ++j) {
          const TTreeNode* g = c->Child(j);
          if (NodeKindOf(g->Text()) == kind) {
            entries.push_back(c->Text() + ":" + NameBeforeDot(g->Text()) + suffix);
          }
        }
      } else if (NodeKindOf(c->Text()) == kind) {
        entries.push_back(dir->Text() + ":" + NameBeforeDot(c->Text()) + suffix);
      }
    }
  }
  return entries;
}

}  // namespace

std::vector<std::string> BuscaPaneles(const TNodeTree& tree) { return WalkFiles(tree, ".pa", ""); }
std::vector<std::string> BuscaImagenes(const TNodeTree& tree) {
  // An image "logo.im4" in "gfx" is listed as "gfx:logo.rf4".
  return WalkFiles(tree, ".im", ".rf4");
}

}  // namespace tessera
