/*
 * Turns the bytes of a panel file into the model and back, and carries out the editor's changes on
 * the model between the two. Create unpacks a node and hands the bytes to Decode, which reads
 * through a zero-padding reader and so cannot fail. Encode goes the other way: it checks ranges,
 * purges the font names, then writes header, widgets and fonts, refusing with a Spanish message at
 * the first value that does not fit. ReadWidget and WriteWidget must agree field by field, since
 * records carry no total length. The edit operations check everything before they touch Widgets,
 * Styles or FontNames.
 */
#include "resources/panel.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "platform/bytes.h"
#include "resources/resourcebytes.h"

namespace tessera {

namespace {

constexpr int32_t kMaxX = kPanelWidth - 1;
constexpr int32_t kMaxY = kPanelHeight - 1;
// Wider than kMaxX and kMaxY: a save accepts any corner that fits 10 bits, while a read caps it to
// the screen.
constexpr int32_t kMaxCorner = 1023;  // 10 bits
constexpr uint8_t kMaxNibble = 15;
constexpr uint8_t kMaxJustification = 3;
constexpr uint8_t kMaxFontSize = 63;
constexpr uint32_t kAllScreens = 0xFFFFFFFF;

// Reads the panel file front to back; every byte past the end reads as 0, so a string that
// runs over the end keeps the characters there are and zeros for the rest, and everything after
// it is empty.
class PaddedReader {
 public:
  explicit PaddedReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  uint8_t U8() {
    const uint8_t b = pos_ < bytes_.size() ? bytes_[pos_] : 0;
    // The position moves on even past the end, so PastEnd stays true once it has been reached.
    ++pos_;
    return b;
  }
  uint16_t U16() {
    // The high byte is read in its own statement because C++ leaves the order of the operands of |
    // open; two calls in one expression could swap the bytes.
    const uint8_t hi = U8();
    return static_cast<uint16_t>(hi << 8 | U8());
  }
  uint32_t U32() {
    const uint32_t hi = U16();
    return hi << 16 | U16();
  }
  void Skip(size_t n) { pos_ += n; }
  bool PastEnd() const { return pos_ >= bytes_.size(); }
  std::string Chars(size_t n) {
    std::string s(n, '\0');
    // Without this test the subtraction below would wrap around for a position past the end and
    // the copy would run outside the data.
    if (pos_ < bytes_.size()) {
      const size_t have = std::min(n, bytes_.size() - pos_);
      std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), have, s.begin());
    }
    pos_ += n;
    return s;
  }
  std::string ShortString() { return Chars(U8()); }
  std::string LongString() { return Chars(U16()); }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;  // may pass the end; at most 65535 x a few hundred bytes past it
};

// Joins the two high bits of a corner to its low byte: with 01 at the given shift and a low byte
// of 0x2C the result is 1 << 8 | 44 = 300.
int32_t Corner(uint8_t high, int shift, uint8_t low) {
  return static_cast<int32_t>(((high >> shift) & 3) << 8 | low);
}

// An image name "DIR:NAME.rf4" keeps at most 8 characters of its file name; a name without
// ".rf4" keeps only its directory part.
std::string NormalisedImageName(const std::string& text) {
  // 1-based positions as the receiver counts them, 0 when absent.
  const size_t colon = text.find(':');
  // The first ".rf4" counts and its case must match; anything after it is dropped.
  const size_t ext = text.find(".rf4");
  const int64_t p = colon == std::string::npos ? 0 : static_cast<int64_t>(colon) + 1;
  int64_t q = ext == std::string::npos ? 0 : static_cast<int64_t>(ext) + 1;
  // q is the position of the dot, so the name has q - p - 1 characters and 9 stands for a full 8.
  // "DIR:LONGNAME12.rf4" gives p = 4 and q = 15; q becomes 13, and the result is
  // "DIR:LONGNAME.rf4". The signed type lets q - p go negative when the extension is absent or
  // comes before the colon.
  if (q - p > 9) q = p + 9;
  std::string s = text.substr(0, static_cast<size_t>(p));
  if (q - 1 > p) s += text.substr(static_cast<size_t>(p), static_cast<size_t>(q - 1 - p));
  s += ".rf4";
  // With neither directory nor name left there is nothing to build from, so the text is returned
  // as it came.
  return s == ".rf4" ? text : s;
}

// A panel name "DIR:NAME" keeps at most 8 characters after the colon.
std::string NormalisedPanelName(const std::string& text) {
  const size_t colon = text.find(':');
  const size_t p = colon == std::string::npos ? 0 : colon + 1;
  // p is at most the length of the text, which substr accepts, so a text that ends in its colon
  // yields an empty name. Without a colon the first 8 characters stay.
  return text.substr(0, p) + text.substr(p, 8);
}

// Each read is a separate statement in file order; moving one shifts every later field of this
// record and all records after it. The caller must already have read the language mask, which
// decides how many texts follow.
void ReadWidget(PaddedReader& in, int32_t languageMask, TWidget& w) {
  w.Type = in.U8();
  const uint8_t high = in.U8();
  w.X1 = std::min(Corner(high, 0, in.U8()), kMaxX);
  w.Y1 = std::min(Corner(high, 2, in.U8()), kMaxY);
  w.X2 = std::min(Corner(high, 4, in.U8()), kMaxX);
  w.Y2 = std::min(Corner(high, 6, in.U8()), kMaxY);
  in.Skip(1);
  w.NextPage = in.U8();
  // Kept until the visibility value arrives, which the file stores after the styles.
  const uint8_t shift = in.U8();
  w.Priority = in.U8();
  w.StatusBits = in.U8();
  w.Position = in.U8();
  w.FontIndex = in.U8();
  const uint8_t font = in.U8();
  w.Justification = font & 3;
  w.FontSize = font >> 2;
  w.Styles.resize(in.U8());
  for (TWidgetStyle& s : w.Styles) {
    const uint8_t colours = in.U8();
    const uint8_t text = in.U8();
    const uint8_t widths = in.U8();
    s = {.FillColour = static_cast<uint8_t>(colours >> 4),
         .BorderColour = static_cast<uint8_t>(colours & 15),
         .TextColour = static_cast<uint8_t>(text >> 4),
         .BorderType = static_cast<uint8_t>(text & 15),
         .BorderWidth1 = static_cast<uint8_t>(widths >> 4),
         .BorderWidth2 = static_cast<uint8_t>(widths & 15)};
  }
  const uint32_t value = in.U32();
  // V = 5 with S = 3 gives 40, screens 3 and 5. The modulo keeps the shift below 32, beyond which
  // C++ leaves it undefined; the S of 32 written for a widget on no screen thus becomes a shift of
  // 0 on a value of 0.
  w.Visibility = w.Type == kWidgetPanbox ? kAllScreens : value << (shift % 32);
  w.Key = in.U16();
  w.ArrayIndex = static_cast<uint8_t>(in.U16());
  in.Skip(2);
  w.Method = in.U16();
  w.Name = in.ShortString();
  w.Variable = in.ShortString();
  w.NextPanel = in.ShortString();
  w.Texts = {};
  // An input box has no text in the file, not even a length, so reading one would consume the
  // start of the next record.
  if (w.Type == kWidgetInputBox) return;
  w.Texts[0] = in.LongString();
  // The text is cut only after it has been read at its full stored length, so the reader stands at
  // the right place for what follows.
  if (w.Type == kWidgetWindow) w.Texts[0] = NormalisedImageName(w.Texts[0]);
  if (w.Type == kWidgetSubPanel) w.Texts[0] = NormalisedPanelName(w.Texts[0]);
  if ((w.StatusBits & kStatusMultiLanguage) == 0) return;
  for (int l = 1; l < kPanelLanguages; ++l) {
    // Languages outside the mask take no bytes and keep an empty text.
    if ((languageMask >> l) & 1) w.Texts[static_cast<size_t>(l)] = in.LongString();
  }
}

// Which texts of a widget the file holds.
bool StoresText(const TWidget& w, int32_t languageMask, int language) {
  if (w.Type == kWidgetInputBox) return false;
  // Language 0 is stored whether or not bit 0 of the mask is set, just as ReadWidget reads it.
  if (language == 0) return true;
  return (w.StatusBits & kStatusMultiLanguage) != 0 && ((languageMask >> language) & 1) != 0;
}

ResourceStatus OutOfRange(const std::string& field) {
  return ResourceStatus::Refused("\xA1 No se puede guardar el panel: " + field +
                                 " no cabe en el archivo !");
}

std::string WidgetField(const char* what, size_t index) {
  // The index is the position in Widgets, counted from 0.
  return std::string(what) + " del elemento " + std::to_string(index);
}

// The values the file holds in fewer bits than the model keeps, which the writer cannot check.
ResourceStatus CheckWidgetRanges(const TWidget& w, size_t index) {
  const struct {
    const char* name;
    int32_t value;
  } corners[] = {{"X1", w.X1}, {"Y1", w.Y1}, {"X2", w.X2}, {"Y2", w.Y2}};
  for (const auto& c : corners) {
    // WriteWidget keeps only the low 10 bits, so 1024 would be stored as 0 and -1 as 1023.
    if (c.value < 0 || c.value > kMaxCorner) {
      return OutOfRange(WidgetField((std::string("la coordenada ") + c.name).c_str(), index));
    }
  }
  // A justification of 4 would set the lowest bit of the font size, which shares its byte.
  if (w.Justification > kMaxJustification) {
    return OutOfRange(WidgetField("la justificaci\xF3n", index));
  }
  if (w.FontSize > kMaxFontSize) return OutOfRange(WidgetField("el tama\xF1o de letra", index));
  for (const TWidgetStyle& s : w.Styles) {
    for (uint8_t v : {s.FillColour, s.BorderColour, s.TextColour, s.BorderType, s.BorderWidth1,
                      s.BorderWidth2}) {
      // Two values share a byte, so a 16 in the low half would spill into its neighbour.
      if (v > kMaxNibble) return OutOfRange(WidgetField("un estilo", index));
    }
  }
  return ResourceStatus::Ok();
}

// The lowest set bit of the screens, and the screens shifted down by it.
void NormalisedVisibility(const TWidget& w, uint32_t& value, uint32_t& shift) {
  // Zero has no set bit: countr_zero would return 32, and shifting a 32-bit value by that is
  // undefined. Otherwise screens 3 and 5, the mask 40, give shift 3 and value 5.
  if (w.Visibility == 0) {
    value = 0;
    shift = 32;
  } else {
    shift = static_cast<uint32_t>(std::countr_zero(w.Visibility));
    value = w.Visibility >> shift;
  }
  // ReadWidget ignores the stored value for this type, so its shift is left as computed above.
  if (w.Type == kWidgetPanbox) value = 1;
}

// Writes one widget record. A field that does not fit is named without the widget, which the
// caller adds: the names are only put together for a refusal.
void WriteWidget(ResourceWriter& out, const TWidget& w, int32_t languageMask) {
  out.U8(w.Type, "el tipo");
  const auto x1 = static_cast<uint32_t>(w.X1), y1 = static_cast<uint32_t>(w.Y1);
  const auto x2 = static_cast<uint32_t>(w.X2), y2 = static_cast<uint32_t>(w.Y2);
  // The corners (300, 200)-(575, 485) have the high parts 1, 0, 2 and 1, so this byte is 1 + 0 +
  // 32 + 64 = 97; the low bytes that follow are 44, 200, 63 and 229.
  out.U8((x1 >> 8 & 3) | (y1 >> 8 & 3) << 2 | (x2 >> 8 & 3) << 4 | (y2 >> 8 & 3) << 6, "");
  out.U8(x1 & 0xFF, "");
  out.U8(y1 & 0xFF, "");
  out.U8(x2 & 0xFF, "");
  out.U8(y2 & 0xFF, "");
  out.U8(0, "");
  out.U8(w.NextPage, "");
  uint32_t value = 0, shift = 0;
  NormalisedVisibility(w, value, shift);
  out.U8(shift, "");
  out.U8(w.Priority, "");
  out.U8(w.StatusBits, "");
  out.U8(w.Position, "");
  out.U8(w.FontIndex, "");
  out.U8(static_cast<uint32_t>(w.Justification) | static_cast<uint32_t>(w.FontSize) << 2, "");
  out.U8(w.Styles.size(), "el n\xFAmero de estilos");
  for (const TWidgetStyle& s : w.Styles) {
    out.U8(static_cast<uint32_t>(s.FillColour) << 4 | s.BorderColour, "");
    out.U8(static_cast<uint32_t>(s.TextColour) << 4 | s.BorderType, "");
    out.U8(static_cast<uint32_t>(s.BorderWidth1) << 4 | s.BorderWidth2, "");
  }
  out.U32(value, "");
  // Widening through a signed 64-bit number turns a negative key into a huge unsigned one instead
  // of one that looks like a valid 16-bit value.
  out.U16(static_cast<uint64_t>(int64_t{w.Key}), "la tecla");
  out.U16(w.ArrayIndex, "");
  out.U16(0, "");
  out.U16(static_cast<uint64_t>(int64_t{w.Method}), "el m\xE9todo");
  out.ShortString(w.Name, "el nombre");
  out.ShortString(w.Variable, "la variable");
  out.ShortString(w.NextPanel, "el siguiente panel");
  static constexpr const char* kTexts[kPanelLanguages] = {"el texto 0", "el texto 1", "el texto 2",
                                                          "el texto 3", "el texto 4"};
  for (int l = 0; l < kPanelLanguages; ++l) {
    // Must select the same texts in the same order as ReadWidget, or the next record would be read
    // from the wrong place.
    if (StoresText(w, languageMask, l)) {
      out.LongString(w.Texts[static_cast<size_t>(l)], kTexts[l]);
    }
  }
}

}  // namespace

const char* WidgetTypeName(int type) {
  if (type < 1 || type > kWidgetTypeCount) return nullptr;
  return kWidgetTypeNames[static_cast<size_t>(type - 1)];
}

const char* RemoteKeyLabel(int32_t key) {
  if (key == kNoKey) return kNoKeyLabel;
  // Valid codes run from 601, labelled "0", to 630, labelled "OK".
  if (key < kFirstRemoteKey || key >= kFirstRemoteKey + kRemoteKeyCount) return nullptr;
  return kRemoteKeyLabels[static_cast<size_t>(key - kFirstRemoteKey)];
}

uint32_t RoundedLength(std::string_view s) {
  if (s.empty()) return 0;
  // A length that is already a multiple of 4 still gains four: 3 gives 4, but 4 gives 8.
  return static_cast<uint32_t>((s.size() / 4 + 1) * 4);
}

std::unique_ptr<TMHWPanel> TMHWPanel::Create(TTreeNode* node, ResourceStatus* why) {
  std::vector<uint8_t> raw;
  const ResourceStatus status = UnpackNode(node, raw);
  // Filled in on success too, so a caller can test it without looking at the pointer.
  if (why != nullptr) *why = status;
  if (!status) return nullptr;
  // The constructor is private, so std::make_unique could not reach it.
  std::unique_ptr<TMHWPanel> panel(new TMHWPanel(node));
  panel->Decode(raw);
  return panel;
}

void TMHWPanel::Decode(std::span<const uint8_t> raw) {
  PaddedReader in(raw);
  InitializationMethod = in.U16();
  RefreshMethod = in.U16();
  FinalizationMethod = in.U16();
  // Bits above the five languages are dropped here and so are not written back by a save.
  LanguageMask = in.U16() & 0x1F;
  DefaultLanguage = in.U8();
  PanelName = in.ShortString();
  IconCollection = in.ShortString();
  in.Skip(2 + 2 * kPanelLanguages);  // the memory sizes, recomputed by every save
  WidgetCount = in.U16();
  Widgets.clear();
  Widgets.reserve(static_cast<size_t>(WidgetCount));
  const auto count = static_cast<size_t>(WidgetCount);
  while (Widgets.size() < count) {
    // Past the end every widget reads the same, from zeros alone.
    const bool zerosOnly = in.PastEnd();
    ReadWidget(in, LanguageMask, Widgets.emplace_back());
    // The test was made before the read, because a record that starts inside the data and runs
    // over its end may still hold real values. Once a record starts past the end, its copies fill
    // the list in one step instead of up to 65535 reads, and the font count after it reads as 0.
    if (zerosOnly) Widgets.resize(count, Widgets.back());
  }
  FontNames.resize(in.U8());
  for (std::string& name : FontNames) name = in.ShortString();
}

void TMHWPanel::PurgeFontNames() {
  const auto designates = [this](size_t position) {
    for (const TWidget& w : Widgets) {
      // Names are compared, not positions, which keeps duplicates of a used name. An index beyond
      // the list designates nothing.
      if (w.FontIndex < FontNames.size() && FontNames[w.FontIndex] == FontNames[position]) {
        return true;
      }
    }
    return false;
  };
  size_t position = 0;
  while (position < FontNames.size()) {
    if (designates(position)) {
      ++position;
      continue;
    }
    // The position does not advance here, since the next name has just moved into it.
    FontNames.erase(FontNames.begin() + static_cast<std::ptrdiff_t>(position));
    for (TWidget& w : Widgets) {
      // With names A, B, C and widgets using 0 and 2, removing B turns the 2 into 1, still C. No
      // widget can hold the removed position itself, and an index that was beyond the list stays
      // beyond the shortened one.
      if (w.FontIndex > position) --w.FontIndex;
    }
  }
}

std::string TMHWPanel::MemoryBaseName() const {
  const std::string name = Node() != nullptr ? Node()->Text() : std::string();
  // "MENU.PAA" counts whole, while "MENU.PAN" counts as "MENU". Without a node, or with a name of
  // at most four characters that does not end in "a", the result is empty.
  if (!name.empty() && AsciiLower(name.substr(name.size() - 1)) == "a") return name;
  return name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
}

uint64_t TMHWPanel::NameMemory() const {
  // The sum depends on the node's name, so renaming the file changes what the next save writes.
  // For "MENU.PAN" with one input box named "A" and no other names it is 8 + 4 + 32 = 44.
  uint64_t sum = RoundedLength(MemoryBaseName());
  for (const TWidget& w : Widgets) {
    sum += RoundedLength(w.Name) + RoundedLength(w.Variable) + RoundedLength(w.NextPanel);
    if (w.Type == kWidgetInputBox) sum += 32;
  }
  return sum;
}

uint64_t TMHWPanel::TextMemory(int language) const {
  if (language < 0 || language >= kPanelLanguages) return 0;
  uint64_t sum = 0;
  for (const TWidget& w : Widgets) sum += RoundedLength(w.Texts[static_cast<size_t>(language)]);
  return sum;
}

// The output is filled only at the very end, which keeps it empty on every refusal. The range
// checks come before the purge, so a refusal by them leaves the model as it was; a later one
// leaves the font names already purged.
ResourceStatus TMHWPanel::Encode(std::vector<uint8_t>& out) {
  out.clear();
  if (Widgets.size() > kMaxWidgets) return OutOfRange("el n\xFAmero de elementos");
  for (size_t i = 0; i < Widgets.size(); ++i) {
    if (ResourceStatus ok = CheckWidgetRanges(Widgets[i], i); !ok) return ok;
  }
  // The font indices stored must refer to the names stored.
  PurgeFontNames();
  ResourceWriter file;
  file.U16(static_cast<uint64_t>(int64_t{InitializationMethod}),
           "el m\xE9todo de inicializaci\xF3n");
  file.U16(static_cast<uint64_t>(int64_t{RefreshMethod}), "el m\xE9todo de refresco");
  file.U16(static_cast<uint64_t>(int64_t{FinalizationMethod}), "el m\xE9todo de finalizaci\xF3n");
  file.U16(static_cast<uint64_t>(int64_t{LanguageMask}), "la m\xE1scara de idiomas");
  file.U8(static_cast<uint64_t>(int64_t{DefaultLanguage}), "el idioma por defecto");
  file.ShortString(PanelName, "el nombre del panel");
  file.ShortString(IconCollection, "la colecci\xF3n de iconos");
  // The receiver reserves its memory for names and texts from these sums; a sum that does not
  // fit would have it reserve too little, so it refuses rather than wraps.
  file.U16(NameMemory(), "la memoria de nombres");
  for (int l = 0; l < kPanelLanguages; ++l) {
    file.U16(TextMemory(l), "la memoria de textos " + std::to_string(l));
  }
  file.U16(Widgets.size(), "el n\xFAmero de elementos");
  // Tested before the first widget so that a failure in the header is not blamed on an element.
  if (file.Failed()) return OutOfRange(file.FailedField());
  for (size_t i = 0; i < Widgets.size(); ++i) {
    WriteWidget(file, Widgets[i], LanguageMask);
    // Tested after each record, while i still tells which widget the failed field belongs to.
    if (file.Failed()) return OutOfRange(WidgetField(file.FailedField().c_str(), i));
  }
  file.U8(FontNames.size(), "el n\xFAmero de fuentes");
  for (const std::string& name : FontNames) file.ShortString(name, "el nombre de una fuente");
  if (file.Failed()) return OutOfRange(file.FailedField());
  out = std::move(file).Take();
  return ResourceStatus::Ok();
}

ResourceStatus TMHWPanel::SaveToNode() {
  std::vector<uint8_t> raw;
  if (ResourceStatus ok = Encode(raw); !ok) return ok;
  return StoreInOwnNode(raw);
}

ResourceStatus TMHWPanel::AddStyle(int widget) {
  if (!HasWidget(widget)) return ResourceStatus::Refused(kNoSuchWidgetMessage);
  std::vector<TWidgetStyle>& styles = Widgets[static_cast<size_t>(widget)].Styles;
  if (styles.size() >= kMaxStyles) return ResourceStatus::Refused(kTooManyStylesMessage);
  styles.push_back({});
  return ResourceStatus::Ok();
}

ResourceStatus TMHWPanel::DeleteStyle(int widget, int style, int styleCount) {
  if (!HasWidget(widget)) return ResourceStatus::Refused(kNoSuchWidgetMessage);
  std::vector<TWidgetStyle>& styles = Widgets[static_cast<size_t>(widget)].Styles;
  // The caller's count must match, which refuses a deletion based on an outdated view of the list;
  // a negative count becomes huge when cast and never matches. A widget read with no styles is
  // refused here too, as no index is valid.
  if (style < 0 || static_cast<size_t>(style) >= styles.size() ||
      static_cast<size_t>(styleCount) != styles.size()) {
    return ResourceStatus::Refused(kNoSuchStyleMessage);
  }
  if (styles.size() == 1) return ResourceStatus::Refused(kLastStyleMessage);
  styles.erase(styles.begin() + style);
  return ResourceStatus::Ok();
}

ResourceStatus TMHWPanel::DeleteWidget(int widget) {
  if (!HasWidget(widget)) return ResourceStatus::Refused(kNoSuchWidgetMessage);
  // Later widgets move down by one, so positions held by the caller beyond this one must be
  // adjusted. A font name only this widget used stays until the next purge.
  Widgets.erase(Widgets.begin() + widget);
  return ResourceStatus::Ok();
}

TWidget TMHWPanel::InitWidget(int screen, uint8_t type) {
  TWidget w;
  w.X2 = 50;
  w.Y2 = 50;
  w.Key = kNoKey;
  w.Method = kNoMethod;
  // The unsigned modulo keeps the shift defined for any number: 33 means screen 1, and -1 means
  // screen 31.
  w.Visibility = uint32_t{1} << (static_cast<uint32_t>(screen) % kScreenCount);
  w.Type = type;
  w.Priority = 1;
  w.Position = 2;
  w.FontSize = 17;
  w.Styles = {{.TextColour = 1}};
  w.Name = "NEW";
  return w;
}

ResourceStatus TMHWPanel::CreateWidget(int position, int screen, uint8_t type) {
  // The new widget goes after an existing one, so an empty panel has no valid position.
  if (!HasWidget(position)) return ResourceStatus::Refused(kNoSuchWidgetMessage);
  // Checked here because InitWidget would wrap the number round to another screen.
  if (screen < 0 || screen >= kScreenCount) return ResourceStatus::Refused(kBadScreenMessage);
  if (WidgetTypeName(type) == nullptr) return ResourceStatus::Refused(kBadWidgetTypeMessage);
  if (Widgets.size() >= kMaxWidgets) return ResourceStatus::Refused(kTooManyWidgetsMessage);
  Widgets.insert(Widgets.begin() + position + 1, InitWidget(screen, type));
  return ResourceStatus::Ok();
}

ResourceStatus TMHWPanel::CloneWidget(int widget) {
  if (!HasWidget(widget)) return ResourceStatus::Refused(kNoSuchWidgetMessage);
  if (Widgets.size() >= kMaxWidgets) return ResourceStatus::Refused(kTooManyWidgetsMessage);
  TWidget copy;
  CopyWidget(Widgets[static_cast<size_t>(widget)], copy);
  // A corner at 570 becomes 580, off the screen but within what Encode accepts; reading the saved
  // file back caps X at 575 and Y at 485.
  copy.X1 += 10;
  copy.Y1 += 10;
  copy.X2 += 10;
  copy.Y2 += 10;
  Widgets.insert(Widgets.begin() + widget + 1, std::move(copy));
  return ResourceStatus::Ok();
}

ResourceStatus TMHWPanel::MoveWidget(int from, int to) {
  if (!HasWidget(from) || !HasWidget(to)) return ResourceStatus::Refused(kNoSuchWidgetMessage);
  TWidget moved = std::move(Widgets[static_cast<size_t>(from)]);
  Widgets.erase(Widgets.begin() + from);
  // The target counts positions after the removal: moving 0 to 2 in A B C D gives B C A D, and 3
  // to 1 gives A D B C. The last valid target equals the shortened length, so the insertion is
  // then an append.
  Widgets.insert(Widgets.begin() + to, std::move(moved));
  return ResourceStatus::Ok();
}

ResourceStatus TMHWPanel::AddFontName(const std::string& name) {
  if (FontNames.size() >= kMaxFontNames) return ResourceStatus::Refused(kTooManyFontsMessage);
  // The name lasts through a save only if some widget's FontIndex designates it by then, because
  // Encode purges the others.
  FontNames.push_back(name);
  return ResourceStatus::Ok();
}

}  // namespace tessera
