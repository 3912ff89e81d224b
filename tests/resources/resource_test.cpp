/*
 * Checks how packed bytes get out of and into tree nodes, how a refused operation gives its text,
 * and how the byte reader and writer behave at their limits. Expected data comes from a hand-built
 * bit stream or from the reference packer and unpacker, so StoreInNode is not judged by
 * UnpackNode. Several checks mark or record a state and look at it again after a refusal, because
 * a failure must leave the output vector or the read position as it was. Each test builds its own
 * objects, so none depends on another having run.
 */
#include "resources/resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/pack_reference.h"
#include "fixtures/resourcefixture.h"
#include "resources/resourcebytes.h"

namespace tessera {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::AddResourceNode;
using testing::ReferencePackData;
using testing::ReferenceUnpackData;

TEST(ResourceNode, UnpacksTheStoredBytesWhole) {
  TNodeTree tree;
  const Bytes raw = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  TTreeNode* node = AddResourceNode(tree, "A.LUT", raw);
  // The 0xEE put in beforehand must vanish: a successful unpack replaces the content of the vector
  // and does not append to it.
  Bytes out = {0xEE};
  ASSERT_TRUE(UnpackNode(node, out));
  EXPECT_EQ(out, raw);

  // A stream that expands far beyond thirty times its size comes back whole, never cut short:
  // one literal 0x3C (flag 1, count 0), then 100 matches of distance 1 and length 64, each a flag
  // 0, the offset code 000 0000 and the length code 11 111111: two bytes for 64.
  testing::PackBits bits;
  bits.Put(1, 1);
  bits.Put(0, 3);
  bits.Put(0x3C, 8);
  // The first match follows the literal directly, with no flag put for it. That makes 12 + 15 + 99
  // * 16 = 1611 bits, about 202 bytes, for 6401 bytes of output, well above the 30 * 202 + 1 =
  // 6061 that the size check asks for.
  for (int i = 0; i < 100; ++i) {
    if (i > 0) bits.Put(0, 1);
    bits.Put(0, 7);
    bits.Put(0xFF, 8);
  }
  const Bytes packed = bits.Take();
  Bytes runs(1 + 100 * 64, 0x3C);
  ASSERT_GT(runs.size(), 30 * packed.size() + 1);
  TTreeNode* big = AddNode(packed.data(), static_cast<int32_t>(packed.size()), "BIG.IMA",
                           tree.GetFirstNode(), tree, NodeKind::File);
  ASSERT_TRUE(UnpackNode(big, out));
  EXPECT_EQ(out, runs);
}

TEST(ResourceNode, RefusesWhatItCannotUnpackWholeAndKeepsTheOutput) {
  TNodeTree tree;
  const Bytes raw(40, 7);
  TTreeNode* node = AddResourceNode(tree, "A.LUT", raw);
  TTreeNode* dir = AddNode(nullptr, 0, "DIR", tree.GetFirstNode(), tree, NodeKind::Directory);
  struct Row {
    const char* what;
    const TTreeNode* node;
    size_t capacity;
  };
  const Row rows[] = {{.what = "stream longer than the room", .node = node, .capacity = 39},
                      {.what = "a directory", .node = dir, .capacity = 1000},
                      {.what = "no node", .node = nullptr, .capacity = 1000}};
  for (const Row& r : rows) {
    Bytes out = {0xEE};
    // The capacity bounds the unpacked size. Forty bytes into a room of 39 are refused as a whole;
    // the caller does not get the first 39.
    const ResourceStatus s = UnpackNode(r.node, out, r.capacity);
    EXPECT_FALSE(s) << r.what;
    EXPECT_EQ(s.OwnText(), kMalformedResourceMessage) << r.what;
    EXPECT_EQ(out, Bytes{0xEE}) << r.what;
  }
  // The limit is inclusive: 40 bytes fit a capacity of exactly 40.
  Bytes exact;
  EXPECT_TRUE(UnpackNode(node, exact, 40));
  EXPECT_EQ(exact, raw);
}

TEST(ResourceNode, StoreReplacesOnlySizeAndDataPackedWithEveryFeature) {
  TNodeTree tree;
  TTreeNode* node = AddResourceNode(tree, "LOGO.IMA", Bytes{1, 2, 3});
  TTreeNode* parent = node->Parent();
  Bytes raw;
  // Each seventh byte is i cut to eight bits (294 becomes 38) and the six between are 0x11, so the
  // packer meets short runs as well as changing values.
  for (int i = 0; i < 300; ++i) raw.push_back(static_cast<uint8_t>(i % 7 == 0 ? i : 0x11));
  ASSERT_TRUE(StoreInNode(node, raw));
  // Equality with the reference packer fixes the packed form byte for byte. The reference unpacker
  // later shows on its own that this form gives the input back.
  const Bytes expected = ReferencePackData(raw, 7);
  EXPECT_EQ(node->Data().Data, expected);
  EXPECT_EQ(node->Data().Size, static_cast<int32_t>(expected.size()));
  EXPECT_EQ(node->Text(), "LOGO.IMA");
  EXPECT_EQ(node->Parent(), parent);
  EXPECT_EQ(node->Data().IsDirectory, 0);
  EXPECT_EQ(ReferenceUnpackData(node->Data().Data, 100000).Data, raw);

  TTreeNode* dir = AddNode(nullptr, 0, "DIR", tree.GetFirstNode(), tree, NodeKind::Directory);
  EXPECT_FALSE(StoreInNode(dir, raw));
  EXPECT_EQ(dir->Data().Size, 0);
}

TEST(ResourceStatusText, TakesTheTableTextOrItsOwn) {
  MessageTable table;
  table.LoadBuiltins();
  // Texts set here make the expected strings for 2 and 3 independent of the built-in wording,
  // while kMsgBadPalFile still reads a built-in text.
  table.Set(2, "two");
  table.Set(3, "three");
  EXPECT_EQ(ResourceStatus::Refused(2).Text(table), "two");
  EXPECT_EQ(ResourceStatus::Refused(2).Position(), 2);
  // Several positions are joined with CR LF in the order given, not in numeric order.
  EXPECT_EQ(ResourceStatus::Refused({3, 2}).Text(table), "three\r\ntwo");
  EXPECT_EQ(ResourceStatus::Refused(kMsgBadPalFile).Text(table), "\xA1 Archivo PAL incorrecto !");
  EXPECT_EQ(ResourceStatus::Refused("mine").Text(table), "mine");
  // A status made from a text of its own has no place in the table, which -1 tells.
  EXPECT_EQ(ResourceStatus::Refused("mine").Position(), -1);
  EXPECT_EQ(ResourceStatus::Ok().Text(table), "");
  EXPECT_TRUE(ResourceStatus::Ok());
  const ResourceStatus field = ResourceStatus::FieldTooLarge("la anchura");
  EXPECT_FALSE(field);
  EXPECT_NE(field.OwnText().find("la anchura"), std::string::npos);
}

TEST(ResourceBytes, ReaderReadsBigEndianAndNeverPastTheEnd) {
  const Bytes b = {0x12, 0x34, 0x56, 0x78, 0x9A, 'h', 'i', 0, 2, 'o', 'k', 0, 3, 'a', 'b'};
  ResourceReader r(b);
  EXPECT_EQ(r.U16(), 0x1234);
  EXPECT_EQ(r.U8(), 0x56);
  // Going back to the start reads the same bytes again as one number; the Skip then passes 0x9A,
  // so the name begins at offset 5.
  r.Seek(0);
  EXPECT_EQ(r.U32(), 0x12345678u);
  r.Skip(1);
  EXPECT_EQ(r.ZeroEnded(), "hi");
  EXPECT_EQ(r.ShortString(), "ok");
  EXPECT_EQ(r.Position(), 11u);
  EXPECT_FALSE(r.Failed());
  EXPECT_EQ(r.LongString(), "");  // asks for 3 characters where two are left
  EXPECT_TRUE(r.Failed());
  // The two length bytes at 11 and 12 could be read, but the string could not, so the position
  // returns to before the length.
  EXPECT_EQ(r.Position(), 11u);

  struct Row {
    const char* what;
    size_t start;
    int read;  // 1: U8, 2: U16, 4: U32, 0: ZeroEnded, -1: ShortString, 9: Bytes(3)
  };
  // The data has 15 bytes, with the last zero at 11. From 12 there remain 3, 'a', 'b': too few for
  // a U32, no closing zero, and a length of 3 with two characters behind it.
  const Row rows[] = {{"byte at the end", 15, 1},      {"half a number", 14, 2},
                      {"three of four bytes", 12, 4},  {"name without its zero", 12, 0},
                      {"length past the end", 12, -1}, {"block past the end", 13, 9}};
  for (const Row& row : rows) {
    ResourceReader c(b, row.start);
    uint64_t got = 0;
    switch (row.read) {
      case 1:
        got = c.U8();
        break;
      case 2:
        got = c.U16();
        break;
      case 4:
        got = c.U32();
        break;
      case 0:
        got = c.ZeroEnded().size();
        break;
      case -1:
        got = c.ShortString().size();
        break;
      case 9:
        got = c.Bytes(3).size();
        break;
    }
    EXPECT_EQ(got, 0u) << row.what;
    EXPECT_TRUE(c.Failed()) << row.what;
    EXPECT_EQ(c.Position(), row.start) << row.what;
  }
  ResourceReader s(b);
  // Offset 16 is one beyond the end position 15. Remaining must give 0 there, not a wrapped
  // unsigned difference.
  s.Seek(16);
  EXPECT_TRUE(s.Failed());
  EXPECT_EQ(s.Remaining(), 0u);
}

TEST(ResourceBytes, WriterRefusesValuesThatDoNotFitTheirFields) {
  ResourceWriter w;
  w.U16(0xABCD, "uno");
  w.U8(0xFF, "dos");
  w.U32(0x01020304, "tres");
  w.ZeroEnded("x");
  w.ShortString("ab", "cuatro");
  w.LongString("c", "cinco");
  // Overwrites 0xABCD in place at offset 0 and adds nothing at the end, which is why the expected
  // data opens with 1, 2.
  w.U16At(0, 0x0102, "seis");
  EXPECT_FALSE(w.Failed());
  EXPECT_EQ(w.Data(), (Bytes{0x01, 0x02, 0xFF, 1, 2, 3, 4, 'x', 0, 2, 'a', 'b', 0, 1, 'c'}));

  struct Row {
    const char* what;
    void (*write)(ResourceWriter&);
  };
  // All but U16At try the smallest value or length that no longer fits, such as 256 for one byte
  // or 65536 characters for a two-byte length.
  const Row rows[] = {
      {"U8", [](ResourceWriter& x) { x.U8(256, "campo"); }},
      {"U16", [](ResourceWriter& x) { x.U16(65536, "campo"); }},
      {"U32", [](ResourceWriter& x) { x.U32(uint64_t{1} << 32, "campo"); }},
      {"U16At", [](ResourceWriter& x) { x.U16At(0, 70000, "campo"); }},
      {"short string", [](ResourceWriter& x) { x.ShortString(std::string(256, 'a'), "campo"); }},
      {"long string", [](ResourceWriter& x) { x.LongString(std::string(65536, 'a'), "campo"); }},
  };
  for (const Row& row : rows) {
    ResourceWriter x;
    x.U16(0x7777, "antes");
    row.write(x);
    // A second bad value after the first must not take over the report: FailedField keeps naming
    // the first field that failed.
    x.U8(300, "despues");
    EXPECT_TRUE(x.Failed()) << row.what;
    EXPECT_EQ(x.FailedField(), "campo") << row.what;
    // Two bytes from the first write, up to four for a number and one for the last write make at
    // most 7, whereas 256 characters would exceed the limit.
    EXPECT_LT(x.Size(), 8u) << row.what << ": the characters were written all the same";
  }
}

}  // namespace
}  // namespace tessera
