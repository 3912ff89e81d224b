/*
 * Checks which main-window commands are enabled after opening a firmware or selecting a tree node,
 * and which caption and hint each command shows. The firmware objects are built in memory with
 * their flags set by hand, and small node trees supply the directory counts and section sizes that
 * the rules depend on. CommandStates keeps its values between calls, so some tests reuse one
 * object on purpose to see what carries over, while others take a fresh one for each case.
 */
#include "shell/maincommands.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "firmware/firmware.h"
#include "firmware/nodes.h"
#include "platform/prompt.h"
#include "shell/language.h"

namespace tessera {
namespace {

using C = Command;

TTreeNode* Dir(TNodeTree& tree, TTreeNode* parent, const std::string& name, NodeKind kind) {
  // No data and size 0 are passed for a node that is not a file. A null parent is used for the
  // root, which has to be added before its children.
  return AddNode(nullptr, 0, name, parent, tree, kind);
}

TTreeNode* File(TNodeTree& tree, TTreeNode* parent, const std::string& name, int32_t size = 4) {
  // The tests rely on the size alone, so the content is one repeated byte. The size must not be
  // negative, as the cast would turn it into a huge count.
  std::vector<uint8_t> bytes(static_cast<size_t>(size), 0x11);
  return AddNode(bytes.data(), size, name, parent, tree, NodeKind::File);
}

// A firmware object with the flags of an opened file, without reading any file.
struct Opened {
  explicit Opened(bool loaded, bool hasFonts, bool isPatch, uint32_t dirSlots = 0)
      : app(prompt), fw("x", 0, tree, app) {
    fw.Loaded = loaded;
    fw.HasFonts = hasFonts;
    fw.IsPatch = isPatch;
    fw.DirSlots = dirSlots;
  }
  // Members are constructed in this order whatever the initializer list says. The application
  // needs the prompt, and the firmware needs both the tree and the application, so the firmware
  // has to stay last; it is then also destroyed first.
  ScriptedPrompt prompt;
  AppState app;
  TNodeTree tree;
  TFirmware fw;
};

std::vector<C> EnabledOf(const CommandStates& s) {
  std::vector<C> on;
  // The result follows the order of the command table, so the expected lists below must be written
  // in that order too.
  for (const auto& c : CommandTable()) {
    if (s.Enabled(c.Id)) on.push_back(c.Id);
  }
  return on;
}

TEST(CommandStates, AtStartAndAfterAnOpen) {
  CommandStates s;
  EXPECT_EQ(EnabledOf(s), (std::vector<C>{C::Open, C::Exit, C::CompareFirmwares, C::About}));

  // The hex editors and Compare firmwares keep whatever state they had.
  s.Set(C::HexPlain, true);
  // Both commands are set to the opposite of their starting value. If AfterOpen wrote to either of
  // them, the lists below would differ.
  s.Set(C::CompareFirmwares, false);
  Opened image(true, true, false);
  s.AfterOpen(image.fw);
  EXPECT_EQ(EnabledOf(s),
            (std::vector<C>{C::Open, C::Save, C::Exit, C::FontEditor, C::ImportFontList,
                            C::ExportFontList, C::HexPlain, C::ImportFileOrder, C::ExportFileOrder,
                            C::Information, C::Search, C::ExtractAllCode, C::About}));

  // The same states object goes from an image to a patch, so the font and file-order commands
  // enabled by the image must be actively switched off here.
  Opened patch(true, false, true);
  s.AfterOpen(patch.fw);
  EXPECT_EQ(EnabledOf(s), (std::vector<C>{C::Open, C::Save, C::Exit, C::HexPlain, C::Information,
                                          C::Search, C::ExtractAllCode, C::About}));

  // The fonts flag is set although loading failed: a failed open must disable the font commands
  // regardless of that flag, together with Save, Information, Search and Extract all code.
  Opened failed(false, true, false);
  s.AfterOpen(failed.fw);
  EXPECT_EQ(EnabledOf(s), (std::vector<C>{C::Open, C::Exit, C::HexPlain, C::About}));
}

TEST(CommandStates, SelectionInAnImage) {
  // The root table gets 3 directory slots. A and B take two of them, which leaves room for exactly
  // one more directory.
  Opened o(true, true, false, 3);
  TNodeTree& t = o.tree;
  TTreeNode* root = Dir(t, nullptr, "image.bin", NodeKind::Root);
  TTreeNode* a = Dir(t, root, "A", NodeKind::Directory);
  // A directory that happens to carry the root's name or a section's is still a directory.
  TTreeNode* b = Dir(t, root, "Secci\xF3n-00", NodeKind::Directory);
  TTreeNode* f = File(t, a, "x.pa0");

  CommandStates s;
  // The root can be neither deleted nor opened in a hex editor, and it does not offer a new
  // directory even though a slot is free.
  s.ForSelection(o.fw, *root, false);
  EXPECT_FALSE(s.Enabled(C::DeleteNode));
  EXPECT_FALSE(s.Enabled(C::NewDirectory));
  EXPECT_FALSE(s.Enabled(C::HexPlain));
  for (C c : {C::Open, C::Save, C::InsertCompressed, C::InsertPlain, C::ExtractDecompressed,
              C::ExtractPlain, C::ImportFileOrder, C::ExportFileOrder, C::FontEditor,
              C::ImportFontList, C::ExportFontList}) {
    EXPECT_TRUE(s.Enabled(c)) << static_cast<int>(c);
  }

  s.ForSelection(o.fw, *b, false);
  EXPECT_TRUE(s.Enabled(C::DeleteNode));
  EXPECT_TRUE(s.Enabled(C::NewDirectory));  // 2 of 3 slots used
  EXPECT_FALSE(s.Enabled(C::HexDecompressed));

  s.ForSelection(o.fw, *f, false);
  EXPECT_TRUE(s.Enabled(C::DeleteNode));
  EXPECT_FALSE(s.Enabled(C::NewDirectory));
  EXPECT_TRUE(s.Enabled(C::HexDecompressed));
  EXPECT_TRUE(s.Enabled(C::HexPlain));

  // Full root table: no new directory anywhere.
  Dir(t, root, "C", NodeKind::Directory);
  s.ForSelection(o.fw, *a, false);
  EXPECT_FALSE(s.Enabled(C::NewDirectory));

  // Fonts read from files leave nothing for the font commands, even where the image has fonts.
  s.ForSelection(o.fw, *f, true);
  for (C c : {C::FontEditor, C::ImportFontList, C::ExportFontList}) EXPECT_FALSE(s.Enabled(c));
  // So do an image that lacks the blocks of its fonts, whatever the option.
  s.ForSelection(o.fw, *f, false);
  EXPECT_TRUE(s.Enabled(C::FontEditor));
  o.fw.FontsFromFiles = true;
  s.ForSelection(o.fw, *f, false);
  for (C c : {C::FontEditor, C::ImportFontList, C::ExportFontList}) EXPECT_FALSE(s.Enabled(c));
  // The option is cleared before the next step so that the missing fonts alone can explain the
  // disabled font editor.
  o.fw.FontsFromFiles = false;
  o.fw.HasFonts = false;
  s.ForSelection(o.fw, *f, false);
  EXPECT_FALSE(s.Enabled(C::FontEditor));
}

TEST(CommandStates, SelectionInAPatch) {
  Opened o(true, false, true);
  TNodeTree& t = o.tree;
  TTreeNode* root = Dir(t, nullptr, "patch.rsc", NodeKind::Root);
  TTreeNode* code = Dir(t, root, "Secci\xF3n-00", NodeKind::Section);
  // This section holds a file directly, where the others hold directories. It is the one that
  // refuses a new directory without being crowded or near the size limit.
  File(t, code, "canal_p.rcu", 1000);
  TTreeNode* plain = Dir(t, root, "Secci\xF3n-01", NodeKind::Section);
  TTreeNode* dir = Dir(t, plain, "D", NodeKind::Directory);
  TTreeNode* file = File(t, dir, "a.lu0");
  TTreeNode* crowded = Dir(t, root, "Secci\xF3n-02", NodeKind::Section);
  // Sixteen directories are the count at which a section takes no more, however small it still is.
  for (int i = 0; i < 16; ++i) Dir(t, crowded, "D" + std::to_string(i), NodeKind::Directory);
  // SectionSize 65520: one more 16-byte record would not fit in 64 KB.
  TTreeNode* full = Dir(t, root, "Secci\xF3n-03", NodeKind::Section);
  TTreeNode* big = Dir(t, full, "B", NodeKind::Directory);
  // The three subtracted numbers add up to 68 bytes that the section counts besides the file's
  // content. The file gets 65452 bytes, the section reaches 65520, and 16 more would make 65536,
  // one past the largest 16-bit value.
  File(t, big, "big.da0", 65520 - 32 - 16 - 20);
  ASSERT_EQ(SectionSize(full), 65520u);
  TTreeNode* roomy = Dir(t, root, "Secci\xF3n-04", NodeKind::Section);
  TTreeNode* mid = Dir(t, roomy, "M", NodeKind::Directory);
  // Four bytes less than in the full section: 65516 + 16 = 65532 stays below 65536, so a new
  // directory is still allowed. The two sections together pin the limit from both sides.
  File(t, mid, "mid.da0", 65516 - 32 - 16 - 20);
  ASSERT_EQ(SectionSize(roomy), 65516u);

  struct Case {
    TTreeNode* node;
    bool deleteNode;
    bool newDirectory;
  };
  const Case cases[] = {{root, false, false}, {code, false, false}, {plain, false, true},
                        {dir, true, false},   {file, true, false},  {crowded, false, false},
                        {full, false, false}, {roomy, false, true}};
  // Each node gets a fresh states object, so no result can be left over from the node before. The
  // file-order commands must be off for every node of a patch.
  for (const Case& c : cases) {
    CommandStates s;
    s.ForSelection(o.fw, *c.node, false);
    EXPECT_EQ(s.Enabled(C::DeleteNode), c.deleteNode) << c.node->Text();
    EXPECT_EQ(s.Enabled(C::NewDirectory), c.newDirectory) << c.node->Text();
    EXPECT_FALSE(s.Enabled(C::ImportFileOrder));
    EXPECT_FALSE(s.Enabled(C::ExportFileOrder));
  }

  // Renaming the sections (a language switch does so) changes nothing about what may be done.
  t.SetText(plain, "Section-01");
  t.SetText(code, "Section-00");
  CommandStates s;
  s.ForSelection(o.fw, *plain, false);
  EXPECT_FALSE(s.Enabled(C::DeleteNode));
  EXPECT_TRUE(s.Enabled(C::NewDirectory));
  s.ForSelection(o.fw, *code, false);
  EXPECT_FALSE(s.Enabled(C::NewDirectory));
}

TEST(CommandTexts, FromTheLanguageLoaded) {
  ScriptedPrompt prompt;
  AppState app(prompt);
  LoadLanguage(app, 0);  // the built-in texts
  const ComponentTexts& builtin = app.MainWindowTexts;
  EXPECT_EQ(TextOfCommand(C::Open, builtin).Caption, "&Abrir...");
  EXPECT_EQ(TextOfCommand(C::Open, builtin).Hint, "Abrir un archivo de firmware o un parche");
  EXPECT_EQ(TextOfCommand(C::Information, builtin).Caption, "Informaci\xF3n");
  EXPECT_EQ(TextOfCommand(C::Information, builtin).Hint, "Informaci\xF3n");
  EXPECT_EQ(TextOfCommand(C::Search, builtin).Hint, "Buscar...");
  EXPECT_EQ(TextOfCommand(C::CompareFirmwares, builtin).Caption, "Comparar firmwares...");
  EXPECT_EQ(TextOfCommand(C::ImportFontList, builtin).Caption,
            "Inserta lista de tipos de letra...");
  EXPECT_EQ(TextOfCommand(C::Exit, builtin).Hint, "Salir de Tessera");
  EXPECT_EQ(TextOfCommand(C::About, builtin).Hint, "Informaci\xF3n sobre los autores de Tessera");

  // A tool button's hint is its own, and a key the texts lack falls back to its built-in text.
  const ComponentTexts partial = {
      {{"FileOpenItem", TextProperty::Hint}, "menu hint"},
      {{"ToolButton1", TextProperty::Hint}, "button hint"},
      {{"Borrarnodo1", TextProperty::Caption}, ""},
  };
  EXPECT_EQ(TextOfCommand(C::Open, partial).Hint, "button hint");
  EXPECT_EQ(TextOfCommand(C::Open, partial).Caption, "&Abrir...");
  EXPECT_EQ(TextOfCommand(C::DeleteNode, partial).Caption, "");
  EXPECT_EQ(TextOfCommand(C::Exit, partial).Hint, "Salir de Tessera");
}

TEST(CommandTexts, ComponentsAreTheirOwn) {
  // Every command has a component, and no component belongs to two commands.
  std::set<std::string> names;
  for (const CommandComponents& c : CommandTable()) {
    // Addresses are compared, not contents: the lookup must return the table's own entry for that
    // id. Two entries sharing an id would fail here.
    EXPECT_EQ(&ComponentsOf(c.Id), &c);
    ASSERT_TRUE(c.ToolButton != nullptr || c.MenuItem != nullptr);
    if (c.ToolButton != nullptr) {
      // Tool buttons and menu items go into the same set, so a name used once as a button and once
      // as a menu item is caught as well. A command may lack one of the two, hence the null
      // checks.
      EXPECT_TRUE(names.insert(c.ToolButton).second) << c.ToolButton;
    }
    if (c.MenuItem != nullptr) {
      EXPECT_TRUE(names.insert(c.MenuItem).second) << c.MenuItem;
    }
  }
}

}  // namespace
}  // namespace tessera
