/*
 * Tests the binary form of a panel: a header, widget records and font names, with big-endian
 * numbers and length-prefixed strings. PanelFile builds a file from a PanelSpec, Make decodes it
 * from a new tree node, and Encoded turns the model back into bytes, so reading and writing are
 * checked both apart and together. Reading is tolerant, capping corners and supplying zeros past
 * the end, while writing refuses values that do not fit their fields. Encoding also changes the
 * model: font names that no widget uses are dropped and the indices renumbered.
 */
#include "resources/panel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/pack_reference.h"
#include "fixtures/panelfixture.h"
#include "fixtures/resourcefixture.h"

namespace tessera {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::PanelFile;
using testing::PanelSpec;
using testing::StyleSpec;
using testing::WidgetSpec;

// The offset of the name memory field in a file whose panel and collection names are n and m
// characters long.
size_t MemoryOffset(const PanelSpec& spec) { return 11 + spec.Name.size() + spec.Icons.size(); }

// Holds the tree for the panels of one test. Each Make adds a node and points node_ at it, which
// matters wherever SaveToNode is checked. The node's name matters as well, because its base part
// enters the name memory size.
class PanelTest : public ::testing::Test {
 protected:
  // Uses EXPECT because a helper that returns a value cannot contain an ASSERT. A refused file is
  // reported as a failure and null still goes back to the caller.
  std::unique_ptr<TMHWPanel> Make(const Bytes& raw, const std::string& name = "MENU.pan") {
    node_ = testing::AddResourceNode(tree_, name, raw);
    auto panel = TMHWPanel::Create(node_);
    EXPECT_TRUE(panel);
    return panel;
  }
  std::unique_ptr<TMHWPanel> Make(const PanelSpec& spec, const std::string& name = "MENU.pan") {
    return Make(PanelFile(spec), name);
  }
  // Needs a non-const panel: Encode removes unused font names and renumbers FontIndex, so the
  // model may differ after the call.
  static Bytes Encoded(TMHWPanel& panel) {
    Bytes out;
    const ResourceStatus status = panel.Encode(out);
    EXPECT_TRUE(status) << status.OwnText();
    return out;
  }

  TNodeTree tree_;
  TTreeNode* node_ = nullptr;
};

// A widget of every field set to a value of its own, corners using every high-bit pair.
WidgetSpec FullWidget() {
  // X2 and Y2 are 575 and 485, the highest values a read lets through uncapped. Value is odd, so
  // value 0x15 with shift 3 is the very pair a save computes from the visibility 0xA8. Both are
  // needed for the round trips that use this widget.
  return {.Type = 2,
          .X1 = 0x1A5,
          .Y1 = 0x0F0,
          .X2 = 0x23F,
          .Y2 = 0x1E5,
          .NextPage = 7,
          .Shift = 3,
          .Priority = 9,
          .StatusBits = 0xA1,
          .Position = 4,
          .FontIndex = 1,
          .Justification = 2,
          .FontSize = 45,
          .Styles = {{.Fill = 1, .Border = 2, .Text = 3, .Type = 4, .Width1 = 5, .Width2 = 6},
                     {.Fill = 15, .Border = 14, .Text = 13, .Type = 1, .Width1 = 12, .Width2 = 0}},
          .Value = 0x15,
          .Key = 630,
          .ArrayIndex = 0x42,
          .Method = 0x1234,
          .Name = "BOTON",
          .Variable = "V1",
          .NextPanel = "MENU:OTRO",
          .Texts = {"Hola\nmundo"}};
}

TEST_F(PanelTest, DecodesEveryFieldOfTheHeaderAndOfAWidgetRecord) {
  // The mask is stored as 0x00FF, with more bits than there are languages; only the lower five
  // come back, as 0x1F.
  PanelSpec spec{.Initialization = 0x0102,
                 .Refresh = 0x0304,
                 .Finalization = 0xFFFE,
                 .LanguageMask = 0x00FF,
                 .DefaultLanguage = 3,
                 .Name = "PRINCIPAL",
                 .Icons = "ICONOS",
                 .NameMemory = 0x7777,
                 .TextMemory = {1, 2, 3, 4, 5},
                 .Widgets = {FullWidget()},
                 .Fonts = {"fudemi", "eurost"}};
  spec.Widgets[0].Reserved = 0x99;  // ignored by the reader, as is the second reserved field
  spec.Widgets[0].Reserved2 = 0xBEEF;
  // Only the low byte survives reading: 0x0123 becomes 0x23.
  spec.Widgets[0].ArrayIndex = 0x0123;
  auto panel = Make(spec);
  EXPECT_EQ(panel->InitializationMethod, 0x0102);
  EXPECT_EQ(panel->RefreshMethod, 0x0304);
  EXPECT_EQ(panel->FinalizationMethod, 0xFFFE);
  EXPECT_EQ(panel->LanguageMask, 0x1F);
  EXPECT_EQ(panel->DefaultLanguage, 3);
  EXPECT_EQ(panel->PanelName, "PRINCIPAL");
  EXPECT_EQ(panel->IconCollection, "ICONOS");
  EXPECT_EQ(panel->WidgetCount, 1);
  EXPECT_EQ(panel->FontNames, (std::vector<std::string>{"fudemi", "eurost"}));
  EXPECT_FALSE(panel->RelativeCoords);
  ASSERT_EQ(panel->Widgets.size(), 1u);
  const TWidget& w = panel->Widgets[0];
  EXPECT_EQ(w.Type, 2);
  EXPECT_EQ(w.X1, 0x1A5);
  EXPECT_EQ(w.Y1, 0x0F0);
  EXPECT_EQ(w.X2, 575);  // 0x23F = 575 stays
  EXPECT_EQ(w.Y2, 485);  // 0x1E5 = 485 stays
  EXPECT_EQ(w.NextPage, 7);
  EXPECT_EQ(w.Priority, 9);
  EXPECT_EQ(w.StatusBits, 0xA1);
  EXPECT_EQ(w.Position, 4);
  EXPECT_EQ(w.FontIndex, 1);
  EXPECT_EQ(w.Justification, 2);
  EXPECT_EQ(w.FontSize, 45);
  // A style is six fields of four bits, packed into three bytes; the value 15 fills such a field
  // completely.
  EXPECT_EQ(w.Styles, (std::vector<TWidgetStyle>{{1, 2, 3, 4, 5, 6}, {15, 14, 13, 1, 12, 0}}));
  // The stored value and shift are joined into one mask of screens: 0x15 << 3 = 0xA8.
  EXPECT_EQ(w.Visibility, 0x15u << 3);
  EXPECT_EQ(w.Key, 630);
  EXPECT_EQ(w.ArrayIndex, 0x23);
  EXPECT_EQ(w.Method, 0x1234);
  EXPECT_EQ(w.Name, "BOTON");
  EXPECT_EQ(w.Variable, "V1");
  EXPECT_EQ(w.NextPanel, "MENU:OTRO");
  EXPECT_EQ(w.Texts, (std::array<std::string, 5>{"Hola\nmundo", "", "", "", ""}));
}

TEST_F(PanelTest, DecodeRulesOfSingleFields) {
  struct Row {
    const char* what;
    WidgetSpec widget;
    std::function<void(const TWidget&)> check;
  };
  // Shift 35 counts as 3, and 0x80000003 << 3 loses its top bit and leaves 0x18. For type 16 the
  // name before .rf4 is cut to 8 characters, BACKGROUND to BACKGROU; with a colon but no
  // lower-case .rf4 the name is dropped and the extension put in its place. Type 10 cuts what
  // follows the colon to 8 characters, or the whole text where there is no colon.
  const std::vector<Row> rows = {
      {"visibility shifted by S modulo 32",
       {.Type = 4, .Shift = 35, .Value = 0x80000003},
       [](const TWidget& w) { EXPECT_EQ(w.Visibility, 0x18u); }},
      {"a Panbox is on every screen",
       {.Type = 1, .Shift = 4, .Value = 0},
       [](const TWidget& w) { EXPECT_EQ(w.Visibility, 0xFFFFFFFFu); }},
      {"corners capped at 575 and 485",
       {.Type = 4, .X1 = 1023, .Y1 = 486, .X2 = 580, .Y2 = 490},
       [](const TWidget& w) {
         EXPECT_EQ(w.X1, 575);
         EXPECT_EQ(w.Y1, 485);
         EXPECT_EQ(w.X2, 575);
         EXPECT_EQ(w.Y2, 485);
       }},
      {"image name cut to 8 characters",
       {.Type = 16, .Texts = {"MENU:BACKGROUND.rf4"}},
       [](const TWidget& w) { EXPECT_EQ(w.Texts[0], "MENU:BACKGROU.rf4"); }},
      {"image name without .rf4 keeps its directory",
       {.Type = 16, .Texts = {"MENU:LOGO"}},
       [](const TWidget& w) { EXPECT_EQ(w.Texts[0], "MENU:.rf4"); }},
      {"image extension compared with case",
       {.Type = 16, .Texts = {"MENU:LOGO.RF4"}},
       [](const TWidget& w) { EXPECT_EQ(w.Texts[0], "MENU:.rf4"); }},
      {"image name without colon",
       {.Type = 16, .Texts = {"VERYLONGNAME.rf4"}},
       [](const TWidget& w) { EXPECT_EQ(w.Texts[0], "VERYLONG.rf4"); }},
      {"image text without colon and extension stays",
       {.Type = 16, .Texts = {"LOGO"}},
       [](const TWidget& w) { EXPECT_EQ(w.Texts[0], "LOGO"); }},
      {"panel name cut to 8 characters",
       {.Type = 10, .Texts = {"MAIN:SETTINGS123"}},
       [](const TWidget& w) { EXPECT_EQ(w.Texts[0], "MAIN:SETTINGS"); }},
      {"panel name without colon",
       {.Type = 10, .Texts = {"SETTINGS123"}},
       [](const TWidget& w) { EXPECT_EQ(w.Texts[0], "SETTINGS"); }},
      {"other types keep their text",
       {.Type = 4, .Texts = {"MAIN:SETTINGS123"}},
       [](const TWidget& w) { EXPECT_EQ(w.Texts[0], "MAIN:SETTINGS123"); }},
      {"justification 3 and size 63",
       {.Type = 4, .Justification = 3, .FontSize = 63},
       [](const TWidget& w) {
         EXPECT_EQ(w.Justification, 3);
         EXPECT_EQ(w.FontSize, 63);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WidgetSpec w = row.widget;
    // Every type used here except 3 has a text in its record. Without one, the decoder would take
    // the start of the next widget for a text length.
    if (w.Type != 3 && w.Texts.empty()) w.Texts = {""};
    // A second widget after it shows that the record was read to its end.
    auto panel = Make(PanelSpec{.Widgets = {w, {.Type = 5, .Name = "NEXT", .Texts = {"T"}}}});
    ASSERT_EQ(panel->Widgets.size(), 2u);
    row.check(panel->Widgets[0]);
    EXPECT_EQ(panel->Widgets[1].Name, "NEXT");
    EXPECT_EQ(panel->Widgets[1].Texts[0], "T");
  }
}

TEST_F(PanelTest, TextsReadByTypeStatusAndLanguageMask) {
  struct Row {
    const char* what;
    uint16_t mask;
    uint8_t type;
    uint8_t status;
    std::vector<std::string> stored;
    std::array<std::string, 5> expected;
  };
  // A widget with the multi-language bit stores language 0 and each further language of the mask,
  // one after the other without gaps. Mask 0x05 has bits 0 and 2, so the second stored text goes
  // to slot 2. 0xFB has every status bit except that one and therefore leads to a single text.
  const std::vector<Row> rows = {
      {"multi-language, mask 0x05",
       0x05,
       4,
       kStatusMultiLanguage,
       {"es", "fr"},
       {"es", "", "fr", "", ""}},
      {"multi-language, every language",
       0x1F,
       4,
       0xFF,
       {"a", "b", "c", "d", "e"},
       {"a", "b", "c", "d", "e"}},
      {"language 0 outside the mask is read all the same",
       0x06,
       4,
       kStatusMultiLanguage,
       {"x", "y", "z"},
       {"x", "y", "z", "", ""}},
      {"single language", 0x1F, 4, 0xFB, {"solo"}, {"solo", "", "", "", ""}},
      {"input box stores none", 0x1F, 3, kStatusMultiLanguage, {}, {"", "", "", "", ""}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto panel = Make(
        PanelSpec{.LanguageMask = row.mask,
                  .Widgets = {{.Type = row.type, .StatusBits = row.status, .Texts = row.stored},
                              {.Type = 5, .Name = "NEXT", .Texts = {""}}}});
    ASSERT_EQ(panel->Widgets.size(), 2u);
    EXPECT_EQ(panel->Widgets[0].Texts, row.expected);
    // The name comes out right only if the decoder took the correct number of texts from the first
    // record.
    EXPECT_EQ(panel->Widgets[1].Name, "NEXT");
  }
}

TEST_F(PanelTest, ACutFileReadsZerosPastItsEnd) {
  const PanelSpec spec{.Name = "P",
                       .Widgets = {FullWidget(), FullWidget(), FullWidget()},
                       .Fonts = {"fudemi", "small"}};
  const Bytes whole = PanelFile(spec);
  // MemoryOffset counts 9 bytes of methods, mask and language, two length bytes and the names
  // themselves. The 14 added here are the name memory (2), five text memories (10) and the widget
  // count (2).
  const size_t firstWidget = MemoryOffset(spec) + 14;

  // Cut two characters into the first widget's name: "BO" and three zero characters, and every
  // later field 0; the count still says three widgets.
  const size_t nameAt = firstWidget + 27 + 3 * 2 + 1;  // past the length byte
  auto cut = Make(Bytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(nameAt + 2)));
  ASSERT_EQ(cut->Widgets.size(), 3u);
  // The length byte 5 was read before the cut, so five characters come back. The explicit 5 is
  // needed in the expectation, since a plain literal would end at its first zero.
  EXPECT_EQ(cut->Widgets[0].Name, std::string("BO\0\0\0", 5));
  // The method sits right before the name and is the last field still complete.
  EXPECT_EQ(cut->Widgets[0].Method, 0x1234);
  EXPECT_EQ(cut->Widgets[0].Variable, "");
  EXPECT_EQ(cut->Widgets[0].Texts[0], "");
  // Records that lie wholly past the end read a style count of 0 and hence have no styles.
  for (int i : {1, 2}) {
    const TWidget& w = cut->Widgets[static_cast<size_t>(i)];
    EXPECT_EQ(w.Type, 0);
    EXPECT_TRUE(w.Styles.empty());
    EXPECT_EQ(w.Visibility, 0u);
    EXPECT_EQ(w.Method, 0);
  }
  EXPECT_TRUE(cut->FontNames.empty());

  // Every cut decodes without reading outside the data; an empty file is an empty panel.
  for (size_t n = 0; n < whole.size(); n += 7) {
    auto panel = Make(Bytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(n)));
    // Even a cut between the two count bytes cannot raise the number: the high byte is 0 and the
    // missing low byte reads as 0.
    EXPECT_LE(panel->Widgets.size(), 3u);
  }
  auto empty = Make(Bytes{});
  EXPECT_TRUE(empty->Widgets.empty());
  EXPECT_EQ(empty->PanelName, "");
}

// Files whose memory sizes are those a save computes, so that the whole file comes back.
struct RoundTripRow {
  const char* what;
  // Its base part enters the name memory, so it has to fit the NameMemory given in spec.
  std::string node;
  PanelSpec spec;
};

std::vector<RoundTripRow> RoundTripRows() {
  WidgetSpec second = FullWidget();
  // FullWidget uses font 1. With font 0 here, both names are in use; encoding would drop an unused
  // one and the file would come back shorter.
  second.FontIndex = 0;
  WidgetSpec multi = FullWidget();
  multi.StatusBits = kStatusMultiLanguage;
  // Two texts for the two languages of mask 3. The length 300 needs both bytes of the text length
  // field.
  multi.Texts = {"Uno", std::string(300, 'x')};
  WidgetSpec input{.Type = 3,
                   .X2 = 40,
                   .Y2 = 12,
                   .Styles = {{}},
                   .Value = 1,
                   .Name = "ENTRADA",
                   .Variable = "num"};
  // A save writes value 1 for type 1 whatever its visibility, so the file needs Value 1 to come
  // back unchanged. The visibility read for it is 0xFFFFFFFF, whose lowest bit is set, which gives
  // shift 0.
  WidgetSpec background{
      .Type = 1, .X2 = 575, .Y2 = 485, .Styles = {{.Fill = 1}}, .Value = 1, .Texts = {""}};
  // The sizes go up to the next multiple of 4 above the length: MENU 4 to 8, BOTON 5 to 8,
  // MENU:OTRO 9 to 12, the long text 300 to 304. The background's empty text adds nothing, so text
  // memory 0 of the second row is just the 4 for Uno.
  return {
      // base MENU: 8; twice BOTON 8, V1 4, MENU:OTRO 12; twice "Hola\nmundo" 12.
      {"two widgets",
       "MENU.pan",
       {.Name = "MENU",
        .Icons = "ICO",
        .NameMemory = 8 + 2 * 24,
        .TextMemory = {24, 0, 0, 0, 0},
        .Widgets = {FullWidget(), second},
        .Fonts = {"fudemi", "eurost"}}},
      // base MENU.paa: 12; the input box 8 + 4 + 32; texts of language 0 and 1.
      {"background, input box and a multi-language widget, mask 0x03",
       "MENU.paa",
       {.LanguageMask = 3,
        .Name = "MENU",
        .NameMemory = 12 + 8 + 4 + 32 + 8 + 4 + 12,
        .TextMemory = {4, 304, 0, 0, 0},
        .Widgets = {background, input, multi},
        .Fonts = {"a", "b"}}},
      {"no widgets and no fonts", "X.pan", {.NameMemory = 4}},
  };
}

TEST_F(PanelTest, EncodeGivesBackTheFileItWasReadFrom) {
  for (RoundTripRow& row : RoundTripRows()) {
    SCOPED_TRACE(row.what);
    const Bytes file = PanelFile(row.spec);
    auto panel = Make(file, row.node);
    EXPECT_EQ(Encoded(*panel), file);
  }
}

TEST_F(PanelTest, EncodeWritesTheRecordLayoutFromAModelBuiltInCode) {
  // An empty file gives a blank model to fill in. The node name supplies the base MENU, which
  // takes 8 in the name memory.
  auto panel = Make(Bytes{}, "MENU.pan");
  panel->InitializationMethod = 0x0A0B;
  panel->RefreshMethod = 2;
  panel->FinalizationMethod = 0xFFFF;
  panel->LanguageMask = 0x05;
  panel->DefaultLanguage = 2;
  panel->PanelName = "MENU";
  panel->IconCollection = "ICO";
  // The widget uses index 1, so the first name goes on encoding and the index becomes 0.
  panel->FontNames = {"unused", "fudemi"};
  TWidget w;
  // The top two bits of the four corners share one byte with X1 lowest: 3, 2, 1 and 1 for X1, Y1,
  // X2 and Y2 make 0b01011011. The low bytes follow as FF, AA, 55 and 00.
  w.X1 = 0x3FF;  // every high-bit pair in use
  w.Y1 = 0x2AA;
  w.X2 = 0x155;
  w.Y2 = 0x100;
  w.Key = 605;
  w.Method = 0x4321;
  // 12 is 3 << 2, stored as value 3 and shift 2.
  w.Visibility = 12;
  w.Type = 4;
  w.NextPage = 1;
  w.FontIndex = 1;
  w.Justification = 1;
  w.ArrayIndex = 0x23;
  w.Priority = 15;
  w.StatusBits = kStatusMultiLanguage | 0x80;
  w.Position = 6;
  w.FontSize = 33;
  // Two fields share each byte, the first in the high half: 10 and 11 give 0xAB, 12 and 5 give
  // 0xC5, 13 and 14 give 0xDE.
  w.Styles = {{.FillColour = 10,
               .BorderColour = 11,
               .TextColour = 12,
               .BorderType = 5,
               .BorderWidth1 = 13,
               .BorderWidth2 = 14}};
  w.Name = "N";
  w.Variable = "VV";
  w.NextPanel = "";
  // Mask 0x05 lets only t0 and t2 into the record, yet all five count in the text memories, 4
  // bytes each.
  w.Texts = {"t0", "t1", "t2", "t3", "t4"};
  panel->Widgets = {w};

  // Spelled out byte by byte, so a mistake shared by reader and writer shows here, which a round
  // trip would miss. The font size lies above the two bits of the justification: 33 << 2 | 1 =
  // 133.
  const Bytes expected = {0x0A,        0x0B,
                          0x00,        0x02,
                          0xFF,        0xFF,
                          0x00,        0x05,
                          0x02,  // methods, mask, language
                          4,           'M',
                          'E',         'N',
                          'U',         3,
                          'I',         'C',
                          'O',                     // names
                          0x00,        8 + 4 + 4,  // MENU, N, VV
                          0x00,        4,
                          0x00,        4,
                          0x00,        4,
                          0x00,        4,
                          0x00,        4,     // five texts of 2 characters
                          0x00,        0x01,  // one widget
                          4,           0b01'01'10'11,
                          0xFF,        0xAA,
                          0x55,        0x00,  // type, corners
                          0,           1,
                          2,           15,
                          0x84,        6,  // reserved .. position
                          0,               // the font renumbered
                          33 << 2 | 1, 1,
                          0xAB,        0xC5,
                          0xDE,  // size, justification, style
                          0,           0,
                          0,           3,  // screens 2 and 3: V 3, S 2
                          0x02,        0x5D,
                          0x00,        0x23,
                          0x00,        0x00,
                          0x43,        0x21,  // key, index, reserved, method
                          1,           'N',
                          2,           'V',
                          'V',         0,  // names
                          0,           2,
                          't',         '0',
                          0,           2,
                          't',         '2',  // languages 0 and 2 of 0x05
                          1,           6,
                          'f',         'u',
                          'd',         'e',
                          'm',         'i'};  // the fonts left
  EXPECT_EQ(Encoded(*panel), expected);
  // The model takes over what was written, so after encoding FontNames and FontIndex agree with
  // the file.
  EXPECT_EQ(panel->FontNames, (std::vector<std::string>{"fudemi"}));
  EXPECT_EQ(panel->Widgets[0].FontIndex, 0);
}

TEST_F(PanelTest, VisibilityIsStoredAsValueAndShift) {
  struct Row {
    uint8_t type;
    uint32_t visibility;
    uint8_t shift;
    uint32_t value;
    uint32_t readBack;
  };
  // The shift is the number of trailing zero bits and the value is what remains: 12 = 0b1100 gives
  // 2 and 3. With no bit set the shift is 32, which counts as 0 on reading, and the value 0 stays
  // 0. Type 1 always writes value 1 and reads back as every screen.
  const Row rows[] = {{4, 0, 32, 0, 0},
                      {4, 0x80000000u, 31, 1, 0x80000000u},
                      {4, 12, 2, 3, 12},
                      {4, 0xFFFFFFFFu, 0, 0xFFFFFFFFu, 0xFFFFFFFFu},
                      {1, 0x10, 4, 1, 0xFFFFFFFFu},
                      {1, 0, 32, 1, 0xFFFFFFFFu}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message()
                 << "type " << int{row.type} << " visibility 0x" << std::hex << row.visibility);
    auto panel = Make(Bytes{});
    TWidget w = TMHWPanel::InitWidget(0, row.type);
    w.Visibility = row.visibility;
    panel->Widgets = {w};
    const Bytes out = Encoded(*panel);
    // 11 bytes lead up to the name memory when both names are empty, and 14 more up to the first
    // record.
    const size_t record = 25;  // no names in the header
    // Keeps the reads below, up to record + 21, within the output.
    ASSERT_GT(out.size(), record + 22);
    EXPECT_EQ(out[record + 8], row.shift);
    // The value follows 15 fixed bytes and the widget's one style of 3, hence offset 18, high byte
    // first. Widening to uint32_t before shifting keeps a set top bit out of a signed int.
    const uint32_t value = uint32_t{out[record + 18]} << 24 | uint32_t{out[record + 19]} << 16 |
                           uint32_t{out[record + 20]} << 8 | out[record + 21];
    EXPECT_EQ(value, row.value);
    auto again = Make(out);
    EXPECT_EQ(again->Widgets[0].Visibility, row.readBack);
  }
}

TEST_F(PanelTest, TextsStoredByTypeStatusAndMaskButCountedAlways) {
  auto panel = Make(Bytes{}, "P.pan");
  panel->LanguageMask = 0x05;
  TWidget multi = TMHWPanel::InitWidget(0, kWidgetTextBox);
  // An empty name adds nothing to the name memory, which leaves the node's base name and the input
  // box's 32 as the whole sum at the end.
  multi.Name = "";
  multi.StatusBits = kStatusMultiLanguage;
  multi.Texts = {"a", "bb", "ccc", "dddd", std::string(300, 'e')};
  // Has the same five texts, but without the flag only slot 0 is written.
  TWidget single = multi;
  single.StatusBits = 0;
  // An input box writes no text at all, though its five slots still count in TextMemory.
  TWidget input = multi;
  input.Type = kWidgetInputBox;
  panel->Widgets = {multi, single, input};
  const Bytes out = Encoded(*panel);
  // Two length bytes precede each text. ccc follows directly on a, because bb belongs to language
  // 1, which mask 0x05 leaves out.
  const Bytes texts0 = {0, 1, 'a', 0, 3, 'c', 'c', 'c'};
  EXPECT_TRUE(std::search(out.begin(), out.end(), texts0.begin(), texts0.end()) != out.end());
  auto again = Make(out, "P.pan");
  ASSERT_EQ(again->Widgets.size(), 3u);
  EXPECT_EQ(again->Widgets[0].Texts, (std::array<std::string, 5>{"a", "", "ccc", "", ""}));
  EXPECT_EQ(again->Widgets[1].Texts, (std::array<std::string, 5>{"a", "", "", "", ""}));
  EXPECT_EQ(again->Widgets[2].Texts, (std::array<std::string, 5>{}));
  // Every slot of every widget counts: 4, 4, 4, 8 and 304 for each of the three.
  EXPECT_EQ(panel->TextMemory(0), 12u);
  EXPECT_EQ(panel->TextMemory(3), 24u);
  EXPECT_EQ(panel->TextMemory(4), 912u);
  // Offset of the name memory when both header names are empty. Its two bytes and four text sums
  // of two bytes each lie before language 4; 912 is 0x390, so the bytes there are 0x03 and 0x90.
  const size_t memory = 11;
  EXPECT_EQ(out[memory + 2 + 8], 912 >> 8);
  EXPECT_EQ(out[memory + 2 + 9], 912 & 0xFF);
  // The input box's names count 32; base P.pan counts "P".
  EXPECT_EQ(panel->NameMemory(), 4u + 32u);

  // A text of 300 characters is stored with the length bytes 0x01 0x2C and comes back whole.
  auto big = Make(Bytes{});
  TWidget w = TMHWPanel::InitWidget(0, kWidgetButton);
  w.Texts[0] = std::string(300, 'z');
  big->Widgets = {w};
  const Bytes bigOut = Encoded(*big);
  const Bytes length = {0x01, 0x2C, 'z', 'z'};
  EXPECT_TRUE(std::search(bigOut.begin(), bigOut.end(), length.begin(), length.end()) !=
              bigOut.end());
  EXPECT_EQ(Make(bigOut)->Widgets[0].Texts[0], std::string(300, 'z'));
}

TEST_F(PanelTest, NameMemoryCountsTheNodesBaseName) {
  struct Row {
    const char* node;
    uint64_t memory;
  };
  // RoundedLength: the next multiple of 4 above the length.
  const Row rows[] = {{"MENU.paa", 12}, {"MENU.pan", 8}, {"MENU.PAA", 12}, {"ABC.pan", 4},
                      {"MENUA", 8},     {"x.p", 0},      {"ABCD.paz", 8}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.node);
    auto panel = Make(Bytes{}, row.node);
    EXPECT_EQ(panel->NameMemory(), row.memory);
  }
  // The empty string is the exception and takes nothing. Other lengths grow by at least one, so 3
  // takes 4 but 4 already takes 8.
  EXPECT_EQ(RoundedLength(""), 0u);
  EXPECT_EQ(RoundedLength("abc"), 4u);
  EXPECT_EQ(RoundedLength("abcd"), 8u);
}

TEST_F(PanelTest, UnusedFontNamesAreDroppedAndIndicesRenumbered) {
  struct Row {
    const char* what;
    std::vector<std::string> names;
    std::vector<uint8_t> indices;
    std::vector<std::string> kept;
    std::vector<uint8_t> renumbered;
  };
  // Each index drops by the number of names removed before it: 3 becomes 1 once A and C are gone.
  // An index past the names keeps no name but moves all the same, 7 to 6. Use is decided by name
  // and not by position, so the second A stays along with the first.
  const std::vector<Row> rows = {
      {"every widget on C", {"A", "B", "C"}, {2, 2}, {"C"}, {0, 0}},
      {"no widgets", {"A", "B"}, {}, {}, {}},
      {"a duplicate of a used name counts as used", {"A", "B", "A"}, {0}, {"A", "A"}, {0}},
      {"an index past the names designates none", {"A", "B"}, {1, 7}, {"B"}, {0, 6}},
      {"used names in between", {"A", "B", "C", "D"}, {1, 3, 1}, {"B", "D"}, {0, 1, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto panel = Make(Bytes{});
    panel->FontNames = row.names;
    for (uint8_t index : row.indices) {
      TWidget w = TMHWPanel::InitWidget(0, kWidgetButton);
      w.FontIndex = index;
      panel->Widgets.push_back(w);
    }
    // Must run before the checks on the panel, since the dropping and renumbering happen during
    // encoding.
    const Bytes out = Encoded(*panel);
    EXPECT_EQ(panel->FontNames, row.kept);
    std::vector<uint8_t> indices;
    for (const TWidget& w : panel->Widgets) indices.push_back(w.FontIndex);
    EXPECT_EQ(indices, row.renumbered);
    // Reading the bytes back shows that names and indices were also written in their new form and
    // not only changed in the model.
    auto again = Make(out);
    EXPECT_EQ(again->FontNames, row.kept);
    indices.clear();
    for (const TWidget& w : again->Widgets) indices.push_back(w.FontIndex);
    EXPECT_EQ(indices, row.renumbered);
  }
}

TEST_F(PanelTest, EditOperations) {
  auto panel = Make(PanelSpec{.Widgets = {FullWidget()}});
  // Inserts after widget 0 and puts the new widget on screen 5 alone, hence the visibility 1 << 5
  // below.
  ASSERT_TRUE(panel->CreateWidget(0, 5, kWidgetIconBox));
  ASSERT_EQ(panel->Widgets.size(), 2u);
  // A reference into the vector, usable only until CloneWidget inserts another element, which may
  // move the storage.
  const TWidget& made = panel->Widgets[1];
  EXPECT_EQ(made.X1, 0);
  EXPECT_EQ(made.Y1, 0);
  EXPECT_EQ(made.X2, 50);
  EXPECT_EQ(made.Y2, 50);
  EXPECT_EQ(made.Key, 0);
  EXPECT_EQ(made.Method, 65535);
  EXPECT_EQ(made.Visibility, 1u << 5);
  EXPECT_EQ(made.Type, kWidgetIconBox);
  EXPECT_EQ(made.Priority, 1);
  EXPECT_EQ(made.Position, 2);
  EXPECT_EQ(made.FontSize, 17);
  EXPECT_EQ(made.StatusBits, 0);
  EXPECT_EQ(made.Styles, (std::vector<TWidgetStyle>{{0, 0, 1, 0, 0, 0}}));
  EXPECT_EQ(made.Name, "NEW");
  EXPECT_EQ(made.Texts, (std::array<std::string, 5>{}));

  // A clone near the right edge goes past it; read back it is capped.
  panel->Widgets[0].X2 = 570;
  ASSERT_TRUE(panel->CloneWidget(0));
  ASSERT_EQ(panel->Widgets.size(), 3u);
  // The clone moves by 10 to the right and down and keeps everything else, its name included. It
  // lands right after its source, which pushes the icon box to index 2.
  TWidget expected = panel->Widgets[0];
  expected.X1 += 10;
  expected.Y1 += 10;
  expected.X2 += 10;
  expected.Y2 += 10;
  EXPECT_EQ(panel->Widgets[1], expected);
  // 570 + 10 lies beyond the 575 a read allows, but the ten-bit field can hold it, so neither
  // cloning nor encoding objects.
  EXPECT_EQ(panel->Widgets[1].X2, 580);
  EXPECT_EQ(panel->Widgets[2].Type, kWidgetIconBox);

  ASSERT_TRUE(panel->AddStyle(2));
  EXPECT_EQ(panel->Widgets[2].Styles.back(), TWidgetStyle{});
  EXPECT_EQ(panel->Widgets[2].Styles.size(), 2u);
  // Removes style 0 and leaves the blank one just added. The last argument equals the widget's
  // number of styles here; passing 2 for a widget with one style is refused, as the test of
  // refusals shows.
  ASSERT_TRUE(panel->DeleteStyle(2, 0, 2));
  EXPECT_EQ(panel->Widgets[2].Styles, (std::vector<TWidgetStyle>{{}}));

  panel->Widgets[0].Name = "A";
  panel->Widgets[1].Name = "B";
  panel->Widgets[2].Name = "C";
  // The widget is taken out and put back at the target index, and those between close up: ABC
  // becomes BCA, and moving index 2 to 1 then gives BAC.
  ASSERT_TRUE(panel->MoveWidget(0, 2));
  EXPECT_EQ(panel->Widgets[0].Name + panel->Widgets[1].Name + panel->Widgets[2].Name, "BCA");
  ASSERT_TRUE(panel->MoveWidget(2, 1));
  EXPECT_EQ(panel->Widgets[0].Name + panel->Widgets[1].Name + panel->Widgets[2].Name, "BAC");
  ASSERT_TRUE(panel->DeleteWidget(1));
  EXPECT_EQ(panel->Widgets[0].Name + panel->Widgets[1].Name, "BC");
  ASSERT_TRUE(panel->AddFontName("eurost"));
  EXPECT_EQ(panel->FontNames.back(), "eurost");
  EXPECT_EQ(panel->WidgetCount, 1);  // the count as read

  Bytes out = Encoded(*panel);
  auto again = Make(out);
  ASSERT_EQ(again->Widgets.size(), 2u);
  // Widget 0 is by now the clone named B, whose 580 went into the file as it was and is capped on
  // reading.
  EXPECT_EQ(again->Widgets[0].X2, 575);
}

TEST_F(PanelTest, RefusalsNameWhatCannotBeDoneAndChangeNothing) {
  using Setup = std::function<void(TMHWPanel&)>;
  using Action = std::function<ResourceStatus(TMHWPanel&)>;
  const Action save = [](TMHWPanel& p) { return p.SaveToNode(); };
  // Appends the changed widget behind the one from start, so the messages name elemento 1, counted
  // from 0. change is captured by value because the returned Setup runs after the argument is
  // gone.
  const auto widgetWith = [](const std::function<void(TWidget&)>& change) -> Setup {
    return [change](TMHWPanel& p) {
      TWidget w = TMHWPanel::InitWidget(0, kWidgetButton);
      change(w);
      p.Widgets.push_back(w);
    };
  };
  // Replaces all widgets with equal ones, so the sums in the memory cases come from these alone. i
  // lets a change depend on the position.
  const auto many = [](size_t widgets, const std::function<void(TWidget&, size_t)>& change) {
    return [=](TMHWPanel& p) {
      p.Widgets.assign(widgets, TMHWPanel::InitWidget(0, kWidgetButton));
      for (size_t i = 0; i < widgets; ++i) change(p.Widgets[i], i);
    };
  };
  const Setup none = [](TMHWPanel&) {};
  // The messages use one byte per character, \xA1 being the opening exclamation mark. A hex escape
  // takes in every hex digit that follows, so a letter from a to f right behind one would require
  // splitting the literal.
  const auto cannotSave = [](const std::string& field) {
    return "\xA1 No se puede guardar el panel: " + field + " no cabe en el archivo !";
  };
  // setup changes only the model, and action is the call that has to be refused with exactly this
  // message.
  struct Row {
    std::string message;
    Setup setup;
    Action action;
  };
  // Limits behind the save cases: ten bits for a corner, six for the font size, two for the
  // justification, four for a border width, one byte for style counts and name lengths, two for
  // keys and methods. The memory sums are limited to 65535 as well: 17 texts of 4000 take 17 *
  // 4004 = 68068, where 16 would take 64064, and 300 variables of 250 take 300 * 252 = 75600.
  const std::vector<Row> rows = {
      {cannotSave("la coordenada X1 del elemento 1"), widgetWith([](TWidget& w) { w.X1 = -1; }),
       save},
      {cannotSave("la coordenada Y2 del elemento 1"), widgetWith([](TWidget& w) { w.Y2 = 1024; }),
       save},
      {cannotSave("el tama\xF1o de letra del elemento 1"),
       widgetWith([](TWidget& w) { w.FontSize = 64; }), save},
      {cannotSave("la justificaci\xF3n del elemento 1"),
       widgetWith([](TWidget& w) { w.Justification = 4; }), save},
      {cannotSave("un estilo del elemento 1"),
       widgetWith([](TWidget& w) { w.Styles[0].BorderWidth2 = 16; }), save},
      {cannotSave("el n\xFAmero de estilos del elemento 1"),
       widgetWith([](TWidget& w) { w.Styles.resize(256); }), save},
      {cannotSave("la tecla del elemento 1"), widgetWith([](TWidget& w) { w.Key = 65536; }), save},
      {cannotSave("el m\xE9todo del elemento 1"), widgetWith([](TWidget& w) { w.Method = -1; }),
       save},
      {cannotSave("el nombre del elemento 1"),
       widgetWith([](TWidget& w) { w.Name = std::string(256, 'n'); }), save},
      {cannotSave("el siguiente panel del elemento 1"),
       widgetWith([](TWidget& w) { w.NextPanel = std::string(256, 'n'); }), save},
      // A text too long for its length field always makes its memory sum too large first.
      {cannotSave("la memoria de textos 0"),
       widgetWith([](TWidget& w) { w.Texts[0] = std::string(65536, 't'); }), save},
      {cannotSave("la memoria de textos 2"),
       many(17, [](TWidget& w, size_t) { w.Texts[2] = std::string(4000, 't'); }), save},
      {cannotSave("la memoria de nombres"),
       many(300, [](TWidget& w, size_t) { w.Variable = std::string(250, 'v'); }), save},
      {cannotSave("el n\xFAmero de fuentes"),
       [](TMHWPanel& p) {
         p.Widgets.assign(256, TMHWPanel::InitWidget(0, kWidgetButton));
         // Encoding removes names that no widget uses, so 256 different ones have to be in use to
         // exceed the single count byte.
         for (size_t i = 0; i < 256; ++i) {
           p.FontNames.push_back("f" + std::to_string(i));
           p.Widgets[i].FontIndex = static_cast<uint8_t>(i);  // every name in use
         }
       },
       save},
      {cannotSave("el m\xE9todo de refresco"), [](TMHWPanel& p) { p.RefreshMethod = 70000; }, save},
      {cannotSave("la m\xE1scara de idiomas"), [](TMHWPanel& p) { p.LanguageMask = 0x10000; },
       save},
      {cannotSave("el nombre del panel"), [](TMHWPanel& p) { p.PanelName = std::string(256, 'p'); },
       save},
      {cannotSave("el n\xFAmero de elementos"), [](TMHWPanel& p) { p.Widgets.resize(65536); },
       save},
      {kNoSuchWidgetMessage, none, [](TMHWPanel& p) { return p.AddStyle(1); }},
      {kNoSuchWidgetMessage, none, [](TMHWPanel& p) { return p.DeleteWidget(-1); }},
      {kNoSuchWidgetMessage, none, [](TMHWPanel& p) { return p.CloneWidget(1); }},
      {kNoSuchWidgetMessage, none, [](TMHWPanel& p) { return p.MoveWidget(0, 1); }},
      {kNoSuchWidgetMessage, none, [](TMHWPanel& p) { return p.CreateWidget(1, 0, 2); }},
      {kBadScreenMessage, none, [](TMHWPanel& p) { return p.CreateWidget(0, 32, 2); }},
      {kBadWidgetTypeMessage, none, [](TMHWPanel& p) { return p.CreateWidget(0, 0, 20); }},
      {kNoSuchStyleMessage, none, [](TMHWPanel& p) { return p.DeleteStyle(0, 1, 1); }},
      {kNoSuchStyleMessage, none, [](TMHWPanel& p) { return p.DeleteStyle(0, 0, 2); }},
      {kLastStyleMessage, none, [](TMHWPanel& p) { return p.DeleteStyle(0, 0, 1); }},
      {kTooManyStylesMessage, [](TMHWPanel& p) { p.Widgets[0].Styles.resize(255); },
       [](TMHWPanel& p) { return p.AddStyle(0); }},
      {kTooManyFontsMessage, [](TMHWPanel& p) { p.FontNames.assign(255, "f"); },
       [](TMHWPanel& p) { return p.AddFontName("g"); }},
      {kTooManyWidgetsMessage, [](TMHWPanel& p) { p.Widgets.resize(65535); },
       [](TMHWPanel& p) { return p.CloneWidget(0); }},
      {kTooManyWidgetsMessage, [](TMHWPanel& p) { p.Widgets.resize(65535); },
       [](TMHWPanel& p) { return p.CreateWidget(0, 0, 2); }},
  };
  // With one widget of one style, the indices 1 and -1 are out of range and style 0 is the last
  // one, which may not be deleted.
  const PanelSpec start{.Widgets = {{.Type = 2, .Styles = {{}}, .Texts = {"x"}}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    auto panel = Make(start);
    row.setup(*panel);
    // Recorded after setup and before the action, so the comparisons cover only what the refused
    // call does.
    const Bytes stored = node_->Data().Data;
    const std::vector<TWidget> widgets = panel->Widgets;
    const std::vector<std::string> fonts = panel->FontNames;
    const ResourceStatus status = row.action(*panel);
    EXPECT_FALSE(status);
    EXPECT_EQ(status.OwnText(), row.message);
    EXPECT_EQ(node_->Data().Data, stored);
    EXPECT_TRUE(panel->Widgets == widgets);
    EXPECT_EQ(panel->FontNames, fonts);
  }
}

TEST_F(PanelTest, SaveToNodeStoresThePackedFile) {
  // Copied out, since the vector returned by RoundTripRows ends with this statement. The
  // NameMemory in it holds for the node name MENU.pan, so Make has to use that name for the bytes
  // to match.
  const PanelSpec spec = RoundTripRows()[0].spec;
  auto panel = Make(spec, "MENU.pan");
  ASSERT_TRUE(panel->SaveToNode());
  const TNodeData& data = node_->Data();
  // Size counts the packed bytes in the node, not the length of the unpacked file.
  EXPECT_EQ(static_cast<size_t>(data.Size), data.Data.size());
  const testing::ReferenceUnpackResult unpacked =
      testing::ReferenceUnpackData(data.Data, 30 * data.Data.size() + 1);
  EXPECT_FALSE(unpacked.Cut);
  EXPECT_EQ(unpacked.Data, PanelFile(spec));
  // Reading from the node once more covers packing, unpacking and decoding in one go.
  auto again = TMHWPanel::Create(node_);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Widgets, panel->Widgets);
}

TEST_F(PanelTest, ARichPanelComesBackWhole) {
  testing::PanelScene scene;
  testing::BuildRichScene(scene);
  std::vector<uint8_t> original;
  // Keeps the file as the scene stored it, to be compared with the first encoding.
  ASSERT_TRUE(UnpackNode(scene.Panel, original));
  ResourceStatus why;
  auto panel = TMHWPanel::Create(scene.Panel, &why);
  ASSERT_TRUE(panel) << why.OwnText();
  ASSERT_EQ(panel->Widgets.size(), 205u);
  Bytes first;
  ASSERT_TRUE(panel->Encode(first));
  // Every byte but the memory sizes, which the fixture leaves 0 (offsets 22 to 33 with the names
  // MAIN and MAINICO).
  ASSERT_EQ(first.size(), original.size());
  // With MAIN and MAINICO the memory fields start at 11 + 4 + 7 = 22 and take 2 + 5 * 2 = 12
  // bytes, which makes 34 the first offset compared again.
  for (size_t i = 0; i < first.size(); ++i) {
    if (i >= 22 && i < 34) continue;
    ASSERT_EQ(first[i], original[i]) << "at offset " << i;
  }
  // The skipped name memory is checked by itself, high byte first, against the size computed from
  // the model.
  EXPECT_EQ((first[22] << 8 | first[23]), static_cast<int>(panel->NameMemory()));

  ASSERT_TRUE(panel->SaveToNode());
  auto again = TMHWPanel::Create(scene.Panel);
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->Widgets == panel->Widgets);
  EXPECT_EQ(again->FontNames, panel->FontNames);
  // first already holds the computed sizes, so the second encoding must match it in every byte,
  // the memory fields included.
  Bytes second;
  ASSERT_TRUE(again->Encode(second));
  EXPECT_EQ(second, first);
}

}  // namespace
}  // namespace tessera
