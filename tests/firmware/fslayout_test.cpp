// Every refusal of the layout engine, of the writers' own steps (Pioneer, compact and
// module-flash, patch files), and every cause the read-back checks give, reached with its whole
// message. Most rows save an edited image through the save dialog and make sure nothing was
// written; the few that no tree reaches through a save (the check is there for layouts of other
// families or for a field out of step) call the step itself.

#include "firmware/fslayout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "firmware/firmware.h"
#include "firmware/imagesave.h"
#include "firmware/patch_writer.h"
#include "firmware/pioneer.h"
#include "fixtures/bigendianimage.h"
#include "fixtures/compactimage.h"
#include "fixtures/loadsession.h"
#include "fixtures/patchfile.h"
#include "fixtures/pioneerimage.h"
#include "fixtures/sonyimage.h"
#include "fixtures/tempdir.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;
using fixtures::AboveRoot;
using fixtures::PioneerImageOptions;

// Messages of several lines are joined with carriage return plus line feed, so the expected texts
// must use the same pair to compare equal as whole strings.
const std::string kCrLf = "\r\n";

// Formats one or two 32-bit values the way the messages print them. The casts make both arguments
// plain unsigned, as %X and %u need. A format with a single conversion ignores b, so the default
// of 0 is harmless there. Text beyond 255 characters would be cut by snprintf.
std::string Printed(const char* format, uint32_t a, uint32_t b = 0) {
  char buf[256];
  std::snprintf(buf, sizeof buf, format, static_cast<unsigned>(a), static_cast<unsigned>(b));
  return buf;
}

// Fills n bytes with a run that repeats after 61 values. Started at 0x80 or 0x85, as the callers
// here do, the values stay between 0x80 and 0xC1. The filler then holds no zero byte and no ASCII
// letter, and cannot by chance contain "boot", "ucr" or another word a check looks for.
std::vector<uint8_t> Filled(size_t n, uint8_t first) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(first + i % 61);
  return v;
}

// The common start for the rows of this family: one directory per entry of counts, the entry being
// its number of files, and two spare record slots so that a new directory does not fail for want
// of a slot. Rows change single fields afterwards to bring out one refusal. With counts {3, 2} no
// directory reaches the index 2 given for the second section.
PioneerImageOptions Options(int type, const std::vector<int>& counts, AboveRoot second) {
  PioneerImageOptions o;
  o.Type = type;
  o.Directories = fixtures::SampleDirectories(type, counts);
  o.SpareSlots = 2;
  o.Second = second;
  o.FirstSection2Directory = 2;
  return o;
}

// An image opened from a fixture, with the session that holds its tree.
struct Opened {
  // Members are destroyed in reverse order, so the firmware object goes before the session that
  // holds the tree, the messages and the prompt used with it. Keep the session declared first.
  fixtures::LoadSession s;
  std::unique_ptr<TFirmware> fw;
  // The bytes exactly as they were handed to the open. For types 5, 6 and 21 this is the record
  // file and not the image inside it. The read-back rows pass these bytes on as if a save had
  // produced them.
  std::vector<uint8_t> bytes;

  // Counts from 0 among the root's children in their present order, so an earlier delete or move
  // changes which node an index gives. In a patch the same children are sections, and its
  // directories lie one level deeper: Dir(0)->Child(1) is the second directory of the first
  // section.
  TTreeNode* Dir(int i) const { return s.tree.GetFirstNode()->Child(i); }
  // Puts a file of the given size under dir. The parameter named bytes hides the member of that
  // name, so inside this method it means the size. The size is narrowed to int32_t for AddNode.
  void Add(TTreeNode* dir, const std::string& name, size_t bytes) {
    const std::vector<uint8_t> data = Filled(bytes, 0x85);
    AddNode(data.data(), static_cast<int32_t>(data.size()), name, dir, s.tree, NodeKind::File);
  }
  // The new directory hangs from the root and has no files. Most rows that use it add one small
  // file next, so that an empty directory is not a second difference.
  TTreeNode* AddDir(const std::string& name) {
    return AddNode(nullptr, 0, name, s.tree.GetFirstNode(), s.tree, NodeKind::Directory);
  }
  // Texts that come from the message table are expected by index from the session's own table, so
  // a row states which messages are joined and in what order without repeating their wording.
  const MessageTable& M() const { return s.app.Messages; }
  // What a save must read the bytes back as.
  ExpectedLayout Expected() const {
    // The values are given by position and must keep the order in which ExpectedLayout declares
    // its fields. Taken from the firmware as loaded, they agree with its own bytes; a read-back
    // row then changes one of them to get one cause.
    return {fw->FileSize,  fw->RootTable,      fw->DirCount,      fw->DirSlots,
            fw->AddrTable, fw->FirstFileTable, fw->Section1Start, fw->BaseAddress};
  }
};

// Builds an image from the options and loads it through a fresh session. A fixture that does not
// load throws: the exception leaves the row and with it the whole test, so no later row runs. The
// result lives on the heap, so the session and the firmware keep their addresses when the pointer
// is returned.
std::unique_ptr<Opened> Open(const PioneerImageOptions& o) {
  auto opened = std::make_unique<Opened>();
  opened->bytes = fixtures::BuildPioneerImage(o).Bytes;
  opened->fw = opened->s.Open(o.Type, opened->bytes);
  if (!opened->fw->Loaded) throw std::runtime_error("the fixture does not open");
  // Whatever the open said is dropped here, so that the messages a row finds later come from its
  // own step.
  opened->s.prompt.Messages.clear();
  return opened;
}

// A big-endian image (a Strong record file with every block in order), opened.
std::unique_ptr<Opened> OpenBigEndian(const fixtures::BigEndianImageOptions& o,
                                      const std::vector<uint32_t>& blocks = {}) {
  // Types 5, 6 and 21 are wrapped in a record file before the open; other types are opened as the
  // bare image. The blocks argument matters for the wrapped types alone: left empty it gives the
  // full set in order, and a row can pass a list with one block taken out.
  auto opened = std::make_unique<Opened>();
  const std::vector<uint8_t> image = fixtures::BuildBigEndianImage(o).Bytes;
  const bool records = o.Type == 5 || o.Type == 6 || o.Type == 21;
  opened->bytes = records ? fixtures::BuildStrongRecordFile(o.Type, image, {blocks, {}, 0}) : image;
  opened->fw = opened->s.Open(o.Type, opened->bytes);
  if (!opened->fw->Loaded) throw std::runtime_error("the fixture does not open");
  opened->s.prompt.Messages.clear();
  return opened;
}

// Shared by the families whose builder takes its options and returns something with Bytes. The
// type is a separate argument because the module-flash caller passes a fixed 19 instead of a field
// of its options. Within the template, Options is the type parameter and hides the function of the
// same name.
template <typename Options, typename Build>
std::unique_ptr<Opened> OpenBuilt(int type, const Options& o, Build build) {
  auto opened = std::make_unique<Opened>();
  opened->bytes = build(o).Bytes;
  opened->fw = opened->s.Open(type, opened->bytes);
  if (!opened->fw->Loaded) throw std::runtime_error("the fixture does not open");
  opened->s.prompt.Messages.clear();
  return opened;
}

// Overloads of Open choose the builder by the type of the options, so a row reads the same for
// each family that has one.
std::unique_ptr<Opened> Open(const fixtures::CompactImageOptions& o) {
  return OpenBuilt(o.Type, o, fixtures::BuildCompactImage);
}

std::unique_ptr<Opened> Open(const fixtures::ModuleFlashImageOptions& o) {
  return OpenBuilt(19, o, fixtures::BuildModuleFlashImage);
}

// As with Options, each count is the number of files in one directory. No room is added here, so a
// row that needs spare entries or a certain start sets those fields itself.
fixtures::CompactImageOptions Compact(int type, const std::vector<int>& counts) {
  fixtures::CompactImageOptions o;
  o.Type = type;
  o.Directories = fixtures::CompactDirectories(counts);
  return o;
}

// The files of a directory cut to `bytes` bytes each.
void CutFiles(fixtures::FixtureDirectory& d, size_t bytes) {
  // resize also lengthens: a file shorter than the wanted size is filled up with zero bytes. After
  // the call all files of the directory have the same size, which lets a row work out addresses to
  // the byte.
  for (fixtures::FixtureFile& f : d.Files) f.Data.resize(bytes);
}

// split is the index of the first directory laid in the second section, or
// fixtures::kNoSection2Directory when all of them lie in the first.
fixtures::ModuleFlashImageOptions Module(const std::vector<int>& counts, size_t split) {
  fixtures::ModuleFlashImageOptions o;
  o.Directories = fixtures::CompactDirectories(counts);
  o.FirstSection2Directory = split;
  return o;
}

std::unique_ptr<Opened> Open(const fixtures::PatchFileOptions& o) {
  return OpenBuilt(o.Type, o, fixtures::BuildPatchFile);
}

std::unique_ptr<Opened> OpenSony(const fixtures::SonyImageOptions& o) {
  return OpenBuilt(o.Type, o, fixtures::BuildSonyImage);
}

// Both sections get little free room, 8 bytes in the first and 0x40 in the second, so that one
// small added file is enough to overfill either. A row that needs the layout to succeed raises the
// fill first.
fixtures::BigEndianImageOptions BigEndianOptions(int type, AboveRoot second) {
  fixtures::BigEndianImageOptions o;
  o.Type = type;
  o.Directories = fixtures::BootDirectories({3, 2, 2}, 3);
  o.Second = second;
  o.Section1Fill = 8;
  o.Section2Fill = 0x40;
  return o;
}

// A chunk of 0 is for the rows without block headers in their image; the rows about those headers
// pass 0x30000.
fixtures::SonyImageOptions SonyOptions(int type, uint32_t chunk = 0) {
  fixtures::SonyImageOptions o;
  o.Type = type;
  o.Directories = fixtures::SonyDirectories({3, 2, 4}, 3);
  o.Chunk = chunk;
  return o;
}

// A patch of three sections: directories, the code file, directories.
fixtures::PatchFileOptions PatchOptions(int type) {
  // Type 14 numbers its sections from 1 and the other types from 0. The code file is therefore
  // section 2 in a patch of type 14 and section 1 in the rest, and the expected texts follow this.
  const int first = type == 14 ? 1 : 0;
  // Whatever the numbering, the tree order is the same: Dir(0) and Dir(2) are sections with two
  // directories, of two files and one file, and Dir(1) holds the code file.
  return {.Type = type,
          .Sections = {fixtures::DirectorySection(type, first, {2, 1}, 1),
                       fixtures::CodeSection(first + 1, fixtures::SampleCodeFile(400)),
                       fixtures::DirectorySection(type, first + 2, {2, 1}, 1)}};
}

// Each row returns both texts because many expected ones contain offsets that are known only after
// the image is open. A row that finds its setup is not the one it needs returns a marker in angle
// brackets, which cannot match and so shows up as a failure with its reason.
struct Reached {
  std::string Shown;
  std::string Expected;
};

class Refusals : public ::testing::Test {
 protected:
  // Saves to a fresh target: the text of the refusal shown, or what went otherwise.
  Reached SaveRefused(Opened& o, const std::string& expected) {
    // Every save gets a target name of its own. Whether the file exists is part of the result, and
    // one left by an earlier save would look like a refusal that wrote its output all the same.
    const std::string target = dir_.Path("target" + std::to_string(saves_++) + ".bin");
    o.s.prompt.Messages.clear();
    // This answer is queued for the save dialog: accepted, with the target as path. The messages
    // are cleared just before it, so what is found afterwards belongs to this save.
    o.s.prompt.SaveAnswers.push_back({true, target, 0, {}});
    const bool saved = o.fw->Save();
    Reached r{"", expected};
    // The order of the tests matters. A save that went through, or a file left behind, is reported
    // before any message is read, so a right text cannot hide that something was written.
    if (saved) {
      r.Shown = "<saved>";
    } else if (fs::exists(target)) {
      r.Shown = "<a file was written>";
    } else if (o.s.prompt.Messages.empty()) {
      r.Shown = "<nothing shown>";
    } else if (o.s.prompt.Messages.back().Icon != MsgIcon::Error) {
      // The last message is the one judged; earlier ones, such as a question answered on the way,
      // are allowed. An icon other than the error icon is put in front of the text, so the right
      // words in the wrong kind of box still fail.
      r.Shown = "<not an error box> " + o.s.prompt.Messages.back().Text;
    } else {
      r.Shown = o.s.prompt.Messages.back().Text;
    }
    return r;
  }
  // The cause of a read-back of the opened image's own bytes against a tree and a layout.
  static Reached Cause(Opened& o, const std::vector<uint8_t>& bytes, const TNodeTree& tree,
                       const ExpectedLayout& expected, const std::string& cause) {
    // Nothing is saved here. The bytes stay as they were opened while the caller has changed the
    // tree or the layout, so a cause names first what the bytes give and then what was asked for.
    // It takes no part of the fixture's state and can be static.
    return {ReadBack(*o.fw, tree, bytes, expected, kEntryNameLength).Cause, cause};
  }

  testing::TempDir dir_{"refusals"};
  int saves_ = 0;
};

// Rows share the temporary directory and the target counter and nothing else: each opens its own
// image, so their order does not matter and a row can be added anywhere in the table.
TEST_F(Refusals, EveryRefusalAndReadBackCauseShowsItsMessage) {
  struct Row {
    const char* Name;
    // The work is deferred in a function so that an image is opened only when the loop reaches its
    // row, after the row's name has been set for failure output.
    std::function<Reached()> Reach;
  };
  // The text for lack of room: message 347, a blank line, then 348, 349 with the end of the second
  // section in six hexadecimal digits, and 350. An image without a second section shows that end
  // as 000000, for which rows pass 0.
  const auto space = [](const Opened& o, uint32_t section2End) {
    return o.M()[347] + kCrLf + kCrLf + o.M()[348] + kCrLf + o.M()[349] +
           Printed("%06X", section2End) + kCrLf + o.M()[350];
  };
  // Several different checks end in this same two-line text. A row that expects it must therefore
  // build an image in which just one cause is possible, since the text alone does not tell them
  // apart.
  const auto tooMany = [](const Opened& o) { return o.M()[223] + kCrLf + o.M()[224]; };
  // "boot" and a zero byte in the first file of directory 1, which follows directory 0 in the
  // first section: the next open would find the root table there.
  const auto rootNameInAFile = [&](Opened& o) {
    TTreeNode* file = o.Dir(1)->Child(0);
    std::vector<uint8_t> bytes = Filled(40, 0x80);
    // Five bytes are copied, the four letters and the zero that ends the literal, because the
    // search is for the name with its terminator. The filler around them starts at 0x80 and cannot
    // add another match.
    std::copy_n("boot", 5, bytes.begin() + 8);
    SetNodeBytes(file, bytes.data(), static_cast<int32_t>(bytes.size()));
    // Directory 1 begins where directory 0's files end, each size rounded up to a multiple of 4.
    // The name stands 8 bytes into the first file there, and the root table is taken to begin 4
    // bytes before the name it is found by, so the wrong table is reported 4 bytes into that file.
    const uint32_t at =
        o.fw->Section1Start + static_cast<uint32_t>(SumSizesAligned(o.Dir(0), 3)) + 8 - 4;
    // The layout itself accepts this tree; the read-back finds the fault, hence the wrapper around
    // the cause. The literals are split after some escapes because a hexadecimal escape takes in
    // every hexadecimal digit that follows: "\xED" directly followed by "a" would be read as one
    // longer escape. Keep such splits when a text is edited.
    return SaveRefused(o, ReadBackRefusal(Printed("La tabla de directorios se encontrar\xED"
                                                  "a en 0x%06X en lugar de 0x%06X.",
                                                  at, o.fw->RootTable) +
                                          "\r\nEl archivo \xAB"
                                          "DIR1:F1N0.im0\xBB contiene \xAB"
                                          "boot\xBB, el nombre por el que se encuentra la tabla de "
                                          "directorios."));
  };
  // The rows capture the lambdas above and the fixture by reference, which holds because they run
  // in this same function, while those are still alive.
  const std::vector<Row> rows = {
      // --- The Sony writers' own checks
      // -----------------------------------------------------------
      {"Sony TS2: more entries than its tables hold",
       [&] {
         auto o = OpenSony(SonyOptions(24));
         // Six files of 2 bytes add next to no data, so the number of entries is what fails. The
         // next row does the reverse with one file as large as the whole stretch from the first
         // section to the root table.
         for (int i = 0; i < 6; ++i) o->Add(o->Dir(1), "MORE" + std::to_string(i) + ".bin", 2);
         return SaveRefused(*o, tooMany(*o));
       }},
      {"Sony TS2: more data than its section holds",
       [&] {
         auto o = OpenSony(SonyOptions(25));
         o->Add(o->Dir(1), "BIG.bin", o->fw->RootTable - o->fw->Section1Start);
         return SaveRefused(*o, tooMany(*o));
       }},
      {"Sony TS3: a second section past the bytes between the block headers",
       [&] {
         // The free run at the image's end is followed by the zeros that the headers leave in
         // the buffer: the open takes them for room, but nothing laid there reaches the file.
         fixtures::SonyImageOptions opt = SonyOptions(26, 0x30000);
         opt.FreeTail = 0x11000;
         // The first section starts at 0x18F000 and the free run of 0x11000 bytes ends at
         // 0x1C0000, where the bytes that reach the file stop.
         opt.Section1Start = 0x190000 - 0x1000;
         auto o = OpenSony(opt);
         // Makes sure the case is the intended one: the end computed by the open must lie more
         // than 0x100 bytes past 0x1C0000, or an ordinary lack of room would give the refusal.
         if (o->fw->Section2End <= 0x1C0000 + 0x100) throw std::runtime_error("no room past it");
         // The file is 0x80 bytes longer than the free run, so it has to pass 0x1C0000 although
         // the end found by the open lies beyond. The refusal must name 0x1C0000 and not that
         // later end.
         o->Add(o->AddDir("MORE"), "BIG.bin", opt.FreeTail + 0x80);
         return SaveRefused(*o, space(*o, 0x1C0000));
       }},
      {"Sony TS3: a file that holds a block header",
       [&] {
         auto o = OpenSony(SonyOptions(29, 0x30000));
         std::vector<uint8_t> data = Filled(200, 0x85);
         // Thirteen characters are copied, the word without a terminating zero, into the middle of
         // a file. The word is looked for in the contents of files, so its place in the file does
         // not excuse it.
         std::copy_n("bl_magic_word", 13, data.begin() + 100);
         AddNode(data.data(), 200, "WORD.bin", o->Dir(1), o->s.tree, NodeKind::File);
         return SaveRefused(*o,
                            "\xA1 El archivo \xAB"
                            "FONTS:WORD.bin\xBB contiene \xAB"
                            "bl_magic_word\xBB, que el fichero usa para separar sus bloques !");
       }},
      // --- The layout's steps, reached through a save --------------------------------------------
      {"an empty tree",
       [&] {
         auto o = Open(Options(1, {3, 2}, AboveRoot::Nothing));
         // The tree is emptied after the open, so the firmware's fields still describe the two
         // directories it was loaded with while there is nothing left to lay.
         o->s.tree.Clear();
         return SaveRefused(*o, "\xA1 El firmware no tiene directorios !");
       }},
      {"more directories than record slots",
       [&] {
         PioneerImageOptions opt = Options(1, {3, 2}, AboveRoot::FreeRun);
         // With no spare slot and one free address word, the new directory has room for its
         // address but not for its record. Leaving the free word out would let the address table
         // refuse it too, and the cause would no longer be certain.
         opt.SpareSlots = 0;
         opt.FreeAddressWords = 1;
         auto o = Open(opt);
         o->Add(o->AddDir("DIR9"), "N.da0", 2);
         return SaveRefused(*o, o->M()[281]);
       }},
      {"a cut that leaves the root table outside the file",
       [&] {
         PioneerImageOptions opt = Options(2, {3, 2}, AboveRoot::Nothing);
         opt.FileSize = 0x180000;
         // The image has 0x180000 bytes and the shorter size in the message, 1310722, is 0x140002.
         // A root table at 0x150000 would lie beyond that end.
         opt.RootTable = 0x150000;
         auto o = Open(opt);
         // The save asks a question before the cut, and the answer must be queued beforehand for
         // it to go on and reach the refusal.
         o->s.prompt.Answers = {MsgResult::Yes};
         return SaveRefused(*o,
                            "\xA1 El firmware no se puede guardar con 1310722 bytes: su tabla de "
                            "directorios quedar\xED"
                            "a fuera !");
       }},
      {"a new directory without a free word in the address table",
       [&] {
         // Here it is the other way round: slots are spare but no address word is. The two
         // directories use the words at AddrTable and AddrTable + 4, so the third would stand at
         // AddrTable + 8, the offset the message names.
         auto o = Open(Options(1, {3, 2}, AboveRoot::FreeRun));
         o->Add(o->AddDir("DIR9"), "N.da0", 2);
         return SaveRefused(*o,
                            "\xA1 No caben m\xE1s directorios: la tabla de direcciones crecer\xED"
                            "a sobre otros datos del firmware en " +
                                Printed("0x%06X", o->fw->AddrTable + 8) + " !");
       }},
      {"directory 0 with a file count read as one more record",
       [&] {
         auto o = Open(Options(1, {3, 2}, AboveRoot::FreeRun));
         while (o->Dir(0)->HasChildren()) DeleteNode(o->Dir(0)->GetFirstChild());
         return SaveRefused(*o,
                            "\xA1 El directorio \xAB"
                            "DIR0\xBB no puede tener 0 archivos !\r\n"
                            "Con ese n\xFAmero la tabla de directorios se leer\xED"
                            "a mal al abrir el firmware: a\xF1"
                            "ade o borra alg\xFAn archivo en \xE9l.");
       }},
      {"a directory name the record count stops at",
       [&] {
         auto o = Open(Options(22, {3, 2}, AboveRoot::FreeRun));
         // Neither of the two characters is a letter, a digit or one of + . _ and so the record
         // would not be counted as a directory on the next open.
         o->s.tree.SetText(o->Dir(1), "--");
         return SaveRefused(*o,
                            "\xA1 El nombre del directorio \xAB--\xBB no se reconocer\xED"
                            "a al abrir el firmware !\r\n"
                            "Debe tener una letra, una cifra o uno de los signos + . _ entre sus "
                            "cuatro primeros caracteres.");
       }},
      {"directory 0 without the name the root table is found by",
       [&] {
         auto o = Open(Options(3, {3, 2}, AboveRoot::FreeRun));
         o->s.tree.SetText(o->Dir(0), "DIRX");
         return SaveRefused(*o,
                            "\xA1 El primer directorio debe llamarse \xAB"
                            "DIR0\xBB !\r\n"
                            "Por ese nombre se encuentra la tabla de directorios al abrir el "
                            "firmware.");
       }},
      {"directory 0 too large for the first section",
       [&] {
         auto o = Open(Options(20, {3, 2}, AboveRoot::FreeRun));
         // Other directories could be moved out to make room, but this one file is as long as the
         // whole stretch up to the root table, and directory 0 has to stay in the first section.
         o->Add(o->Dir(0), "Z.da0", o->fw->RootTable - o->fw->Section1Start);
         return SaveRefused(*o,
                            "\xA1 El directorio \xAB"
                            "boot\xBB no cabe en la primera secci\xF3n del firmware !\r\n" +
                                o->M()[224]);
       }},
      {"a directory that must move in an image without a second section",
       [&] {
         auto o = Open(Options(1, {3, 2, 2}, AboveRoot::Nothing));
         // Ten bytes more in the last directory would force it into a second section. This image
         // has none, so the end shown is 0.
         o->Add(o->Dir(2), "X.da0", 10);
         return SaveRefused(*o, space(*o, 0));
       }},
      {"fixed-layout data that pass the root table below the first 64 KB",
       [&] {
         auto o = Open(Options(12, {3, 2, 2}, AboveRoot::Nothing));
         // The row is about a first section that begins below 0x10000. If the fixture ever places
         // it higher, the marker fails the row instead of letting it test something else.
         if (o->fw->Section1Start >= 0x10000) return Reached{"<section 1 above 64 KB>", ""};
         const uint32_t room = o->fw->RootTable - o->fw->Section1Start;
         // The file is sized so that the total passes the room by 8 bytes: with room for 0x1000
         // and 0x300 in use it would get 0xD08 bytes, for a total of 0x1008.
         o->Add(o->Dir(2), "X.da0", room - static_cast<uint32_t>(TotalDataSize(o->s.tree, 3)) + 8);
         return SaveRefused(*o, space(*o, o->fw->Section2End));
       }},
      {"first-section tables that the walk could no longer end at the address table",
       [&] {
         PioneerImageOptions opt = Options(10, {2, 2}, AboveRoot::Nothing);
         // Both directories carry a marker after their table. Moving every file of directory 1
         // into directory 0 leaves the total of four files unchanged, so the tables are not
         // refused for their size but for where the walk over them would end.
         opt.Directories[0].MarkerAfter = true;
         opt.Directories[1].MarkerAfter = true;
         auto o = Open(opt);
         while (o->Dir(1)->HasChildren()) o->s.tree.Move(o->Dir(1)->GetFirstChild(), o->Dir(0));
         return SaveRefused(*o,
                            "\xA1 Las tablas de archivos ya no terminar\xED"
                            "an en la tabla de direcciones (" +
                                Printed("0x%06X", o->fw->AddrTable) + ") !\r\n" + o->M()[224]);
       }},
      {"moved directories larger than the second section",
       [&] {
         auto o = Open(Options(20, {3, 2, 2}, AboveRoot::FreeRun));
         // The directory has to move, and this file alone is 100 bytes longer than the whole
         // second section.
         o->Add(o->Dir(2), "X.da0", o->fw->Section2End - o->fw->Section2Start + 100);
         return SaveRefused(*o, space(*o, o->fw->Section2End));
       }},
      {"fixed-layout tables past their area",
       [&] {
         auto o = Open(Options(31, {3, 2, 2}, AboveRoot::Nothing));
         // Counts how many 20-byte entries still fit from the first file table to the end of the
         // section. The loop below runs to free inclusive and so adds one more than fits: with
         // room for 40 entries and 7 files, free is 33 and 34 files are added. They have one byte
         // each, so the data stay small.
         const uint32_t free = (o->fw->Section2End - o->fw->FirstFileTable) / 20 -
                               static_cast<uint32_t>(CountFiles(o->s.tree.GetFirstNode()));
         for (uint32_t i = 0; i <= free; ++i) o->Add(o->Dir(2), "X" + std::to_string(i), 1);
         return SaveRefused(*o, tooMany(*o));
       }},
      {"a file name the walk over the first section's tables stops at",
       [&] {
         auto o = Open(Options(2, {3, 2}, AboveRoot::FreeRun));
         // Two characters leave the first four of the name incomplete, and the walk that
         // recognises an entry by those four would end before this file.
         o->s.tree.SetText(o->Dir(1)->Child(0), "ab");
         return SaveRefused(*o,
                            "\xA1 El nombre del archivo \xAB"
                            "DIR1:ab\xBB no se reconocer\xED"
                            "a en la tabla de archivos al abrir el firmware !\r\n"
                            "Sus cuatro primeros caracteres deben ser letras, cifras o los signos "
                            "+ . _ y no pueden ser NqNq.");
       }},
      {"the address table growing into the second section",
       [&] {
         // The free run begins right behind the address table: its first word is free for a new
         // directory, whose entry then moves the directories into the run.
         PioneerImageOptions opt = Options(1, {3, 2}, AboveRoot::FreeRun);
         // A first build with the same options is used just to learn where the address table
         // falls. The second build then puts the free run right behind its two words of 4 bytes.
         const fixtures::PioneerImage plain = fixtures::BuildPioneerImage(opt);
         opt.Section2Start = plain.AddrTable + 4 * plain.DirCount;
         auto o = Open(opt);
         // The open finds the free run by itself. Should it settle on another start, the overlap
         // would not arise, and the marker says so.
         if (o->fw->Section2Start != opt.Section2Start) return Reached{"<another free run>", ""};
         o->Add(o->AddDir("DIR9"), "N.da0", 2);
         return SaveRefused(*o,
                            "\xA1 Los datos y las tablas del firmware se solapar\xED"
                            "an en " +
                                Printed("0x%06X", opt.Section2Start) + " !");
       }},
      {"data over the CRC table",
       [&] {
         PioneerImageOptions opt = Options(2, {3, 2}, AboveRoot::FreeRun);
         // The run goes from 0x130000 to 0x140002 and includes the CRC table at 0x13FC00.
         // Directory 1 moves to the start of the run, and its new file of 0xFD00 bytes alone would
         // end at 0x13FD00 or later: inside the run, but over the table.
         opt.Section2Start = 0x130000;
         opt.FreeRunLength = 0x10002;
         auto o = Open(opt);
         o->Add(o->Dir(1), "BIG.da0", 0xFD00);
         return SaveRefused(*o,
                            "\xA1 Los archivos ocupar\xED"
                            "an la tabla de CRC (0x13FC00) !");
       }},
      {"more data than both sections hold",
       [&] {
         auto o = Open(Options(20, {3, 2, 2}, AboveRoot::FreeRun));
         o->Add(o->Dir(2), "X.da0", 0xFF000);
         return SaveRefused(*o, space(*o, o->fw->Section2End));
       }},
      // --- Compact images ------------------------------------------------------------------------
      {"compact: data that no longer fit below the root table",
       [&] {
         auto o = Open(Compact(8, {3, 2}));
         o->Add(o->Dir(1), "X.da0", o->fw->RootTable - o->fw->Section1Start);
         return SaveRefused(*o, tooMany(*o));
       }},
      {"compact: entries that no longer fit before the address table",
       [&] {
         auto o = Open(Compact(11, {3, 2}));
         // The compact image is built without spare entries, so even a file of 4 bytes is one too
         // many for the tables before the address table.
         o->Add(o->Dir(1), "X.da0", 4);
         return SaveRefused(*o, tooMany(*o));
       }},
      {"compact: an unaligned first section whose data would pass the root table",
       [&] {
         // Directory 1 begins on the next multiple of 4, 2 bytes further than the sum of the
         // rounded sizes says; grown to 4 bytes, its data would end 2 bytes past the root table.
         fixtures::CompactImageOptions opt = Compact(11, {1, 1});
         // Directory 0 holds 3 bytes from 0x30102 and ends at 0x30105, so directory 1 begins at
         // 0x30108. Grown to 4 bytes it ends at 0x3010C, past the root table at 0x3010A. The
         // rounded sizes, 4 + 4, added to the start give exactly 0x3010A and would seem to fit.
         CutFiles(opt.Directories[0], 3);
         CutFiles(opt.Directories[1], 2);
         opt.Section1Start = 0x30102;
         opt.RootTable = 0x3010A;
         opt.SpareEntries = 1;
         auto o = Open(opt);
         const std::vector<uint8_t> four(4, 0x88);
         SetNodeBytes(o->Dir(1)->Child(0), four.data(), 4);
         return SaveRefused(*o, tooMany(*o));
       }},
      {"compact: data over type 7's CRC table",
       [&] {
         fixtures::CompactImageOptions opt = Compact(7, {1, 1});
         CutFiles(opt.Directories[0], 16);
         CutFiles(opt.Directories[1], 16);
         // The two files of 16 bytes and the new one of 0xC00 make 0xC20 bytes, which end at
         // 0x17FC20. That is still below the root table at 0x17FD00, so the CRC table at 0x17FC00
         // is the one thing in the way.
         opt.Section1Start = 0x17F000;
         opt.RootTable = 0x17FD00;
         opt.SpareEntries = 1;
         auto o = Open(opt);
         o->Add(o->Dir(1), "BIG.da0", 0xC00);
         return SaveRefused(*o,
                            "\xA1 Los archivos ocupar\xED"
                            "an la tabla de CRC (0x17FC00) !");
       }},
      {"compact: a file that holds \"boot\" and a zero byte in the first section",
       [&] {
         auto o = Open(Compact(28, {3, 2}));
         return rootNameInAFile(*o);
       }},
      // --- Module-flash images ------------------------------------------------------------------
      {"module flash: more data than both sections hold",
       [&] {
         auto o = Open(Module({3, 2}, fixtures::kNoSection2Directory));
         o->Add(o->Dir(1), "X.da0", o->fw->FileSize - o->fw->Section2Start);
         return SaveRefused(*o, tooMany(*o));
       }},
      {"module flash: new file tables that pass the second section's end",
       [&] {
         fixtures::ModuleFlashImageOptions opt = Module({3, 2}, fixtures::kNoSection2Directory);
         // The second section has 8 free bytes, which the entry for one more file already exceeds;
         // the 4 bytes of its data are not the point of this row.
         opt.Section2Room = 8;
         auto o = Open(opt);
         o->Add(o->Dir(0), "X.da0", 4);
         return SaveRefused(*o, tooMany(*o));
       }},
      {"module flash: moved directories that pass the second section's end",
       [&] {
         // The first section's free room counts for the whole, but directory 1 does not fit in
         // it: the directories behind directory 0 all go to the second section, and no longer
         // fit there.
         fixtures::ModuleFlashImageOptions opt = Module({2, 1, 2}, 1);
         // The free room adds up to 0x200 + 0x100, which covers the 0x150 bytes added, so the
         // check of the total passes. Directory 1 with its 0x300 bytes does not fit the 0x200 of
         // the first section, and the second section alone has too little for the growth.
         opt.Directories[1].Files[0].Data.resize(0x300, 0x90);
         opt.Section1Room = 0x200;
         opt.Section2Room = 0x100;
         auto o = Open(opt);
         o->Add(o->Dir(2), "X.da0", 0x150);
         return SaveRefused(*o, tooMany(*o));
       }},
      {"module flash: directory 0 without files",
       [&] {
         auto o = Open(Module({3, 2}, fixtures::kNoSection2Directory));
         while (o->Dir(0)->HasChildren()) DeleteNode(o->Dir(0)->GetFirstChild());
         return SaveRefused(*o,
                            "\xA1 El directorio \xAB"
                            "boot\xBB no puede tener 0 archivos !\r\n"
                            "Con ese n\xFAmero la tabla de directorios se leer\xED"
                            "a mal al abrir el firmware: a\xF1"
                            "ade o borra alg\xFAn archivo en \xE9l.");
       }},
      {"module flash: a first file without a name",
       [&] {
         auto o = Open(Module({3, 2}, fixtures::kNoSection2Directory));
         // An empty name is refused for the very first file, which this family needs to recognise
         // the file table.
         o->s.tree.SetText(o->Dir(0)->Child(0), "");
         return SaveRefused(*o,
                            "\xA1 El nombre del archivo \xAB"
                            "boot:\xBB no se reconocer\xED"
                            "a en la tabla de archivos al abrir el firmware !\r\n"
                            "El primer archivo debe tener un nombre.");
       }},
      {"module flash: directory 0 too large for the first section",
       [&] {
         fixtures::ModuleFlashImageOptions opt = Module({3, 2}, 1);
         // The second section has plenty of room for the 0x1000 bytes, so the image as a whole
         // could take them. Directory 0 may not go there, and the first section has just 0x40
         // bytes left.
         opt.Section1Room = 0x40;
         opt.Section2Room = 0x10000;
         auto o = Open(opt);
         o->Add(o->Dir(0), "Z.da0", 0x1000);
         return SaveRefused(*o,
                            "\xA1 El directorio \xAB"
                            "boot\xBB no cabe en la primera secci\xF3n del firmware !\r\n" +
                                o->M()[224]);
       }},
      {"module flash: a new record that would pass the file counts",
       [&] {
         fixtures::ModuleFlashImageOptions opt = Module({3, 2}, fixtures::kNoSection2Directory);
         // Spare slots whose counts stand where the next record's address would be read.
         opt.RecordGapWords = 0;
         opt.SpareSlots = 2;
         auto o = Open(opt);
         o->Add(o->AddDir("DIR9"), "N.da0", 2);
         return SaveRefused(*o, o->M()[281]);
       }},
      // --- Checks that no tree reaches through a save ------------------------------------------
      {"a laid region past the end of the file",
       [&] {
         auto o = Open(Options(1, {3, 2}, AboveRoot::Nothing));
         LayoutJob job(*o->fw, PioneerFamily(), LoadedGeometry(*o->fw));
         job.Laid = {{o->fw->FileSize - 4, o->fw->FileSize + 4}};
         return Reached{CheckRegions(job).value_or("<none>"), space(*o, 0)};
       }},
      {"a CRC table beyond a shorter file",
       [&] {
         auto o = Open(Options(2, {3, 2}, AboveRoot::Nothing));
         LayoutGeometry g = LoadedGeometry(*o->fw);
         // The CRC table starts at 0x13FC00, so a file of 0x13FC10 bytes would end 0x10 bytes into
         // it. The geometry is changed by hand and handed straight to the layout.
         g.FileSize = 0x13FC10;
         return Reached{LayOutFileSystem(*o->fw, PioneerFamily(), g).Refusal,
                        "\xA1 El firmware es demasiado corto para su tabla de CRC !"};
       }},
      {"data over the name at the image's start",
       [&] {
         auto o = Open(Options(1, {3, 2}, AboveRoot::Nothing));
         // Set behind the loader's back, this start puts the first file's data over the name at
         // the beginning of the image.
         o->fw->Section1Start = 2;
         return Reached{LayOutFileSystem(*o->fw, PioneerFamily(), LoadedGeometry(*o->fw)).Refusal,
                        "\xA1 Los archivos ocupar\xED"
                        "an el nombre del principio del firmware (0x000000) !"};
       }},
      {"data over the fonts read from the image",
       [&] {
         PioneerImageOptions opt = Options(1, {3, 2}, AboveRoot::Nothing);
         opt.RootTable = 0x4000;
         opt.SpareEntries = 2;
         auto o = Open(opt);
         // A font whose glyph pointers lie in the room the first section's data grow into.
         auto fonts = std::make_unique<TMHWFont>();
         fonts->Count = 1;
         fonts->Origin = FontOrigin::LittleEndianImage;
         // Origin and source type are those of fonts read from this type 1 image, so the layout
         // counts them as data it must not cover.
         fonts->SourceType = 1;
         // The pointers lie 0x400 bytes into the first section, within reach of the 0x800 bytes
         // added below. Glyphs, table, name and widths are placed near the end of the file, away
         // from the data, so that the pointers are the part hit and the offset in the message is
         // theirs.
         fonts->PointersOffset = o->fw->Section1Start + 0x400;
         fonts->TableOffset = o->fw->FileSize - 0x100;
         for (TGlyph& g : fonts->Fonts[0].Glyphs) g.DataOffset = fonts->TableOffset + 16;
         fonts->Fonts[0].NameOffset = fonts->TableOffset + 32;
         fonts->Fonts[0].WidthsOffset = fonts->TableOffset - 0x200;
         o->s.app.CurrentFonts = std::move(fonts);
         o->Add(o->Dir(0), "Z.da0", 0x800);
         return Reached{LayOutFileSystem(*o->fw, PioneerFamily(), LoadedGeometry(*o->fw)).Refusal,
                        "\xA1 Los archivos ocupar\xED"
                        "an las fuentes (" +
                            Printed("0x%06X", o->fw->Section1Start + 0x400) + ") !"};
       }},
      {"tables behind the data: a directory that fits neither section",
       [&] {
         auto o = OpenBigEndian(BigEndianOptions(6, AboveRoot::Directories));
         // The file is as long as all the free room of the second section, which leaves nothing
         // for its entry in the tables behind the data.
         o->Add(o->Dir(2), "BIG.da0", 0x40);
         return SaveRefused(*o, tooMany(*o));
       }},
      {"tables behind the data: a full first section and no second one",
       [&] {
         auto o = OpenBigEndian(BigEndianOptions(5, AboveRoot::Nothing));
         // Four bytes of data would fit into the 8 that are free, but data and the new entry
         // together do not, and there is no second section to move to.
         o->Add(o->Dir(1), "BIG.da0", 4);
         return SaveRefused(*o, tooMany(*o));
       }},
      // --- Read-back causes, from a save -------------------------------------------------------
      {"a Strong record file without the record of a block the data reach",
       [&] {
         // The second section runs over block 0x31, which no record carries: the tables laid
         // behind the grown data would be lost there, and the file read back shows it.
         fixtures::BigEndianImageOptions opt = BigEndianOptions(6, AboveRoot::Directories);
         // The fill is raised to 0x18000 so that the 0x12000 bytes added fit and the layout
         // agrees. The loss then shows in the read-back, where the name of a file comes out empty.
         opt.Section2Fill = 0x18000;
         std::vector<uint32_t> blocks = fixtures::AllStrongBlocks(6);
         // Takes one block out by its position and leaves the rest in order, so the file stays a
         // well-formed series of records with one missing.
         blocks.erase(blocks.begin() + 0x31);
         auto o = OpenBigEndian(opt, blocks);
         o->Add(o->Dir(2), "BIG.da0", 0x12000);
         return SaveRefused(*o, ReadBackRefusal("El archivo \xAB"
                                                "DIR1:F1N0.im0\xBB se leer\xED"
                                                "a como \xAB\xBB."));
       }},
      {"a file that holds the name the root table is found by",
       [&] {
         PioneerImageOptions opt = Options(20, {3, 2}, AboveRoot::FreeRun);
         opt.Section1Start = 0x10100;
         auto o = Open(opt);
         return rootNameInAFile(*o);
       }},
      {"a next open that would blank bytes outside the file system",
       [&] {
         // Fixed layout, its tables above the root table with directories of a second section
         // there: nothing needs to move, the tables stay, and the next open takes everything
         // from offset 16 on for the area of the tables.
         auto o = Open(Options(12, {3, 2, 2}, AboveRoot::Directories));
         return SaveRefused(*o,
                            ReadBackRefusal("Al volver a abrirlo se tomar\xED"
                                            "an por espacio libre datos del firmware que no son "
                                            "archivos (en 0x000010)."));
       }},
      // --- Read-back causes, one difference each ---------------------------------------------
      {"the root table found elsewhere",
       [&] {
         auto o = Open(Options(1, {3, 2}, AboveRoot::Nothing));
         ExpectedLayout e = o->Expected();
         // The step of 32 is put into the expected layout, not into the bytes. The message
         // therefore gives the firmware's own value first and the shifted one second; the rows
         // that follow for other fields work the same way.
         e.RootTable += 32;
         return Cause(*o, o->bytes, o->s.tree, e,
                      Printed("La tabla de directorios se encontrar\xED"
                              "a en 0x%06X en lugar de 0x%06X.",
                              o->fw->RootTable, e.RootTable));
       }},
      {"bytes the loader refuses",
       [&] {
         auto o = Open(Options(1, {3, 2}, AboveRoot::Nothing));
         // One byte less is enough, since the loader's refusal comes from the length. The cause
         // quotes its message 5.
         const std::vector<uint8_t> shorter(o->bytes.begin(), o->bytes.end() - 1);
         return Cause(*o, shorter, o->s.tree, o->Expected(),
                      "El firmware guardado no se podr\xED"
                      "a volver a abrir: " +
                          o->M()[5] + ".");
       }},
      {"another file size",
       [&] {
         PioneerImageOptions opt = Options(10, {3, 2}, AboveRoot::Nothing);
         auto o = Open(opt);
         ExpectedLayout e = o->Expected();
         // The image has 0x180000 bytes, printed as 1572864, and 0x200000 is 2097152. The message
         // gives sizes in decimal, unlike offsets.
         e.FileSize = 0x200000;
         return Cause(*o, o->bytes, o->s.tree, e,
                      "El fichero tendr\xED"
                      "a 1572864 bytes en lugar de 2097152.");
       }},
      {"another number of record slots",
       [&] {
         auto o = Open(Options(1, {3, 2}, AboveRoot::Nothing));
         ExpectedLayout e = o->Expected();
         e.DirSlots += 1;
         return Cause(*o, o->bytes, o->s.tree, e,
                      Printed("La tabla de directorios tendr\xED"
                              "a %u huecos en lugar de %u.",
                              o->fw->DirSlots, e.DirSlots));
       }},
      {"the address table elsewhere",
       [&] {
         auto o = Open(Options(1, {3, 2}, AboveRoot::Nothing));
         ExpectedLayout e = o->Expected();
         e.AddrTable += 4;
         return Cause(*o, o->bytes, o->s.tree, e,
                      Printed("La tabla de direcciones de las tablas de archivos se encontrar\xED"
                              "a en 0x%06X en lugar de 0x%06X.",
                              o->fw->AddrTable, e.AddrTable));
       }},
      {"another directory count",
       [&] {
         auto o = Open(Options(1, {3, 2}, AboveRoot::Nothing));
         ExpectedLayout e = o->Expected();
         e.DirCount += 1;
         return Cause(*o, o->bytes, o->s.tree, e,
                      Printed("La tabla de directorios contar\xED"
                              "a %u directorios en lugar de %u.",
                              o->fw->DirCount, e.DirCount));
       }},
      {"directory 0's table elsewhere",
       [&] {
         auto o = Open(Options(1, {3, 2}, AboveRoot::Nothing));
         ExpectedLayout e = o->Expected();
         // Twenty bytes are one file entry, so this is the offset the table would have if it began
         // one entry later.
         e.FirstFileTable += 20;
         return Cause(*o, o->bytes, o->s.tree, e,
                      Printed("La tabla de archivos del primer directorio se encontrar\xED"
                              "a en 0x%06X en lugar de 0x%06X.",
                              o->fw->FirstFileTable, e.FirstFileTable));
       }},
      {"directory 0's data elsewhere",
       [&] {
         auto o = Open(Options(1, {3, 2}, AboveRoot::Nothing));
         ExpectedLayout e = o->Expected();
         e.Section1Start += 4;
         return Cause(*o, o->bytes, o->s.tree, e,
                      Printed("Los datos del primer directorio empezar\xED"
                              "an en 0x%06X en lugar de 0x%06X.",
                              o->fw->Section1Start, e.Section1Start));
       }},
      {"another base address",
       [&] {
         auto o = Open(Options(30, {3, 2}, AboveRoot::Nothing));
         ExpectedLayout e = o->Expected();
         e.BaseAddress += 0x100;
         return Cause(*o, o->bytes, o->s.tree, e,
                      Printed("La direcci\xF3n base ser\xED"
                              "a 0x%08X en lugar de 0x%08X.",
                              o->fw->BaseAddress, e.BaseAddress));
       }},
      {"a laid tree without directories",
       [&] {
         auto o = Open(Options(1, {3, 2}, AboveRoot::Nothing));
         // The tree has not even a root node, and the check must cope with that before it compares
         // any directory.
         const TNodeTree empty;
         return Cause(*o, o->bytes, empty, o->Expected(),
                      "El firmware guardado no tendr\xED"
                      "a directorios.");
       }},
      {"a directory read under another name",
       [&] {
         auto o = Open(Options(1, {3, 2}, AboveRoot::Nothing));
         // The tree is what was meant to be saved, so its name comes first in the message and the
         // name found in the bytes second.
         o->s.tree.SetText(o->Dir(1), "DIRX");
         return Cause(*o, o->bytes, o->s.tree, o->Expected(),
                      "El directorio \xAB"
                      "DIRX\xBB se leer\xED"
                      "a como \xAB"
                      "DIR1\xBB.");
       }},
      {"a file read under another name",
       [&] {
         auto o = Open(Options(1, {3, 2}, AboveRoot::Nothing));
         o->s.tree.SetText(o->Dir(1)->Child(1), "OTHER.im0");
         return Cause(*o, o->bytes, o->s.tree, o->Expected(),
                      "El archivo \xAB"
                      "DIR1:OTHER.im0\xBB se leer\xED"
                      "a como \xAB"
                      "F1N1.lu0\xBB.");
       }},
      {"a file read with other bytes",
       [&] {
         auto o = Open(Options(1, {3, 2}, AboveRoot::Nothing));
         TTreeNode* file = o->Dir(1)->Child(0);
         std::vector<uint8_t> bytes = file->Data().Data;
         // Flipping one bit keeps the length and the name, which leaves the contents as the single
         // difference.
         bytes[0] ^= 1;
         SetNodeBytes(file, bytes.data(), static_cast<int32_t>(bytes.size()));
         return Cause(*o, o->bytes, o->s.tree, o->Expected(),
                      "El archivo \xAB"
                      "DIR1:F1N0.im0\xBB no se leer\xED"
                      "a con sus datos.");
       }},
      {"another number of directories",
       [&] {
         auto o = Open(Options(1, {3, 2}, AboveRoot::Nothing));
         // The directory exists in the tree alone. The bytes still give two, and the count is
         // compared as a whole.
         o->AddDir("DIR2");
         return Cause(*o, o->bytes, o->s.tree, o->Expected(),
                      "Se leer\xED"
                      "an 2 directorios en lugar de 3.");
       }},
      {"another number of files",
       [&] {
         auto o = Open(Options(1, {3, 2}, AboveRoot::Nothing));
         o->Add(o->Dir(1), "MORE.da0", 3);
         return Cause(*o, o->bytes, o->s.tree, o->Expected(),
                      "El directorio \xAB"
                      "DIR1\xBB tendr\xED"
                      "a 2 archivos en lugar de 3.");
       }},
      // --- Patch files: the writer's steps, reached through a save ----------------------------
      {"a patch without its root",
       [&] {
         auto o = Open(PatchOptions(4));
         // Clearing removes the root along with the sections, which the patch writer has to notice
         // before it asks for any section.
         o->s.tree.Clear();
         return SaveRefused(*o, "\xA1 El parche no tiene secciones !");
       }},
      {"a section number the file has no section of",
       [&] {
         auto o = Open(PatchOptions(17));
         // Sections are matched by the number in the node's data and not by the node's text, which
         // keeps saying 02. The file has sections 0, 1 and 2, so 9 has no place to go.
         o->Dir(2)->Data().Section = 9;
         return SaveRefused(*o,
                            "\xA1 La secci\xF3n \xABSecci\xF3n-02\xBB no es una secci\xF3n de "
                            "este parche !");
       }},
      {"a section number given twice",
       [&] {
         auto o = Open(PatchOptions(15));
         // Number 0 does exist in this patch but belongs to Dir(0) already. A second use gets the
         // same text as an unknown number.
         o->Dir(2)->Data().Section = 0;
         return SaveRefused(*o,
                            "\xA1 La secci\xF3n \xABSecci\xF3n-02\xBB no es una secci\xF3n de "
                            "este parche !");
       }},
      {"the code file beside a directory",
       [&] {
         auto o = Open(PatchOptions(4));
         AddNode(nullptr, 0, "DIRX", o->Dir(1), o->s.tree, NodeKind::Directory);
         return SaveRefused(*o,
                            "\xA1 En la secci\xF3n \xABSecci\xF3n-01\xBB el archivo CANAL_P.RCU "
                            "tiene que estar solo !");
       }},
      {"a file outside the directories of a section",
       [&] {
         auto o = Open(PatchOptions(14));
         o->Add(o->Dir(0), "LOOSE.da0", 10);
         return SaveRefused(*o,
                            "\xA1 El archivo \xABSecci\xF3n-01:LOOSE.da0\xBB tiene que estar "
                            "dentro de un directorio de la secci\xF3n !");
       }},
      {"a directory inside a directory",
       [&] {
         auto o = Open(PatchOptions(4));
         TTreeNode* inner =
             AddNode(nullptr, 0, "INNER", o->Dir(0)->Child(0), o->s.tree, NodeKind::Directory);
         // The inner directory is given a file of its own, so it is a real second level and not
         // just an empty node.
         o->Add(inner, "DEEP.da0", 4);
         return SaveRefused(*o,
                            "\xA1 El directorio \xABSecci\xF3n-00:DIR0\xBB solo puede tener "
                            "archivos !");
       }},
      {"a seventeenth directory in a section",
       [&] {
         auto o = Open(PatchOptions(18));
         // Two directories are there already and fifteen more make seventeen, one above the limit
         // of 16.
         for (int d = 0; d < 15; ++d) {
           AddNode(nullptr, 0, "D" + std::to_string(d), o->Dir(2), o->s.tree, NodeKind::Directory);
         }
         return SaveRefused(*o,
                            "\xA1 La secci\xF3n \xABSecci\xF3n-02\xBB tiene 17 directorios y "
                            "solo caben 16 !");
       }},
      {"directories beyond the 64 KB of their section",
       [&] {
         auto o = Open(PatchOptions(4));
         o->Add(o->Dir(0)->Child(1), "BIG.da0", 0xFF00);
         // Worked out after the file is added, as the writer counts it: 32 bytes at the start of
         // the section, then the record of each directory. The new file alone takes 0xFF00, or
         // 65280, of the 65536 bytes, and the rest goes over.
         const int64_t used =
             32 + RecordLength(*o->Dir(0)->Child(0)) + RecordLength(*o->Dir(0)->Child(1));
         return SaveRefused(*o, o->M()[7] + kCrLf +
                                    "La secci\xF3n \xABSecci\xF3n-00\xBB ocupar\xED"
                                    "a " +
                                    std::to_string(used) + " bytes de los 65536 que tiene.");
       }},
      {"a code file beyond 64 KB",
       [&] {
         auto o = Open(PatchOptions(15));
         // 0x10001 is 65537, one byte more than the section holds. A code file has no header added
         // to it, so its own length is the number in the message.
         const std::vector<uint8_t> code = fixtures::SampleCodeFile(0x10001);
         SetNodeBytes(o->Dir(1)->Child(0), code.data(), static_cast<int32_t>(code.size()));
         return SaveRefused(*o, o->M()[7] + kCrLf +
                                    "La secci\xF3n \xABSecci\xF3n-01\xBB ocupar\xED"
                                    "a 65537 bytes de los 65536 que tiene.");
       }},
      {"directories beyond the bytes of a record cut short",
       [&] {
         fixtures::PatchFileOptions opt = PatchOptions(17);
         // A full last record has 8 bytes before its 0x10000 of data. Cutting 0xFE00 bytes from
         // the end leaves those 8 and 0x200 of data, so the limit in the message is 512 and not
         // 65536.
         opt.CutTail = 0x10008 - 8 - 0x200;
         auto o = Open(opt);
         o->Add(o->Dir(2)->Child(0), "MORE.da0", 0x100);
         const int64_t used =
             32 + RecordLength(*o->Dir(2)->Child(0)) + RecordLength(*o->Dir(2)->Child(1));
         return SaveRefused(*o, o->M()[7] + kCrLf +
                                    "La secci\xF3n \xABSecci\xF3n-02\xBB ocupar\xED"
                                    "a " +
                                    std::to_string(used) + " bytes de los 512 que tiene.");
       }},
      {"a directory section the next open would not take for one",
       [&] {
         auto o = Open(PatchOptions(4));
         // The file's name is stored near the start of the section, and "ucr" there is the sign by
         // which the open tells code from directories. The name alone is enough to turn the
         // section into the wrong kind.
         o->Add(o->Dir(0)->Child(0), "ucr.bin", 4);
         return SaveRefused(*o,
                            "\xA1 La secci\xF3n \xABSecci\xF3n-00\xBB no se reconocer\xED"
                            "a al abrir el parche !\r\nSus primeros bytes contienen \xABucr\xBB: "
                            "cambia el nombre del directorio o del archivo que lo lleva.");
       }},
      {"a code file without ucr among its first characters",
       [&] {
         auto o = Open(PatchOptions(17));
         std::vector<uint8_t> code = fixtures::SampleCodeFile(400);
         // The three characters are overwritten in place, so the length and the end of the code
         // file remain as they should be and just the sign at the start is gone.
         std::copy_n("abc", 3, code.begin());
         SetNodeBytes(o->Dir(1)->Child(0), code.data(), static_cast<int32_t>(code.size()));
         return SaveRefused(*o,
                            "\xA1 El archivo \xABSecci\xF3n-01:CANAL_P.RCU\xBB no se "
                            "reconocer\xED"
                            "a como c\xF3"
                            "digo al abrir el parche !\r\nSu texto debe tener \xABucr\xBB entre "
                            "sus primeros 256 caracteres.");
       }},
      {"a code file the next open would cut or lengthen",
       [&] {
         auto o = Open(PatchOptions(14));
         std::vector<uint8_t> code = fixtures::SampleCodeFile(400);
         code.back() = 0x41;  // no zero byte after its last name
         SetNodeBytes(o->Dir(1)->Child(0), code.data(), static_cast<int32_t>(code.size()));
         return SaveRefused(*o,
                            "\xA1 El archivo \xABSecci\xF3n-02:CANAL_P.RCU\xBB no se leer\xED"
                            "a entero al abrir el parche !\r\nDebe terminar con "
                            "\xABpatch.dbg\xBB y un byte 0, o llenar la secci\xF3n.");
       }},
      // --- Patch files: read-back causes, one difference each ----------------------------------
      {"a patch the loader refuses",
       [&] {
         auto o = Open(PatchOptions(4));
         const std::vector<uint8_t> shorter(o->bytes.begin(), o->bytes.end() - 1);
         return Reached{PatchReadBackCause(*o->fw, o->s.tree, shorter),
                        "El parche guardado no se podr\xED"
                        "a volver a abrir: " +
                            o->M()[0] + kCrLf + o->M()[1] + kCrLf + o->M()[2] + "."};
       }},
      {"another number of sections",
       [&] {
         auto o = Open(PatchOptions(4));
         const std::vector<uint8_t> longer =
             fixtures::BuildPatchFile(
                 {.Type = 4, .FileSize = 0x40000, .Sections = PatchOptions(4).Sections})
                 .Bytes;
         return Reached{PatchReadBackCause(*o->fw, o->s.tree, longer),
                        "Se leer\xED"
                        "an 4 secciones en lugar de 3."};
       }},
      {"a section read with another number",
       [&] {
         auto o = Open(PatchOptions(17));
         fixtures::PatchFileOptions moved = PatchOptions(17);
         // The section moves to number 4 in the file while the tree keeps 2. Its contents are the
         // same, so the number is the one thing the cause can name.
         moved.Sections[2].Number = 4;
         return Reached{
             PatchReadBackCause(*o->fw, o->s.tree, fixtures::BuildPatchFile(moved).Bytes),
             "La secci\xF3n \xABSecci\xF3n-02\xBB se leer\xED"
             "a como \xABSecci\xF3n-04\xBB."};
       }},
      {"another number of directories in a section",
       [&] {
         auto o = Open(PatchOptions(4));
         AddNode(nullptr, 0, "DIRX", o->Dir(2), o->s.tree, NodeKind::Directory);
         return Reached{PatchReadBackCause(*o->fw, o->s.tree, o->bytes),
                        "La secci\xF3n \xABSecci\xF3n-02\xBB tendr\xED"
                        "a 2 elementos en lugar de 3."};
       }},
      {"a patch directory read under another name",
       [&] {
         auto o = Open(PatchOptions(15));
         o->s.tree.SetText(o->Dir(2)->Child(1), "DIRX");
         return Reached{PatchReadBackCause(*o->fw, o->s.tree, o->bytes),
                        "El directorio \xABSecci\xF3n-02:DIRX\xBB se leer\xED"
                        "a como \xAB"
                        "DIR1\xBB."};
       }},
      {"another number of files in a patch directory",
       [&] {
         auto o = Open(PatchOptions(4));
         o->Add(o->Dir(0)->Child(1), "MORE.da0", 3);
         return Reached{PatchReadBackCause(*o->fw, o->s.tree, o->bytes),
                        "El directorio \xABSecci\xF3n-00:DIR1\xBB tendr\xED"
                        "a 1 archivos en lugar de 2."};
       }},
      {"a patch file read under another name",
       [&] {
         auto o = Open(PatchOptions(4));
         // The chain goes from section to directory to file, and the message joins the same three
         // levels with colons.
         o->s.tree.SetText(o->Dir(0)->Child(0)->Child(1), "OTHER.im0");
         return Reached{PatchReadBackCause(*o->fw, o->s.tree, o->bytes),
                        "El archivo \xABSecci\xF3n-00:DIR0:OTHER.im0\xBB se leer\xED"
                        "a como \xAB"
                        "F0N1.im0\xBB."};
       }},
      {"a code file read with other bytes",
       [&] {
         auto o = Open(PatchOptions(18));
         std::vector<uint8_t> code = o->Dir(1)->Child(0)->Data().Data;
         code[5] ^= 1;
         SetNodeBytes(o->Dir(1)->Child(0), code.data(), static_cast<int32_t>(code.size()));
         return Reached{PatchReadBackCause(*o->fw, o->s.tree, o->bytes),
                        "El archivo \xABSecci\xF3n-01:CANAL_P.RCU\xBB no se leer\xED"
                        "a con sus datos."};
       }},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run lists every row that differs, each
  // under its name. An exception thrown by a row is different: it ends the test there.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    const Reached r = row.Reach();
    EXPECT_EQ(r.Shown, r.Expected);
  }
}

}  // namespace
}  // namespace tessera
