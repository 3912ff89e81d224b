// Damaged files and values that do not fit their fields, for the string list, class and
// application resources: each is refused with its message, reads nothing outside the file and
// leaves the node as it was.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/resourcefixture.h"
#include "fixtures/textfixtures.h"
#include "resources/application.h"
#include "resources/class.h"
#include "resources/stringlist.h"

namespace tessera {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::AddResourceNode;
using testing::ApplicationFile;
using testing::ClassFile;
using testing::PutBE;

// Selects the resource class whose Create is tried on a file, so one table of rows can cover all
// three.
enum class Kind { Strings, Class, Application };

// Reports only whether an object was made. The object is destroyed before the return, so a caller
// can compare the node knowing that nothing still holds it open.
bool Opens(Kind kind, TTreeNode* node, ResourceStatus& why) {
  switch (kind) {
    case Kind::Strings:
      return TMHWStringsList::Create(node, &why) != nullptr;
    case Kind::Class:
      return TMHWClass::Create(node, &why) != nullptr;
    case Kind::Application:
      return TMHWApplication::Create(node, &why) != nullptr;
  }
  return false;
}

// Takes its bytes by value, so the whole file stays usable for other rows. n must not exceed the
// size, or the subtraction wraps round to a huge length.
Bytes Cut(Bytes b, size_t n) {
  b.resize(b.size() - n);
  return b;
}

// Overwrites bytes in place and keeps the length. at() throws when a position lies past the end,
// so a wrong offset in a row stops the test instead of writing outside the vector.
Bytes With(Bytes b, size_t at, std::initializer_list<uint8_t> bytes) {
  for (uint8_t x : bytes) b.at(at++) = x;
  return b;
}

TEST(TextResourceRefusals, DamagedFilesAreRefusedAsMalformed) {
  // As bytes: 00 04 00 07, then 02 A B and 03 C D E, 11 in all. Writing 00 FF at position 2
  // therefore sends the second string to 255, far past the end.
  const Bytes twoStrings = testing::StringListFile({"AB", "CDE"}, false);
  // Two-byte lengths make this 13 bytes, with the second string at 4 + 2 + 2 = 8. Cutting 4 leaves
  // 9 bytes, so just one byte of that string's length remains.
  const Bytes longStrings = testing::StringListFile({"AB", "CDE"}, true);
  const Bytes cls = ClassFile({.ClassName = "PLAYER",
                               .Vars = {{.Name = "LIVES", .Type = 0, .Len1 = 3},
                                        {.Name = "GRID", .Type = 2, .Array = true, .Dim1 = 3}}});
  // The positions used below follow from these texts. The first script's length is at 2, and with
  // two-byte lengths the three texts end at 2 + (2 + 4) + (2 + 4) + (2 + 3) = 19, where the class
  // count stands. Changing a text here moves the later positions.
  const Bytes app = ApplicationFile("INIT", "EXIT", "PAL", {"A", "B"}, {"comment"});
  struct Row {
    const char* what;
    Kind kind;
    Bytes file;
  };
  // The cuts of the class file at 13, 17, 22 and 28 bytes stop inside successive parts of it, so
  // each reaches a different length check. They depend on the names and variables chosen above.
  const std::vector<Row> rows = {
      {"string list of one byte", Kind::Strings, {0x00}},
      {"offset table longer than the file", Kind::Strings, {0x01, 0x00, 0x00, 0x06, 0x01, 'A'}},
      {"string offset past the end", Kind::Strings, With(twoStrings, 2, {0x00, 0xFF})},
      {"short string longer than the rest", Kind::Strings, Cut(twoStrings, 1)},
      {"long string longer than the rest", Kind::Strings, Cut(longStrings, 1)},
      {"long length cut in half", Kind::Strings, With(Cut(longStrings, 4), 2, {0x00, 0x08})},
      {"class shorter than its header", Kind::Class, Bytes(cls.begin(), cls.begin() + 13)},
      {"class promising 65535 variables", Kind::Class, With(cls, 0, {0xFF, 0xFF})},
      {"descriptor cut short", Kind::Class, Bytes(cls.begin(), cls.begin() + 17)},
      {"array dimensions cut short", Kind::Class, Bytes(cls.begin(), cls.begin() + 22)},
      {"class name without its zero byte", Kind::Class, Bytes(cls.begin(), cls.begin() + 28)},
      {"last variable name without its zero byte", Kind::Class, Cut(cls, 3)},
      {"application of one byte", Kind::Application, {0x00}},
      {"script name longer than the file", Kind::Application, With(app, 2, {0x7F, 0xFF})},
      {"class count past the texts", Kind::Application, With(app, 19, {0xFF, 0xFF})},
      {"no room for the reserved bytes", Kind::Application, Bytes(app.begin(), app.begin() + 30)},
      {"comment cut short", Kind::Application, Bytes(app.begin(), app.begin() + 45)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TNodeTree tree;
    TTreeNode* node = AddResourceNode(tree, "X.BIN", row.file);
    // A copy of what the node holds, taken before opening, so that a refusal which altered the
    // node would show.
    const Bytes stored = node->Data().Data;
    ResourceStatus why;
    EXPECT_FALSE(Opens(row.kind, node, why));
    EXPECT_FALSE(why);
    EXPECT_EQ(why.OwnText(), kMalformedResourceMessage);
    EXPECT_EQ(node->Data().Data, stored);
  }
  // The same files whole open, so each row fails for its damage alone.
  for (const auto& [kind, file] :
       {std::pair{Kind::Strings, twoStrings}, std::pair{Kind::Strings, longStrings},
        std::pair{Kind::Class, cls}, std::pair{Kind::Application, app}}) {
    TNodeTree tree;
    ResourceStatus why;
    EXPECT_TRUE(Opens(kind, AddResourceNode(tree, "X.BIN", file), why));
  }
}

struct Outcome {
  ResourceStatus Saved;
  // False until the comparison has been made, so an outcome that never got as far as saving cannot
  // pass.
  bool NodeKept = false;
};

// Makes the object of a file, edits it and saves it.
template <class Object>
std::function<Outcome()> EditThenSave(Bytes file, std::function<void(Object&)> edit) {
  // Captures the file and the edit by value, because the rows are built first and run later, after
  // the arguments of this call are gone. Each run makes its own tree, so no row sees the edits of
  // another.
  return [file, edit] {
    TNodeTree tree;
    TTreeNode* node = AddResourceNode(tree, "X.BIN", file);
    auto object = Object::Create(node);
    // This text matches no row's message, so a base file that fails to open shows up as a failed
    // row and is not mistaken for the expected refusal.
    if (!object) return Outcome{ResourceStatus::Refused("not made"), false};
    edit(*object);
    // Taken after the edit and just before saving, so the comparison judges SaveToNode alone.
    const Bytes before = node->Data().Data;
    Outcome outcome{object->SaveToNode()};
    outcome.NodeKept = node->Data().Data == before;
    return outcome;
  };
}

TEST(TextResourceRefusals, ValuesThatDoNotFitTheirFieldsAreNotSaved) {
  // One character more than a 16-bit length can count (65535).
  const std::string tooLong(65536, 'x');
  // The short form is needed here: its one-byte length makes 256 characters too many, and the long
  // form would accept them.
  const Bytes list = testing::StringListFile({"A", "B"}, false);
  const Bytes cls =
      ClassFile({.ClassName = "C", .Vars = {{.Name = "A", .Type = 0}, {.Name = "B", .Type = 2}}});
  const Bytes app = ApplicationFile("I", "F", "P", {"C"}, {"x"});
  auto strings = [&](std::function<void(TMHWStringsList&)> f) {
    return EditThenSave<TMHWStringsList>(list, f);
  };
  auto classes = [&](std::function<void(TMHWClass&)> f) { return EditThenSave<TMHWClass>(cls, f); };
  auto apps = [&](std::function<void(TMHWApplication&)> f) {
    return EditThenSave<TMHWApplication>(app, f);
  };
  // The expected text comes from the same function that words the refusal, so a row pins down
  // which field is named, not the sentence around it.
  auto tooLarge = [](std::string field) { return ResourceStatus::FieldTooLarge(field).OwnText(); };
  struct Row {
    const char* what;
    std::function<Outcome()> run;
    std::string message;
  };
  // Indices in the messages count from 0, and the first value that does not fit is the one named.
  // For the offsets, string 253 begins at 520 + 256 x 253 = 65288 and still fits, so 254 is
  // reported. Type 11 would fit in four bits but is refused all the same, since 10 is the highest
  // type. The application starts with one comment, so the one added is number 1.
  const std::vector<Row> rows = {
      {"an empty list", strings([](auto& l) { l.Strings.clear(); }), kEmptyStringListMessage},
      {"a short string of 256 characters",
       strings([](auto& l) { l.Strings[1] = std::string(256, 's'); }), tooLarge("la cadena 1")},
      {"strings beginning past offset 65535",
       strings([](auto& l) { l.Strings.assign(260, std::string(255, 'o')); }),
       tooLarge("la posici\xF3n de la cadena 254")},  // 520 + 256 x 254 = 65544
      {"a type above 10", classes([](auto& c) { c.Vars[1].Type = 11; }),
       tooLarge("el tipo de la variable 1")},
      {"a type past four bits", classes([](auto& c) { c.Vars[0].Type = 16; }),
       tooLarge("el tipo de la variable 0")},
      {"a one-byte length of 300", classes([](auto& c) { c.Vars[1].Len1 = 300; }),
       tooLarge("Len1 de la variable 1")},
      {"a negative length", classes([](auto& c) { c.Vars[0].Len1 = -1; }),
       tooLarge("Len1 de la variable 0")},
      {"a flag byte of 256", classes([](auto& c) { c.Vars[0].Len2 = 256; }),
       tooLarge("Len2 de la variable 0")},
      {"a precision past four bits",
       classes([](auto& c) { c.Vars[1] = {.Name = "R", .Type = 3, .Len1 = 2, .Len2 = 16}; }),
       tooLarge("Len2 de la variable 1")},
      {"a dimension past 16 bits", classes([](auto& c) { c.Vars[1].Dim1 = 70000; }),
       tooLarge("Dim1 de la variable 1")},
      {"names past 16 bits in total",
       classes([](auto& c) { c.Vars[0].Name = std::string(70000, 'n'); }),
       tooLarge("los nombres de las variables")},
      {"a name holding a zero byte",
       classes([](auto& c) { c.Vars[1].Name = std::string("A\0B", 3); }), kNameWithZeroByteMessage},
      {"a class name holding a zero byte", classes([](auto& c) { c.ClassName.push_back('\0'); }),
       kNameWithZeroByteMessage},
      {"more than 65535 variables", classes([](auto& c) { c.Vars.resize(65536, c.Vars[0]); }),
       tooLarge("el n\xFAmero de variables")},
      {"a script name of 65536 characters", apps([&](auto& a) { a.FinalScript = tooLong; }),
       tooLarge("el script final")},
      {"65536 class names", apps([](auto& a) { a.ClassNames.assign(65536, "C"); }),
       tooLarge("el n\xFAmero de clases")},
      {"a comment of 65536 characters", apps([&](auto& a) { a.Comments.push_back(tooLong); }),
       tooLarge("comentarios 1")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Outcome outcome = row.run();
    EXPECT_FALSE(outcome.Saved);
    EXPECT_EQ(outcome.Saved.OwnText(), row.message);
    // A save must check its values before it touches the node; a refusal halfway through writing
    // would fail here.
    EXPECT_TRUE(outcome.NodeKept);
  }
}

}  // namespace
}  // namespace tessera
