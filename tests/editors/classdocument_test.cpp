/*
 * Each test opens a ClassDocument on a class resource built in memory from a ClassSpec and held by
 * a node of the test tree. Edits go to the selected variable, or to the class name, and stay
 * inside the document; Modified turns true when an edit changes something. Ok then writes the
 * whole class back to the node, which the tests unpack and compare with a file built from the
 * expected spec. Type names, dialog messages and the image's modified flag are reached through the
 * shared test context.
 */
#include "editors/classdocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/editortestcontext.h"
#include "fixtures/pack_reference.h"
#include "fixtures/resourcefixture.h"
#include "fixtures/textfixtures.h"

namespace tessera {
namespace {

using Bytes = std::vector<uint8_t>;
using Number = ClassDocument::Number;
using testing::ClassSpec;
using testing::ClassVarSpec;

// Node bytes are compared after unpacking, by an unpacker kept with the test fixtures, so a test
// depends on the contents and not on how they were packed.
Bytes Unpacked(const TTreeNode* node) {
  return testing::ReferenceUnpackData(node->Data().Data, 1 << 20).Data;
}

// The variables differ in how their lengths are bounded: A keeps Len1 in one byte, B needs two
// bytes for its 300 and uses Len2 as the lower-case flag, and C has two lengths of at most 15
// each.
ClassSpec ThreeVariables() {
  ClassSpec s;
  s.ClassName = "PLAYER";
  s.Vars = {{.Name = "A", .Type = 2, .Len1 = 3},
            {.Name = "B", .Type = 0, .Len1 = 300, .Len2 = 1},
            {.Name = "C", .Type = 3, .Len1 = 5, .Len2 = 2}};
  return s;
}

class ClassDocumentTest : public ::testing::Test {
 protected:
  // Names the types first so that expected texts such as "T3" are known. Each call adds another
  // node and points node_ at it, so after a second Open node_ no longer belongs to the first
  // document.
  std::unique_ptr<ClassDocument> Open(const ClassSpec& spec) {
    for (int t = 0; t < kVariableTypeCount; ++t) {
      ctx_.app.VariableTypes[static_cast<size_t>(t)].Name = "T" + std::to_string(t);
    }
    node_ = testing::AddResourceNode(ctx_.tree, "VARS.cla", testing::ClassFile(spec));
    return ClassDocument::Open(ctx_, *node_);
  }
  std::vector<std::string> Names(const ClassDocument& d) const {
    std::vector<std::string> names;
    for (const TClassVariable& v : d.Class().Vars) names.push_back(v.Name);
    return names;
  }

  // As a fixture member the context outlives the documents, which are locals of the test bodies
  // and were opened on it.
  testing::TestEditorContext ctx_;
  TTreeNode* node_ = nullptr;
};

TEST_F(ClassDocumentTest, RowsShowNumberNameAndTypeName) {
  auto d = Open(ThreeVariables());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Selected(), 0);
  // Row numbers are shown as four upper-case hexadecimal digits, so 10 becomes 000A.
  EXPECT_EQ(d->NumberText(10), "000A");
  EXPECT_EQ(d->TypeName(3), "T3");
  // A type number without a name yields a placeholder text instead of reading past the names.
  EXPECT_EQ(d->TypeName(40), "???");
  EXPECT_FALSE(d->Modified);
}

TEST_F(ClassDocumentTest, TheTypeListOffersOnlyTheTypesTheFileStores) {
  auto d = Open(ThreeVariables());
  const std::vector<std::string> items = d->TypeItems();
  // Types 0 to 10 make 11 items, each labelled with its hexadecimal digit, hence "A" for type 10.
  ASSERT_EQ(items.size(), 11u);
  EXPECT_EQ(items[0], "0 - T0");
  EXPECT_EQ(items[10], "A - T10");
  d->SetType(11);
  d->SetType(16);
  EXPECT_EQ(d->Variable(0).Type, 2) << "a type past 10 is never set";
  EXPECT_FALSE(d->Modified);
}

TEST_F(ClassDocumentTest, NamesHoldOnlyTheirCharacterSet) {
  struct Row {
    const char* Name;
    bool Valid;
  };
  // Letters, digits, underscore, point and plus pass; space, minus, tab, a byte above 0x7F and the
  // empty name do not. The "\xD1" literal is split because the following "a" is a hexadecimal
  // digit and would be read as part of the escape.
  for (const Row& r : {Row{"MY_VAR.2", true}, Row{"a+b", true}, Row{"Z9", true},
                       Row{"MY VAR", false}, Row{"", false}, Row{"N-1", false},
                       Row{"\xD1"
                           "ame",
                           false},
                       Row{"x\ty", false}}) {
    EXPECT_EQ(ClassDocument::ValidName(r.Name), r.Valid) << r.Name;
  }
  auto d = Open(ThreeVariables());
  EXPECT_FALSE(d->SetName("MY VAR"));
  EXPECT_EQ(d->Variable(0).Name, "A");
  EXPECT_FALSE(d->Modified) << "a refused name is no edit";
  EXPECT_TRUE(d->SetName("A"));
  EXPECT_FALSE(d->Modified) << "the same name again changes nothing";
  EXPECT_TRUE(d->SetName("MY_VAR.2"));
  EXPECT_EQ(d->Variable(0).Name, "MY_VAR.2");
  EXPECT_TRUE(d->Modified);
}

TEST_F(ClassDocumentTest, AnEmptyClassNameIsRefused) {
  auto d = Open(ThreeVariables());
  EXPECT_FALSE(d->SetClassName(""));
  EXPECT_EQ(d->Class().ClassName, "PLAYER");
  EXPECT_FALSE(d->Modified);
  // The class name has a looser rule than a variable name: the space and "!" are accepted here.
  EXPECT_TRUE(d->SetClassName("a b!"));
  EXPECT_EQ(d->Class().ClassName, "a b!");
  EXPECT_TRUE(d->Modified);
}

TEST_F(ClassDocumentTest, TypingKeepsDigitsAndTheCaretInPlace) {
  struct Row {
    const char* Typed;
    int Caret;
    const char* Digits;
    int CaretAfter;
  };
  // The caret moves left by the number of characters dropped before it: in "12a3" with the caret
  // at 3 only "a" is lost, giving 2. The "\xB2" literal is split so that the 7 stays a character
  // of its own.
  for (const Row& r : {Row{"12a3", 3, "123", 2}, Row{"12a3", 4, "123", 3}, Row{"x", 1, "", 0},
                       Row{"4 5", 0, "45", 0},
                       Row{"\xB2"
                           "7",
                           2, "7", 1}}) {
    // DigitsOnly changes the caret it is given, so it works on a copy and the row keeps the
    // starting value.
    int caret = r.Caret;
    EXPECT_EQ(ClassDocument::DigitsOnly(r.Typed, caret), r.Digits) << r.Typed;
    EXPECT_EQ(caret, r.CaretAfter) << r.Typed;
  }
}

// Each number field holds what its bytes in the file hold for the variable's type.
TEST_F(ClassDocumentTest, NumbersAreBoundedByTheirFields) {
  struct Row {
    int Type;
    Number Field;
    int32_t Max;
  };
  // The limits follow the stored width: 65535 for two bytes, 255 for one byte and 15 for four
  // bits. The same field can differ by type, as Len1 does between types 0, 2 and 3.
  for (const Row& r :
       {Row{0, Number::Len1, 65535}, Row{0, Number::Len2, 255}, Row{9, Number::Len1, 65535},
        Row{2, Number::Len1, 255}, Row{5, Number::Len1, 255}, Row{3, Number::Len1, 15},
        Row{3, Number::Len2, 15}, Row{10, Number::Len2, 15}, Row{4, Number::Dim1, 65535},
        Row{3, Number::Dim2, 65535}}) {
    EXPECT_EQ(ClassDocument::MaxNumber(r.Type, r.Field), r.Max) << r.Type;
  }

  auto d = Open(ThreeVariables());
  d->Select(2);  // type 3
  // 16 is one past the limit of type 3, so the message appears, the old 5 stays and no edit is
  // recorded.
  EXPECT_EQ(d->SetNumber(Number::Len1, "16"), ClassDocument::NumberResult::TooLarge);
  ASSERT_EQ(ctx_.prompt.Messages.size(), 1u);
  EXPECT_EQ(ctx_.prompt.Messages[0].Text, "\xA1 El valor m\xE1ximo de este campo es 15 !");
  EXPECT_EQ(d->NumberValue(Number::Len1), 5);
  EXPECT_FALSE(d->Modified);
  EXPECT_EQ(d->SetNumber(Number::Len1, ""), ClassDocument::NumberResult::Empty);
  // The limit itself is still accepted.
  EXPECT_EQ(d->SetNumber(Number::Len1, "15"), ClassDocument::NumberResult::Stored);
  EXPECT_EQ(d->NumberValue(Number::Len1), 15);
  EXPECT_TRUE(d->Modified);
  d->Select(1);  // type 0
  EXPECT_EQ(d->SetNumber(Number::Dim1, "65536"), ClassDocument::NumberResult::TooLarge);
  EXPECT_EQ(d->SetNumber(Number::Dim1, "99999"), ClassDocument::NumberResult::TooLarge);
  EXPECT_EQ(d->SetNumber(Number::Dim1, "4"), ClassDocument::NumberResult::Stored);
  EXPECT_EQ(d->Variable(1).Dim1, 4);
}

TEST_F(ClassDocumentTest, ShownFieldsFollowTheType) {
  for (int t = 0; t <= 10; ++t) {
    const bool lower = t == 0 || t == 1 || t == 6 || t == 8;
    EXPECT_EQ(ClassDocument::ShowsLowerCase(t), lower) << t;
    EXPECT_EQ(ClassDocument::ShowsPrecision(t), t == 3) << t;
  }
}

TEST_F(ClassDocumentTest, TypeAndLowerCaseFlag) {
  auto d = Open(ThreeVariables());
  d->Select(1);
  // B was opened with Len2 = 1, which is the flag for type 0, so setting it to true changes
  // nothing.
  d->SetLowerCase(true);
  EXPECT_FALSE(d->Modified) << "the flag was set already";
  d->SetLowerCase(false);
  EXPECT_EQ(d->Variable(1).Len2, 0);
  EXPECT_TRUE(d->Modified);

  ClassSpec arrays;
  arrays.ClassName = "K";
  // Dim1 and Dim2 are both given, so the variable opens with two dimensions. Changing its type
  // from 0 to 2 then drops them and leaves a plain variable.
  arrays.Vars = {{.Name = "M", .Type = 0, .Len1 = 1, .Array = true, .Dim1 = 3, .Dim2 = 2}};
  auto e = Open(arrays);
  ASSERT_EQ(e->Variable(0).Dims, 2);
  e->SetType(2);
  EXPECT_EQ(e->Variable(0).Type, 2);
  EXPECT_EQ(e->Variable(0).Dims, 0);
  EXPECT_TRUE(e->Modified);
}

TEST_F(ClassDocumentTest, NewDeleteAndMoveChooseTheRowTheEditorShows) {
  auto d = Open(ThreeVariables());
  d->Select(2);
  d->NewVariable();
  EXPECT_EQ(Names(*d), (std::vector<std::string>{"A", "B", "C", "NUEVA_VAR"}));
  EXPECT_EQ(d->Selected(), 3) << "the new last row";
  EXPECT_EQ(d->Variable(3).Type, 2);
  EXPECT_EQ(d->Variable(3).Len1, 10);

  d->Select(0);
  // After a deletion the row before the deleted one is selected, but never one below 0: deleting
  // row 0 leaves 0 selected, deleting row 2 leaves 1.
  EXPECT_TRUE(d->DeleteVariable());
  EXPECT_EQ(Names(*d), (std::vector<std::string>{"B", "C", "NUEVA_VAR"}));
  EXPECT_EQ(d->Selected(), 0) << "the new first row";
  d->Select(2);
  EXPECT_TRUE(d->DeleteVariable());
  EXPECT_EQ(d->Selected(), 1) << "the row before the deleted one";

  d->MoveVariable(0, 1);
  EXPECT_EQ(Names(*d), (std::vector<std::string>{"C", "B"}));
  EXPECT_EQ(d->Selected(), 1);
  d->Select(0);
  EXPECT_TRUE(d->DeleteVariable());
  EXPECT_FALSE(d->DeleteVariable()) << "the last variable stays";
  EXPECT_EQ(Names(*d), (std::vector<std::string>{"B"}));
}

TEST_F(ClassDocumentTest, DraggingTheFirstRowBelowTheThirdRenumbers) {
  auto d = Open(ThreeVariables());
  // The second argument is the row where the variable ends up: A leaves row 0 and lands on row 2,
  // while B and C move up by one.
  d->MoveVariable(0, 2);
  EXPECT_EQ(Names(*d), (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_TRUE(d->Modified);
  EXPECT_EQ(d->NumberText(2), "0002");
}

TEST_F(ClassDocumentTest, AClassWithoutVariablesGetsItsFirstOne) {
  ClassSpec s;
  s.ClassName = "EMPTY";
  auto d = Open(s);
  ASSERT_NE(d, nullptr);
  // With no variable the selection is -1. Edits that need a selected variable then do nothing, and
  // SetNumber answers Empty although its text holds a digit.
  EXPECT_EQ(d->Selected(), -1);
  EXPECT_FALSE(d->SetName("X"));
  EXPECT_EQ(d->SetNumber(Number::Len1, "4"), ClassDocument::NumberResult::Empty);
  EXPECT_FALSE(d->DeleteVariable());
  EXPECT_FALSE(d->Modified);
  d->NewVariable();
  EXPECT_EQ(d->Selected(), 0);
  EXPECT_EQ(d->Variable(0).Name, "NUEVA_VAR");
}

TEST_F(ClassDocumentTest, OkWritesTheEditedClass) {
  auto d = Open(ThreeVariables());
  d->Select(0);
  d->SetName("LIVES");
  d->SetNumber(Number::Len1, "7");
  d->Select(2);
  d->SetNumber(Number::Len2, "9");
  d->SetClassName("HERO");
  // Cleared first, so that a true value afterwards can come only from Ok.
  ctx_.app.FirmwareModified = false;
  d->Ok();
  EXPECT_FALSE(d->Modified);
  EXPECT_TRUE(ctx_.app.FirmwareModified);
  // Repeating the edits on the spec and comparing whole files also shows that the untouched fields
  // survive the save.
  ClassSpec expected = ThreeVariables();
  expected.ClassName = "HERO";
  expected.Vars[0].Name = "LIVES";
  expected.Vars[0].Len1 = 7;
  expected.Vars[2].Len2 = 9;
  EXPECT_EQ(Unpacked(node_), testing::ClassFile(expected));
}

TEST_F(ClassDocumentTest, OkRefusesAValueThatATypeChangeLeftTooLarge) {
  auto d = Open(ThreeVariables());
  d->Select(1);
  d->SetType(2);  // Len1 300 does not fit the one byte of type 2
  const Bytes before = Unpacked(node_);
  // The size check fails before the node is written, so the old bytes remain, and Modified stays
  // true because the edits are still unsaved.
  EXPECT_THROW(d->Ok(), std::runtime_error);
  EXPECT_EQ(Unpacked(node_), before);
  EXPECT_TRUE(d->Modified);
}

}  // namespace
}  // namespace tessera
