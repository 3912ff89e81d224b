// Model-based test of the image writers: random sequences of edits (files inserted, deleted, grown
// and shrunk, directories made and removed) are applied to an opened image's tree and to a plain
// model of it; then the image is saved, reopened and compared with the model, and the next
// sequence goes on from the reopened image. Each family gives the room rule of its layout, and the
// edits stay within it, so that every save must succeed.
//
// A family adds its types with rows in ModelRows(): a builder of its image for a seed, the room
// rule (what any tree must keep for the save to succeed for sure, given the image opened), and
// where its tree takes the edits (the directories of an image, or those of a patch's sections).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "fixtures/bigendianimage.h"
#include "fixtures/externaltool.h"
#include "fixtures/loadsession.h"
#include "fixtures/patchfile.h"
#include "fixtures/pioneerimage.h"
#include "fixtures/plaintree.h"
#include "fixtures/sonyimage.h"
#include "fixtures/tempdir.h"

namespace tessera {
namespace {

using fixtures::AboveRoot;
using fixtures::NodePath;
using fixtures::PlainNode;

constexpr int kSeedsPerRow = 10;
constexpr int kRoundsPerSeed = 3;
constexpr int kEditsPerRound = 7;

// What the room rule of a family sees: the tree to save and the image it is saved into.
class RoomRule {
 public:
  virtual ~RoomRule() = default;
  // True when the writer must lay this tree into the image opened.
  virtual bool Fits(const PlainNode& tree, const TFirmware& opened) const = 0;
  // Told after a save of the tree succeeded.
  virtual void Saved(const PlainNode& tree) = 0;
};

// Where the edits go in a tree: the directories that take files, the nodes under which new
// directories are made, and the directories that may be removed.
struct EditShape {
  std::function<std::vector<NodePath>(const PlainNode&)> FileHolders;
  std::function<std::vector<NodePath>(const PlainNode&)> DirectoryParents;
  std::function<std::vector<NodePath>(const PlainNode&)> Removable;
};

// An image: its directories take files, the root new directories, and the first `kept`
// directories stay (the name by which the root table is found).
EditShape ImageShape(size_t kept) {
  const auto dirs = [](const PlainNode& tree, size_t from) {
    std::vector<NodePath> paths;
    for (size_t d = from; d < tree.Children.size(); ++d) paths.push_back({static_cast<int>(d)});
    return paths;
  };
  return {[=](const PlainNode& t) { return dirs(t, 0); },
          [](const PlainNode&) { return std::vector<NodePath>{{}}; },
          [=](const PlainNode& t) { return dirs(t, kept); }};
}

struct ModelImage {
  std::vector<uint8_t> Bytes;
  PlainNode Tree;
  std::unique_ptr<RoomRule> Room;
  EditShape Shape = ImageShape(1);
};

struct ModelRow {
  int Type;
  std::string Variant;
  std::function<ModelImage(uint32_t seed)> Build;
};

void PrintTo(const ModelRow& r, std::ostream* os) { *os << r.Type << r.Variant; }

// --- Pioneer family ----------------------------------------------------------------------------

int64_t Align4(int64_t v) { return (v + 3) & ~int64_t{3}; }

int64_t DataOf(const PlainNode& dir) {
  int64_t sum = 0;
  for (const PlainNode& f : dir.Children) sum += static_cast<int64_t>(f.Data.size());
  return Align4(sum);
}

// What every room rule of the layouts with a root table asks: a record slot for each directory,
// and for one beyond those loaded a free word after the address table; a word once used stays
// taken.
class SlotRoom : public RoomRule {
 public:
  SlotRoom(uint32_t dirCount, uint32_t freeWords) {
    wordFree_.assign(dirCount + freeWords, false);
    for (uint32_t i = dirCount; i < dirCount + freeWords; ++i) wordFree_[i] = true;
  }

  bool SlotsFit(const PlainNode& tree, const TFirmware& fw) const {
    const int64_t n = static_cast<int64_t>(tree.Children.size());
    if (n < 1 || n > fw.DirSlots) return false;
    for (int64_t i = fw.DirCount; i < n; ++i) {
      if (static_cast<size_t>(i) >= wordFree_.size() || !wordFree_[static_cast<size_t>(i)]) {
        return false;
      }
    }
    return true;
  }

  void Saved(const PlainNode& tree) override {
    for (size_t i = 0; i < tree.Children.size() && i < wordFree_.size(); ++i) wordFree_[i] = false;
  }

 private:
  std::vector<bool> wordFree_;
};

// The room of a Pioneer image. Directory 0 stays in the first section and keeps 1 to 42 files (a
// count that the open does not take for one more directory record). Every directory needs a
// record slot, and one beyond those loaded a free word after the address table; a word once used
// stays taken. When the image has a second section, the directories after the first fit it
// together with their tables, whichever of them move; without one, everything fits the first
// section. The walked layout's tables of the first section hold the entries and the marker after
// directory 0, when the image has one; the fixed layout keeps every table in the area from
// offset 16, behind the data that moved there.
class PioneerRoom : public SlotRoom {
 public:
  PioneerRoom(bool fixed, bool marker0, uint32_t dirCount, uint32_t freeWords)
      : SlotRoom(dirCount, freeWords), fixed_(fixed), marker0_(marker0) {}

  bool Fits(const PlainNode& tree, const TFirmware& fw) const override {
    const auto& dirs = tree.Children;
    const int64_t n = static_cast<int64_t>(dirs.size());
    if (!SlotsFit(tree, fw)) return false;
    const int64_t files0 = static_cast<int64_t>(dirs[0].Children.size());
    const int64_t room1 = int64_t{fw.RootTable} - fw.Section1Start;
    if (files0 < 1 || files0 > 42 || DataOf(dirs[0]) > room1) return false;
    int64_t files = 0;
    int64_t data = 0;
    int64_t later = 0;  // data and entries of the directories after the first
    for (int64_t i = 0; i < n; ++i) {
      const PlainNode& d = dirs[static_cast<size_t>(i)];
      files += static_cast<int64_t>(d.Children.size());
      data += DataOf(d);
      if (i > 0) later += DataOf(d) + 20 * static_cast<int64_t>(d.Children.size());
    }
    const bool second = fw.Section2Start != 0 && fw.Section2End > fw.Section2Start;
    const int64_t room2 = int64_t{fw.Section2End} - fw.Section2Start;
    if (fixed_) {
      if (int64_t{fw.FirstFileTable} + 20 * files > fw.Section2End) return false;
      if (data <= room1) return true;
      return fw.Section1Start > 0xFFFF && fw.Section2Start + later + 20 * files0 <= fw.Section2End;
    }
    const int64_t entryRoom = int64_t{fw.AddrTable} - fw.FirstFileTable - (marker0_ ? 4 : 0);
    if (20 * files0 > entryRoom) return false;
    if (!second) return 20 * files <= entryRoom && data <= room1;
    return later <= room2;
  }

 private:
  bool fixed_;
  bool marker0_;
};

ModelRow PioneerRow(int type, const std::string& variant, AboveRoot second, bool marker0) {
  return {type, variant, [=](uint32_t seed) {
            const bool fixed = fixtures::IsFixedPioneerType(type);
            fixtures::PioneerImageOptions o;
            o.Type = type;
            o.Directories = fixtures::SampleDirectories(type, {3, 2, 4, 1}, seed);
            o.Directories[0].MarkerAfter = marker0;
            o.SpareSlots = 4;
            o.FreeAddressWords = 3;
            o.Second = second;
            o.FirstSection2Directory = 2;
            if (fixed) {
              // A first section of 16 KB from above the first 64 KB, and 256 KB from offset 16 for
              // the tables and the data that move there.
              o.RootTable = 0xC0000;
              o.Section1Start = 0xBC000;
              o.Section2Limit = 0x40000;
            } else if (second == AboveRoot::Nothing) {
              o.SpareEntries = 12;
              o.RootTable = std::max<uint32_t>(fixtures::PioneerSearchStart(type), 0x4100);
            } else if (second == AboveRoot::FreeRun) {
              o.RootTable = std::max<uint32_t>(fixtures::PioneerSearchStart(type), 0x1100);
              o.FreeRunLength = 0x20000;
            }
            fixtures::PioneerImage img = fixtures::BuildPioneerImage(o);
            if (second == AboveRoot::Directories) {
              o.Section2Start = img.Section2Start;
              o.Section2Limit = img.Section2Start + 0x20000;
              img = fixtures::BuildPioneerImage(o);
            }
            ModelImage m;
            m.Bytes = std::move(img.Bytes);
            m.Tree = fixtures::PlainFromDirectories(o.Directories);
            m.Room =
                std::make_unique<PioneerRoom>(fixed, marker0, img.DirCount, o.FreeAddressWords);
            return m;
          }};
}

// --- Big-endian families ----------------------------------------------------------------------

// The room of the images whose file tables follow their data (Strong, Asscom). Directory 0 keeps
// a file (a count of 0 would read as one more record). Directories need record slots and, beyond
// those loaded, free words after the address table. Asscom: the data end at the first file table,
// the tables below the end of their fill words. Strong: the leading directories whose data and
// tables end within the first section stay there (below the end of the first region in types 5
// and 21, below the section's end in type 6), the others need a second section they fit in.
class TablesAfterDataRoom : public SlotRoom {
 public:
  TablesAfterDataRoom(int type, uint32_t dirCount, uint32_t freeWords)
      : SlotRoom(dirCount, freeWords), type_(type) {}

  bool Fits(const PlainNode& tree, const TFirmware& fw) const override {
    const auto& dirs = tree.Children;
    if (!SlotsFit(tree, fw) || dirs[0].Children.empty()) return false;
    int64_t data = 0;
    int64_t files = 0;
    for (const PlainNode& d : dirs) {
      data += DataOf(d);
      files += static_cast<int64_t>(d.Children.size());
    }
    if (type_ == 9) {
      return fw.Section1Start + data <= fw.FirstFileTable &&
             fw.FirstFileTable + 20 * files < fw.Section2End;
    }
    const int64_t end1 =
        type_ == 6 ? int64_t{fw.Section1End} - 1
                   : std::min<int64_t>(fw.Section1End, int64_t{fw.Region1Blocks} * 0x10000 - 1);
    int64_t used1 = fw.Section1Start;
    int64_t used2 = fw.Section2Start;
    bool moved = false;
    for (const PlainNode& d : dirs) {
      const int64_t need = DataOf(d) + 20 * static_cast<int64_t>(d.Children.size());
      if (!moved && used1 + need <= end1) {
        used1 += need;
        continue;
      }
      if (fw.Section2Start == 0) return false;
      moved = true;
      used2 += need;
    }
    return used2 <= fw.Section2End;
  }

 private:
  int type_;
};

ModelRow BigEndianRow(int type, const std::string& variant, AboveRoot second, bool marker0) {
  return {type, variant, [=](uint32_t seed) {
            fixtures::BigEndianImageOptions o;
            o.Type = type;
            o.Directories = fixtures::BootDirectories({3, 2, 4, 1}, seed);
            o.Directories[0].MarkerAfter = marker0;
            o.SpareSlots = 4;
            o.FreeAddressWords = 3;
            o.Second = second;
            o.FirstSection2Directory = 2;
            o.SpareEntries = second == AboveRoot::Directories ? 0 : 12;
            o.FreeRunLength = 0x20000;
            o.Section2Fill = type == 9 ? 0x2000 : 0x20000;
            // Strong 8100: a small first section, so that directories move between the two.
            o.Section1Fill = type == 6 ? 0x800 : type == 9 ? 0x10000 : 0x20000;
            const fixtures::BigEndianImage img = fixtures::BuildBigEndianImage(o);
            ModelImage m;
            m.Tree = fixtures::PlainFromDirectories(o.Directories);
            const uint32_t dirCount = static_cast<uint32_t>(o.Directories.size());
            if (type == 13 || type == 23) {
              m.Bytes = img.Bytes;
              m.Room = std::make_unique<PioneerRoom>(false, marker0, dirCount, o.FreeAddressWords);
            } else {
              fixtures::RecordFileOptions records;
              if (type == 6) {
                records.Blocks = fixtures::AllStrongBlocks(6);
                std::reverse(records.Blocks.begin(), records.Blocks.end());
              }
              m.Bytes =
                  type == 9 ? img.Bytes : fixtures::BuildStrongRecordFile(type, img.Bytes, records);
              m.Room = std::make_unique<TablesAfterDataRoom>(type, dirCount, o.FreeAddressWords);
            }
            return m;
          }};
}

// --- Sony families -----------------------------------------------------------------------------

// The room of a Sony image of one section: every directory needs a record slot, and one beyond
// those loaded a free word after the address table (a word once used stays taken); directory 0
// keeps 1 to 42 files; the data, each directory rounded up to the family's alignment, fit below
// the root table; the entries fit the room of the tables (up to the address table where the open
// walks the tables, up to the end of the well-formed entries where they lie together).
class SonyRoom : public RoomRule {
 public:
  SonyRoom(int type, uint32_t dirCount, uint32_t freeWords) : type_(type) {
    wordFree_.assign(dirCount + freeWords, false);
    for (uint32_t i = dirCount; i < dirCount + freeWords; ++i) wordFree_[i] = true;
  }

  bool Fits(const PlainNode& tree, const TFirmware& fw) const override {
    const auto& dirs = tree.Children;
    const int64_t n = static_cast<int64_t>(dirs.size());
    if (n < 1 || n > fw.DirSlots) return false;
    for (int64_t i = fw.DirCount; i < n; ++i) {
      if (static_cast<size_t>(i) >= wordFree_.size() || !wordFree_[static_cast<size_t>(i)]) {
        return false;
      }
    }
    const int64_t files0 = static_cast<int64_t>(dirs[0].Children.size());
    if (files0 < 1 || files0 > 42) return false;
    const bool together = type_ == 24 || type_ == 25;
    const int64_t align = together ? 2 : 4;
    int64_t files = 0;
    int64_t data = 0;
    for (const PlainNode& d : dirs) {
      files += static_cast<int64_t>(d.Children.size());
      int64_t sum = 0;
      for (const PlainNode& f : d.Children) sum += static_cast<int64_t>(f.Data.size());
      data += (sum + align - 1) / align * align;
    }
    const int64_t tableEnd = together ? fw.Section2End : fw.AddrTable;
    return data <= int64_t{fw.RootTable} - fw.Section1Start &&
           int64_t{fw.FirstFileTable} + 20 * files <= tableEnd;
  }

  void Saved(const PlainNode& tree) override {
    for (size_t i = 0; i < tree.Children.size() && i < wordFree_.size(); ++i) wordFree_[i] = false;
  }

 private:
  int type_;
  std::vector<bool> wordFree_;
};

ModelRow SonyRow(int type, const std::string& variant, bool marker, uint32_t chunk) {
  return {type, variant, [=](uint32_t seed) {
            fixtures::SonyImageOptions o;
            o.Type = type;
            o.Directories = fixtures::SonyDirectories({3, 2, 4, 1}, seed);
            o.SpareSlots = 4;
            o.FreeAddressWords = 3;
            o.SpareEntries = 12;
            o.MarkerBeforeRecords = marker;
            o.Chunk = chunk;
            const fixtures::SonyImage img = fixtures::BuildSonyImage(o);
            ModelImage m;
            m.Bytes = img.Bytes;
            m.Tree = fixtures::PlainFromDirectories(o.Directories);
            m.Room = std::make_unique<SonyRoom>(type, static_cast<uint32_t>(o.Directories.size()),
                                                o.FreeAddressWords);
            return m;
          }};
}

// --- Patch files -------------------------------------------------------------------------------

bool IsCodeSection(const PlainNode& section) {
  return !section.Children.empty() && section.Children[0].Name == "CANAL_P.RCU";
}

// A patch: the directories of the sections that do not hold the code file take files and may be
// removed, and those sections take new directories.
EditShape PatchShape() {
  const auto dirs = [](const PlainNode& tree) {
    std::vector<NodePath> paths;
    for (size_t s = 0; s < tree.Children.size(); ++s) {
      if (IsCodeSection(tree.Children[s])) continue;
      for (size_t d = 0; d < tree.Children[s].Children.size(); ++d) {
        paths.push_back({static_cast<int>(s), static_cast<int>(d)});
      }
    }
    return paths;
  };
  const auto sections = [](const PlainNode& tree) {
    std::vector<NodePath> paths;
    for (size_t s = 0; s < tree.Children.size(); ++s) {
      if (!IsCodeSection(tree.Children[s])) paths.push_back({static_cast<int>(s)});
    }
    return paths;
  };
  return {dirs, sections, dirs};
}

// The room of a patch section: 16 directories, and their records after the 32 bytes of the list
// within its 64 KB.
class PatchRoom : public RoomRule {
 public:
  bool Fits(const PlainNode& tree, const TFirmware&) const override {
    for (const PlainNode& section : tree.Children) {
      if (IsCodeSection(section)) continue;
      if (section.Children.size() > 16) return false;
      int64_t used = 32;
      for (const PlainNode& dir : section.Children)
        used += Align4(16 + 20 * static_cast<int64_t>(dir.Children.size()) + DataOf(dir));
      if (used > 0x10000) return false;
    }
    return true;
  }
  void Saved(const PlainNode&) override {}
};

ModelRow PatchRow(int type, const std::string& variant, std::vector<int> records) {
  return {type, variant, [=](uint32_t seed) {
            const int first = type == 14 ? 1 : 0;
            const std::vector<fixtures::PatchSection> sections = {
                fixtures::DirectorySection(type, first, {3, 1, 2}, seed),
                fixtures::CodeSection(first + 1, fixtures::SampleCodeFile(600, seed)),
                fixtures::RawSection(first + 2, {}, 0xFF),
                fixtures::DirectorySection(type, first + 3, {2}, seed + 50)};
            fixtures::PatchFile f = fixtures::BuildPatchFile(
                {.Type = type, .Sections = sections, .RecordOrder = records});
            ModelImage m;
            m.Bytes = std::move(f.Bytes);
            m.Tree = std::move(f.Tree);
            m.Room = std::make_unique<PatchRoom>();
            m.Shape = PatchShape();
            return m;
          }};
}

std::vector<ModelRow> ModelRows() {
  std::vector<ModelRow> rows;
  for (int type : {1, 2, 3, 10, 20, 22, 30}) {
    rows.push_back(PioneerRow(type, "Section1", AboveRoot::Nothing, false));
    rows.push_back(PioneerRow(type, "FreeRunMarker", AboveRoot::FreeRun, true));
    rows.push_back(PioneerRow(type, "Section2Marker", AboveRoot::Directories, true));
  }
  for (int type : {12, 27, 31})
    rows.push_back(PioneerRow(type, "TablesFirst", AboveRoot::Nothing, false));
  // The Nokia images share the walked layout's room; the 9701s keeps one section.
  rows.push_back(BigEndianRow(13, "Section1", AboveRoot::Nothing, false));
  rows.push_back(BigEndianRow(23, "Section1", AboveRoot::Nothing, false));
  rows.push_back(BigEndianRow(23, "FreeRunMarker", AboveRoot::FreeRun, true));
  rows.push_back(BigEndianRow(23, "Section2Marker", AboveRoot::Directories, true));
  rows.push_back(BigEndianRow(9, "OneSection", AboveRoot::Nothing, false));
  rows.push_back(BigEndianRow(5, "Records", AboveRoot::Nothing, false));
  rows.push_back(BigEndianRow(21, "Records", AboveRoot::Nothing, false));
  rows.push_back(BigEndianRow(6, "FreeRun", AboveRoot::FreeRun, false));
  rows.push_back(BigEndianRow(6, "Section2", AboveRoot::Directories, false));
  rows.push_back(SonyRow(16, "RecordsBehindMarker", true, 0));
  for (int type : {24, 25}) rows.push_back(SonyRow(type, "OneSection", false, 0));
  for (int type : {26, 29}) rows.push_back(SonyRow(type, "BlockHeaders", false, 0x9000));
  rows.push_back(SonyRow(29, "Plain", false, 0));
  for (int type : {4, 14, 15}) rows.push_back(PatchRow(type, "Sections", {}));
  // Records out of order, block 1 twice and block 2 missing.
  for (int type : {17, 18}) rows.push_back(PatchRow(type, "Records", {3, 1, 0, 1}));
  return rows;
}

// --- The model test ----------------------------------------------------------------------------

// A copy to open, with room for the zero byte the loader puts after the image (the images are
// large, and the test opens many).
std::vector<uint8_t> ToOpen(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> copy;
  copy.reserve(bytes.size() + 1);
  copy.assign(bytes.begin(), bytes.end());
  return copy;
}

// Draws edits and applies those the room rule admits to the tree and to the model alike.
class Editor {
 public:
  Editor(std::mt19937& rng, const EditShape& shape) : rng_(rng), shape_(shape) {}

  // One random edit that the rule admits (several are drawn until one does); false when none was
  // found. `log` gets what was done.
  bool EditOnce(TNodeTree& tree, PlainNode& model, const RoomRule& room, const TFirmware& fw,
                std::ostream& log) {
    for (int attempt = 0; attempt < 20; ++attempt) {
      PlainNode candidate = model;
      std::function<void(TNodeTree&, PlainNode&)> edit;
      std::string what;
      if (!Draw(candidate, edit, what)) continue;
      if (!room.Fits(candidate, fw)) continue;
      edit(tree, model);
      log << what << "; ";
      return true;
    }
    return false;
  }

 private:
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

  std::vector<uint8_t> Bytes(size_t n) {
    std::vector<uint8_t> v(n);
    // 0x80 to 0xFE: no zero byte ends a name in the data, and no word of them reads as fill.
    for (uint8_t& c : v) c = static_cast<uint8_t>(0x80 + Pick(0x7F));
    return v;
  }

  // Some edits are large enough to move directories between the sections.
  size_t Size() { return Pick(8) == 0 ? 2000 + Pick(6000) : Pick(400); }

  static std::string PathText(const NodePath& path) {
    std::string text;
    for (int i : path) text += (text.empty() ? "" : "/") + std::to_string(i);
    return text;
  }

  // A file of the model: its path, or nothing when there are none.
  bool PickFile(PlainNode& model, NodePath& path) {
    std::vector<NodePath> files;
    for (const NodePath& dir : shape_.FileHolders(model)) {
      NodePath file = dir;
      file.push_back(0);
      for (size_t f = 0; f < fixtures::PlainAt(model, dir).Children.size(); ++f) {
        file.back() = static_cast<int>(f);
        files.push_back(file);
      }
    }
    if (files.empty()) return false;
    path = files[Pick(files.size())];
    return true;
  }

  // Draws an edit, makes it in the candidate model, and gives the same edit for the real pair.
  bool Draw(PlainNode& candidate, std::function<void(TNodeTree&, PlainNode&)>& edit,
            std::string& what) {
    NodePath path;
    const size_t kind = Pick(6);
    switch (kind) {
      case 0: {  // insert a file
        const std::vector<NodePath> holders = shape_.FileHolders(candidate);
        if (holders.empty()) return false;
        const NodePath dir = holders[Pick(holders.size())];
        const std::string name = "M" + std::to_string(1000 + counter_++) + ".da0";
        const std::vector<uint8_t> data = Bytes(Size());
        fixtures::PlainAt(candidate, dir).Children.push_back({name, NodeKind::File, data, {}});
        edit = [=](TNodeTree& t, PlainNode& m) { fixtures::InsertFile(t, m, dir, name, data); };
        what = "insert " + name + " of " + std::to_string(data.size()) + " into " + PathText(dir);
        return true;
      }
      case 1: {  // delete a file
        if (!PickFile(candidate, path)) return false;
        NodePath parent = path;
        parent.pop_back();
        auto& siblings = fixtures::PlainAt(candidate, parent).Children;
        siblings.erase(siblings.begin() + path.back());
        edit = [=](TNodeTree& t, PlainNode& m) { fixtures::DeleteNodeAt(t, m, path); };
        what = "delete " + PathText(path);
        return true;
      }
      case 2:    // grow a file
      case 3: {  // shrink a file
        if (!PickFile(candidate, path)) return false;
        std::vector<uint8_t> data = fixtures::PlainAt(candidate, path).Data;
        if (kind == 2 || data.empty()) {
          const std::vector<uint8_t> more = Bytes(1 + Size());
          data.insert(data.end(), more.begin(), more.end());
        } else {
          data.resize(Pick(data.size()));
        }
        fixtures::PlainAt(candidate, path).Data = data;
        edit = [=](TNodeTree& t, PlainNode& m) { fixtures::SetFileBytes(t, m, path, data); };
        what = "resize " + PathText(path) + " to " + std::to_string(data.size());
        return true;
      }
      case 4: {  // a new directory, empty or with a file
        const std::vector<NodePath> parents = shape_.DirectoryParents(candidate);
        if (parents.empty()) return false;
        const NodePath parent = parents[Pick(parents.size())];
        const std::string name = "ND" + std::to_string(10 + counter_++ % 90);
        const bool withFile = Pick(2) == 0;
        const std::vector<uint8_t> data = Bytes(Size());
        const std::string file = "N" + std::to_string(1000 + counter_++) + ".im0";
        PlainNode& under = fixtures::PlainAt(candidate, parent);
        under.Children.push_back({name, NodeKind::Directory, {}, {}});
        if (withFile) under.Children.back().Children.push_back({file, NodeKind::File, data, {}});
        edit = [=](TNodeTree& t, PlainNode& m) {
          fixtures::AddDirectory(t, m, parent, name);
          if (withFile) {
            NodePath dir = parent;
            dir.push_back(static_cast<int>(fixtures::PlainAt(m, parent).Children.size()) - 1);
            fixtures::InsertFile(t, m, dir, file, data);
          }
        };
        what =
            "new directory " + name + " in " + PathText(parent) + (withFile ? " with a file" : "");
        return true;
      }
      default: {  // remove a directory
        const std::vector<NodePath> removable = shape_.Removable(candidate);
        if (removable.empty()) return false;
        const NodePath dir = removable[Pick(removable.size())];
        NodePath parent = dir;
        parent.pop_back();
        auto& siblings = fixtures::PlainAt(candidate, parent).Children;
        siblings.erase(siblings.begin() + dir.back());
        edit = [=](TNodeTree& t, PlainNode& m) { fixtures::DeleteNodeAt(t, m, dir); };
        what = "remove directory " + PathText(dir);
        return true;
      }
    }
  }

  std::mt19937& rng_;
  const EditShape& shape_;
  int counter_ = 0;
};

class WriterModel : public ::testing::TestWithParam<ModelRow> {
 protected:
  testing::TempDir dir_{"writer_model"};
};

TEST_P(WriterModel, RandomEditsSaveAndReopenAsTheModelSays) {
  const ModelRow& row = GetParam();
  const std::string target = dir_.Path("saved.bin");
  for (uint32_t seed = 1; seed <= kSeedsPerRow; ++seed) {
    ModelImage image = row.Build(seed);
    std::mt19937 rng(seed * 7919u + static_cast<uint32_t>(row.Type));
    Editor editor(rng, image.Shape);
    PlainNode model = image.Tree;
    std::vector<uint8_t> bytes = image.Bytes;
    std::ostringstream log;
    for (int round = 0; round < kRoundsPerSeed; ++round) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << " round " << round);
      fixtures::LoadSession s;
      std::unique_ptr<TFirmware> fw = s.Open(row.Type, ToOpen(bytes));
      ASSERT_TRUE(fw->Loaded) << log.str();
      ASSERT_EQ(fixtures::TreeDifference(model, fixtures::PlainFromTree(s.tree)), "") << log.str();
      for (int e = 0; e < kEditsPerRound; ++e) {
        editor.EditOnce(s.tree, model, *image.Room, *fw, log);
      }
      log << "| ";
      s.prompt.Messages.clear();
      s.prompt.SaveAnswers.push_back({true, target, 0, {}});
      const bool saved = fw->Save();
      for (const ScriptedPrompt::Shown& m : s.prompt.Messages) {
        // Only the warning of a file shorter than the transfer length may come.
        ASSERT_EQ(m.Icon, MsgIcon::Warning) << m.Text << "\n" << log.str();
      }
      ASSERT_TRUE(saved) << log.str();
      image.Room->Saved(model);
      bytes = testing::ReadWholeFile(target);
      ASSERT_EQ(bytes.size(), fw->FileSize);
    }
    fixtures::LoadSession last;
    std::unique_ptr<TFirmware> fw = last.Open(row.Type, ToOpen(bytes));
    ASSERT_TRUE(fw->Loaded) << "seed " << seed << ": " << log.str();
    ASSERT_EQ(fixtures::TreeDifference(model, fixtures::PlainFromTree(last.tree)), "")
        << "seed " << seed << ": " << log.str();
  }
}

INSTANTIATE_TEST_SUITE_P(Writers, WriterModel, ::testing::ValuesIn(ModelRows()),
                         [](const auto& info) {
                           return "Type" + std::to_string(info.param.Type) + info.param.Variant;
                         });

}  // namespace
}  // namespace tessera
