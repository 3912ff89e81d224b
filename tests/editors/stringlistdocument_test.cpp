/*
 * Drives a string list document over a resource node: opening, choosing, adding, deleting and
 * editing strings, then writing them back with Ok. Apart from the malformed case, the tests open
 * through the fixture's Open, which builds the list's bytes and puts them in a new node. Edits
 * stay in the document until Ok succeeds, so the node's unpacked bytes serve as the before and
 * after of a save. The context shared within a test collects the messages, the notices and the
 * firmware's modified flag.
 */
#include "editors/stringlistdocument.h"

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
using Strings = std::vector<std::string>;

// Compares content rather than packed form: the node's data go through the reference unpacker of
// the fixtures, so another packing of the same list would still match.
Bytes Unpacked(const TTreeNode* node) {
  return testing::ReferenceUnpackData(node->Data().Data, 1 << 20).Data;
}

class StringListDocumentTest : public ::testing::Test {
 protected:
  // Each call adds one more node to the same tree and points node_ at it, so a test that opens in
  // a loop looks at the node of its latest document.
  std::unique_ptr<StringListDocument> Open(const Strings& strings, bool longLengths) {
    node_ = testing::AddResourceNode(ctx_.tree, "MENU.mpg",
                                     testing::StringListFile(strings, longLengths));
    return StringListDocument::Open(ctx_, *node_);
  }

  testing::TestEditorContext ctx_;
  TTreeNode* node_ = nullptr;
};

TEST_F(StringListDocumentTest, OpensOnTheFirstStringWithoutEdits) {
  auto d = Open({"uno", "dos", "tres"}, false);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Count(), 3);
  EXPECT_EQ(d->Selected(), 0);
  EXPECT_EQ(d->SelectedText(), "uno");
  EXPECT_FALSE(d->Modified);
  d->Select(2);
  EXPECT_EQ(d->SelectedText(), "tres");
  // With three strings, 3 is one past the last index and -1 one before the first; both leave the
  // selection at 2.
  d->Select(3);
  d->Select(-1);
  EXPECT_EQ(d->Selected(), 2) << "an index outside the list chooses nothing";
  EXPECT_FALSE(d->Modified) << "choosing a string is no edit";
}

TEST_F(StringListDocumentTest, AMalformedListOpensNothing) {
  node_ = testing::AddResourceNode(ctx_.tree, "BAD.mpg", Bytes{0x00, 0x08, 0x00});
  EXPECT_EQ(StringListDocument::Open(ctx_, *node_), nullptr);
  ASSERT_EQ(ctx_.prompt.Messages.size(), 1u);
  EXPECT_EQ(ctx_.prompt.Messages[0].Icon, MsgIcon::Error);
}

// New and delete keep the shown index in step with the list.
TEST_F(StringListDocumentTest, NewAndDeleteChooseTheStringTheEditorShows) {
  struct Step {
    enum { New, Delete } Op;
    int Before;  // the selection when the button is pressed
    Strings After;
    int Selected;
  };
  struct Case {
    const char* What;
    Strings Start;
    std::vector<Step> Steps;
  };
  // A new string goes right behind the selection and becomes the selection: from index 1 of A, B,
  // C it lands at 2. Deleting keeps the index, which then shows the string that followed, unless
  // the last one went: 2 of three becomes 1 of two, and an emptied list gives -1.
  const Case cases[] = {
      {"new behind index 1", {"A", "B", "C"}, {{Step::New, 1, {"A", "B", "", "C"}, 2}}},
      {"new behind the last", {"A", "B"}, {{Step::New, 1, {"A", "B", ""}, 2}}},
      {"delete the last", {"A", "B", "C"}, {{Step::Delete, 2, {"A", "B"}, 1}}},
      {"delete the first", {"A", "B", "C"}, {{Step::Delete, 0, {"B", "C"}, 0}}},
      {"delete every string, then a new one",
       {"A", "B"},
       {{Step::Delete, 1, {"A"}, 0}, {Step::Delete, 0, {}, -1}, {Step::New, -1, {""}, 0}}},
  };
  for (const Case& c : cases) {
    auto d = Open(c.Start, false);
    ASSERT_NE(d, nullptr) << c.What;
    for (const Step& s : c.Steps) {
      d->Select(s.Before);
      if (s.Op == Step::New) {
        d->NewString();
      } else {
        d->DeleteString();
      }
      EXPECT_EQ(d->List().Strings, s.After) << c.What;
      EXPECT_EQ(d->Selected(), s.Selected) << c.What;
    }
    EXPECT_TRUE(d->Modified) << c.What;
  }
}

TEST_F(StringListDocumentTest, WithoutStringsNothingIsStoredOrDeleted) {
  auto d = Open({"solo"}, false);
  d->DeleteString();
  ASSERT_EQ(d->Selected(), -1);
  // EditText returns the text it kept, so an empty result here means that nothing was stored.
  EXPECT_EQ(d->EditText("texto"), "");
  d->DeleteString();
  EXPECT_TRUE(d->List().Strings.empty());
}

TEST_F(StringListDocumentTest, EditsAreCutToWhatTheLengthFieldHolds) {
  // 300 lies between the two limits: the short form cuts it to 255, the long form keeps it whole.
  const std::string typed(300, 'x');
  for (bool longLengths : {false, true}) {
    auto d = Open({"a", "b"}, longLengths);
    d->Select(1);
    const size_t kept = longLengths ? 300 : 255;
    EXPECT_EQ(d->EditText(typed).size(), kept) << longLengths;
    EXPECT_EQ(d->List().Strings[1], typed.substr(0, kept));
    EXPECT_EQ(d->List().Strings[0], "a");
    EXPECT_TRUE(d->Modified);
    EXPECT_EQ(d->MaxLength(), longLengths ? 65535u : 255u);
  }
}

TEST_F(StringListDocumentTest, OkWritesTheEditedListInItsOwnForm) {
  for (bool longLengths : {false, true}) {
    auto d = Open({"one\r\ntwo\n", "B"}, longLengths);
    d->Select(1);
    d->EditText("l\xEDnea 1\nl\xEDnea 2");
    d->NewString();
    d->EditText("\x01\x80\xFF");
    // The context outlives each pass, and the first Ok leaves this flag set; without the reset the
    // second pass would prove nothing.
    ctx_.app.FirmwareModified = false;
    d->Ok();
    EXPECT_FALSE(d->Modified);
    EXPECT_TRUE(ctx_.app.FirmwareModified);
    EXPECT_EQ(Unpacked(node_),
              testing::StringListFile({"one\r\ntwo\n", "l\xEDnea 1\nl\xEDnea 2", "\x01\x80\xFF"},
                                      longLengths))
        << longLengths;
    EXPECT_TRUE(ctx_.notices.empty()) << "a string list tells no other editor";
  }
}

// The file cannot hold a list without strings, nor one whose strings start past offset 65535:
// OK refuses with a message, and the node keeps its bytes.
TEST_F(StringListDocumentTest, OkRefusesAListTheFileCannotHold) {
  struct Case {
    const char* What;
    Strings Start;
    bool LongLengths;
    std::string Expected;
  };
  const Case cases[] = {
      {"no strings", {"A"}, false, kEmptyStringListMessage},
      {"offsets past 16 bits",
       {"A", "B"},
       true,
       "\xA1 No se puede guardar el recurso: la posici\xF3n de la cadena 1 es demasiado grande !"},
  };
  for (const Case& c : cases) {
    ctx_.prompt.Messages.clear();
    auto d = Open(c.Start, c.LongLengths);
    const Bytes before = Unpacked(node_);
    // The case with one string is emptied. In the other, string 0 grows to 65535 bytes, which
    // pushes the start of string 1 past what 16 bits can hold.
    if (c.Start.size() == 1) {
      d->DeleteString();
    } else {
      d->EditText(std::string(65535, 'z'));
    }
    ctx_.app.FirmwareModified = false;
    EXPECT_THROW(d->Ok(), std::runtime_error) << c.What;
    try {
      // The second call only fetches the text of the exception. It can be repeated because a
      // refused Ok leaves the list as it was.
      d->Ok();
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.Expected) << c.What;
    }
    EXPECT_TRUE(d->Modified) << c.What;
    EXPECT_FALSE(ctx_.app.FirmwareModified) << c.What;
    EXPECT_EQ(Unpacked(node_), before) << c.What;
  }
}

}  // namespace
}  // namespace tessera
