/*
 * Builds class resources from hand-written bytes or from a ClassFile specification, reads them
 * with TMHWClass::Create, and checks the variables, the bytes that SaveToNode puts back and the
 * text of the listing. Reading fills the public Vars, which tests and edit methods change in
 * memory; the node keeps its old bytes until a save succeeds. A refused save or edit must leave
 * the node or the variables as they were. Several tests put a variable with a known value after
 * the one under test, since descriptors and names have varying lengths and one misread would shift
 * what follows.
 */
#include "resources/class.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/resourcefixture.h"
#include "fixtures/textfixtures.h"

namespace tessera {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::AddResourceNode;
using testing::ClassFile;
using testing::ClassSpec;
using testing::ClassVarSpec;

// Provides the texts that InsertVariable and WriteListing take as an argument; the Spanish names
// and labels expected below depend on LoadBuiltins having run.
MessageTable Builtins() {
  MessageTable m;
  m.LoadBuiltins();
  return m;
}

std::vector<std::string> Names(const TMHWClass& c) {
  std::vector<std::string> n;
  for (const TClassVariable& v : c.Vars) n.push_back(v.Name);
  return n;
}

TEST(ClassResource, EncodesThePlayerExampleWithTheReservedBytesAsRead) {
  // A 14-byte header comes first: the count 1, six reserved bytes, then three sizes, high byte
  // first. Those are 2 for the descriptor 02 03, 7 for "PLAYER" with its zero and 6 for "LIVES"
  // with its zero. Two zero bytes close the file, so 14 + 2 + 7 + 6 + 2 = 31 bytes.
  const Bytes stored = {0x00, 0x01, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x00, 0x02, 0x00,
                        0x07, 0x00, 0x06, 0x02, 0x03, 'P',  'L',  'A',  'Y',  'E',  'R',
                        0x00, 'L',  'I',  'V',  'E',  'S',  0x00, 0x00, 0x00};
  TNodeTree tree;
  TTreeNode* node = AddResourceNode(tree, "PLAYER.CLA", stored);
  auto cls = TMHWClass::Create(node);
  ASSERT_TRUE(cls);
  EXPECT_EQ(cls->ClassName, "PLAYER");
  ASSERT_EQ(cls->VarCount(), 1);
  EXPECT_EQ(cls->Vars[0], (TClassVariable{.Name = "LIVES", .Type = 2, .Len1 = 3}));
  ASSERT_TRUE(cls->SaveToNode());
  EXPECT_EQ(testing::NodeBytes(node), stored);
  EXPECT_EQ(cls->DataSize(), static_cast<int32_t>(stored.size()));
}

TEST(ClassResource, DescriptorsOfEachTypeGroupRoundTrip) {
  // The spec goes into the fixture, the descriptor is what the fixture must make of it, and the
  // last field is what the reader must return.
  struct Row {
    const char* what;
    ClassVarSpec spec;
    Bytes descriptor;
    TClassVariable read;
  };
  // In the first descriptor byte 0x80 marks an array, 0x40 is set for some types and the low bits
  // hold the type: 0xC5 is 0x80 + 0x40 + 5. Type 3 packs Len2 * 16 + Len1, so 2 and 5 give 0x25.
  // For type 0, Len2 comes before the two bytes of Len1, 01 2C = 300. Array sizes follow as two
  // 16-bit values, and a Dim2 of 1 reads back as one dimension.
  const Row rows[] = {
      {"type 0, Len1 300, lower case, one dimension of 4",
       {.Name = "A", .Type = 0, .Len1 = 300, .Len2 = 1, .Array = true, .Dim1 = 4, .Dim2 = 1},
       {0xC0, 0x01, 0x01, 0x2C, 0x00, 0x04, 0x00, 0x01},
       {.Name = "A", .Type = 0, .Dims = 1, .Dim1 = 4, .Len1 = 300, .Len2 = 1}},
      {"type 3 packs its two values in one byte, bit 6 clear",
       {.Name = "B", .Type = 3, .Len1 = 5, .Len2 = 2},
       {0x03, 0x25},
       {.Name = "B", .Type = 3, .Len1 = 5, .Len2 = 2}},
      {"type 10 the same with bit 6 set",
       {.Name = "C", .Type = 10, .Len1 = 15, .Len2 = 15},
       {0x4A, 0xFF},
       {.Name = "C", .Type = 10, .Len1 = 15, .Len2 = 15}},
      {"type 5, two dimensions",
       {.Name = "D", .Type = 5, .Len1 = 200, .Array = true, .Dim1 = 3, .Dim2 = 7},
       {0xC5, 0xC8, 0x00, 0x03, 0x00, 0x07},
       {.Name = "D", .Type = 5, .Dims = 2, .Dim1 = 3, .Dim2 = 7, .Len1 = 200}},
      {"type 9",
       {.Name = "E", .Type = 9, .Len1 = 0xFFFF, .Len2 = 0xFF},
       {0x49, 0xFF, 0xFF, 0xFF},
       {.Name = "E", .Type = 9, .Len1 = 0xFFFF, .Len2 = 0xFF}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The variable sits between two others, so that a descriptor read at the wrong length
    // misreads the one after it.
    const ClassSpec spec{.ClassName = "K",
                         .Vars = {{.Name = "PRE", .Type = 2, .Len1 = 1},
                                  row.spec,
                                  {.Name = "POST", .Type = 2, .Len1 = 9}}};
    const Bytes file = ClassFile(spec);
    // Offset 16 skips the 14-byte header and the two-byte descriptor of PRE. Checking the fixture
    // against literal bytes first means that the round trip below cannot pass on an encoding that
    // fixture and reader both get wrong.
    ASSERT_EQ(Bytes(file.begin() + 16, file.begin() + 16 + row.descriptor.size()), row.descriptor);
    TNodeTree tree;
    TTreeNode* node = AddResourceNode(tree, "K.CLA", file);
    auto cls = TMHWClass::Create(node);
    ASSERT_TRUE(cls);
    ASSERT_EQ(cls->VarCount(), 3);
    EXPECT_EQ(cls->Vars[1], row.read);
    EXPECT_EQ(cls->Vars[2], (TClassVariable{.Name = "POST", .Type = 2, .Len1 = 9}));
    ASSERT_TRUE(cls->SaveToNode());
    EXPECT_EQ(testing::NodeBytes(node), file);
  }
}

TEST(ClassResource, ArraysOfOneElementAndEmptyClassesStoreTheShortForm) {
  const Bytes first =
      ClassFile({.ClassName = "EMPTY", .Vars = {{.Name = "X", .Type = 2, .Len1 = 4}}});
  TNodeTree tree;
  TTreeNode* node = AddResourceNode(tree, "E.CLA", first);
  auto cls = TMHWClass::Create(node);
  ASSERT_TRUE(cls);
  cls->Vars[0].Dims = 1;  // not consulted: one element is no array
  ASSERT_TRUE(cls->SaveToNode());
  // A second object reads the node, because the first still has the Dims value of 1 set by hand.
  auto again = TMHWClass::Create(node);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Vars[0].Dims, 0);
  // Byte 14 is the first descriptor byte. 0x02 is the bare type, without the 0x80 that would
  // announce array sizes.
  EXPECT_EQ(testing::NodeBytes(node)[14], 0x02);

  cls->Vars.clear();
  ASSERT_TRUE(cls->SaveToNode());
  // With no variables the descriptor and name sizes are both 0, and the class name still takes 6
  // bytes: 14 + 6 + 2 = 22. The six reserved bytes are the ones read at the start.
  const Bytes expected = {0x00, 0x00, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x00, 0x00, 0x00,
                          0x06, 0x00, 0x00, 'E',  'M',  'P',  'T',  'Y',  0x00, 0x00, 0x00};
  EXPECT_EQ(testing::NodeBytes(node), expected);
  EXPECT_EQ(cls->DataSize(), static_cast<int32_t>(expected.size()));
  // DataSize() follows the new contents, but Buffer() still returns the bytes as first read, even
  // after two saves.
  EXPECT_EQ(cls->Buffer(), first);
}

TEST(ClassResource, NamesOfSixteenCharactersAndMoreReadWhole) {
  // The names have 14, 16, 19 and 4 characters. They run to their zero byte, so cutting one at a
  // fixed width would make the next name start in the middle of it.
  const ClassSpec spec{.ClassName = "CLASSNAME_OF_16C",
                       .Vars = {{.Name = "FOURTEEN_CHARS", .Type = 2, .Len1 = 1},
                                {.Name = "SIXTEEN_CHARS_XY", .Type = 2, .Len1 = 2},
                                {.Name = "A_NAME_OF_TWENTY_CH", .Type = 2, .Len1 = 3},
                                {.Name = "LAST", .Type = 2, .Len1 = 4}}};
  TNodeTree tree;
  TTreeNode* node = AddResourceNode(tree, "LONG.CLA", ClassFile(spec));
  auto cls = TMHWClass::Create(node);
  ASSERT_TRUE(cls);
  EXPECT_EQ(cls->ClassName, "CLASSNAME_OF_16C");
  EXPECT_EQ(Names(*cls), (std::vector<std::string>{"FOURTEEN_CHARS", "SIXTEEN_CHARS_XY",
                                                   "A_NAME_OF_TWENTY_CH", "LAST"}));
  ASSERT_TRUE(cls->SaveToNode());
  EXPECT_EQ(testing::NodeBytes(node), ClassFile(spec));
}

TEST(ClassResource, TypesWithoutAKnownEncodingReadButDoNotSave) {
  // Types 11 to 15 take one parameter byte and keep no lengths.
  const ClassSpec spec{.ClassName = "T",
                       .Vars = {{.Name = "ODD", .Type = 12, .Parameter = 0x77},
                                {.Name = "NEXT", .Type = 2, .Len1 = 6}}};
  TNodeTree tree;
  TTreeNode* node = AddResourceNode(tree, "T.CLA", ClassFile(spec));
  const Bytes before = node->Data().Data;
  auto cls = TMHWClass::Create(node);
  ASSERT_TRUE(cls);
  EXPECT_EQ(cls->Vars[0], (TClassVariable{.Name = "ODD", .Type = 12}));
  EXPECT_EQ(cls->Vars[1], (TClassVariable{.Name = "NEXT", .Type = 2, .Len1 = 6}));
  const ResourceStatus saved = cls->SaveToNode();
  EXPECT_FALSE(saved);
  // The refusal names the offending variable by its index, counted from 0.
  EXPECT_NE(saved.OwnText().find("el tipo de la variable 0"), std::string::npos);
  EXPECT_EQ(node->Data().Data, before);
}

TEST(ClassResource, EditsMoveWholeVariablesAndCheckTheirIndices) {
  const MessageTable messages = Builtins();
  ClassSpec spec{.ClassName = "M"};
  for (const char* n : {"A", "B", "C", "D"}) spec.Vars.push_back({.Name = n, .Type = 2});
  TNodeTree tree;
  auto cls = TMHWClass::Create(AddResourceNode(tree, "M.CLA", ClassFile(spec)));
  ASSERT_TRUE(cls);
  // Marks A with a value of its own, so that the check after the move shows the whole variable
  // travelled and not just its name.
  cls->Vars[0].Len1 = 77;
  using Names4 = std::vector<std::string>;
  // The second argument is the position the variable ends up in, counted after its removal: A
  // moved from 0 to 2 leaves B, C, A, D.
  ASSERT_TRUE(cls->MoveVariable(0, 2));
  EXPECT_EQ(Names(*cls), (Names4{"B", "C", "A", "D"}));
  EXPECT_EQ(cls->Vars[2].Len1, 77);
  ASSERT_TRUE(cls->MoveVariable(2, 0));
  ASSERT_TRUE(cls->MoveVariable(3, 1));
  EXPECT_EQ(Names(*cls), (Names4{"A", "D", "B", "C"}));

  // The new variable goes after the given index, so -1 puts it first and 4, the last index of the
  // five, puts it at the end. Two variables may share the default name.
  ASSERT_TRUE(cls->InsertVariable(-1, messages));
  EXPECT_EQ(
      cls->Vars[0],
      (TClassVariable{
          .Name = "NUEVA_VAR", .Type = 2, .Dims = 0, .Dim1 = 1, .Dim2 = 1, .Len1 = 10, .Len2 = 0}));
  ASSERT_TRUE(cls->InsertVariable(4, messages));
  ASSERT_TRUE(cls->DeleteVariable(1));
  EXPECT_EQ(Names(*cls), (Names4{"NUEVA_VAR", "D", "B", "C", "NUEVA_VAR"}));
  EXPECT_EQ(cls->VarCount(), 5);

  const std::vector<TClassVariable> kept = cls->Vars;
  // With five variables an insert accepts -1 to 4, while delete and move accept 0 to 4. The values
  // here lie one step outside those ranges.
  EXPECT_FALSE(cls->InsertVariable(5, messages));
  EXPECT_FALSE(cls->InsertVariable(-2, messages));
  EXPECT_FALSE(cls->DeleteVariable(5));
  EXPECT_FALSE(cls->DeleteVariable(-1));
  EXPECT_FALSE(cls->MoveVariable(0, 5));
  EXPECT_FALSE(cls->MoveVariable(-1, 0));
  EXPECT_EQ(cls->Vars, kept);
}

TEST(ClassResource, ListsEachVariableWithItsNumberInHex) {
  MessageTable messages = Builtins();
  TVariableTypeTable types;
  for (int t = 0; t < kVariableTypeCount; ++t) types[t].Name = "type" + std::to_string(t);
  ClassSpec spec{.ClassName = "GAME"};
  // Ten variables take the numbers 000 to 009, which makes COUNT number 00A and tells hexadecimal
  // from decimal.
  for (int i = 0; i < 10; ++i) spec.Vars.push_back({.Name = "V" + std::to_string(i), .Type = 9});
  spec.Vars.push_back({.Name = "COUNT", .Type = 2, .Len1 = 12});
  spec.Vars.push_back({.Name = "FLAG", .Type = 8, .Len1 = 3, .Len2 = 1});
  spec.Vars.push_back({.Name = "REAL", .Type = 3, .Len1 = 6, .Len2 = 2});
  TNodeTree tree;
  TTreeNode* root = AddNode(nullptr, 0, "image.bin", nullptr, tree, NodeKind::Root);
  // The listing prints the name of the node's parent as the directory, so this test builds the
  // tree by hand.
  TTreeNode* dir = AddNode(nullptr, 0, "GAMES", root, tree, NodeKind::Directory);
  // AddNode is given the contents in packed form, as file nodes hold them.
  const Bytes packed = testing::LiteralPack(ClassFile(spec));
  TTreeNode* node = AddNode(packed.data(), static_cast<int32_t>(packed.size()), "GAME.CLA", dir,
                            tree, NodeKind::File);
  auto cls = TMHWClass::Create(node);
  ASSERT_TRUE(cls);
  // The line already present must survive, since WriteListing appends to the vector.
  std::vector<std::string> lines = {"before"};
  cls->WriteListing(lines, messages, types);

  // The labels are single-byte text: FA is u and F3 is o with an acute accent. The count of
  // variables is decimal, unlike their numbers. A hex escape swallows any hex digits after it, so
  // a label with a letter from a to f next would need its literal split.
  const std::vector<std::string> head = {
      "before",           std::string(41, '-'),        "Directorio : GAMES",
      "Clase : GAME.CLA", "Nombre de la clase : GAME", "N\xFAmero de variables : 13",
  };
  ASSERT_GE(lines.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
  // The last line of a block depends on the type: type 2 stops at the first length, type 8 shows
  // Len2 as True, and type 3 shows it as a precision. The blocks have 7, 8 and 8 lines.
  const std::vector<std::string> tail = {
      std::string(17, '-'),
      "Nombre Variable 00A : COUNT",
      "Tipo Variable 00A : type2",
      "N\xFAmero de dimensiones Variable 00A : 0",
      "Dimensi\xF3n1 Variable 00A : 1",
      "Dimensi\xF3n2 Variable 00A : 1",
      "Longitud1 Variable 00A : 12",
      std::string(17, '-'),
      "Nombre Variable 00B : FLAG",
      "Tipo Variable 00B : type8",
      "N\xFAmero de dimensiones Variable 00B : 0",
      "Dimensi\xF3n1 Variable 00B : 1",
      "Dimensi\xF3n2 Variable 00B : 1",
      "Longitud1 Variable 00B : 3",
      "Min\xFAsculas Variable 00B : True",
      std::string(17, '-'),
      "Nombre Variable 00C : REAL",
      "Tipo Variable 00C : type3",
      "N\xFAmero de dimensiones Variable 00C : 0",
      "Dimensi\xF3n1 Variable 00C : 1",
      "Dimensi\xF3n2 Variable 00C : 1",
      "Longitud1 Variable 00C : 6",
      "Precisi\xF3n Variable 00C : 2",
  };
  // Ten blocks of seven lines for the type-9 variables come between.
  ASSERT_EQ(lines.size(), head.size() + 10 * 7 + tail.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - tail.size(), lines.end()), tail);
  EXPECT_EQ(lines[head.size() + 1], "Nombre Variable 000 : V0");

  // A type past the table lists as an unnamed type.
  cls->Vars[0].Type = 40;
  lines.clear();
  cls->WriteListing(lines, messages, types);
  EXPECT_EQ(lines[7], "Tipo Variable 000 : ???");
}

}  // namespace
}  // namespace tessera
