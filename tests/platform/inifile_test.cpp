/*
 * Pins down how TIniFile reads, edits and saves INI text. The tests without a fixture parse
 * strings with FromText, so they touch no disk; they compare what the Read calls return, or the
 * exact bytes that Text gives after a write. IniFileTest adds a scratch folder for the cases that
 * depend on a real path. Writes change only the object in memory, and the disk follows when
 * UpdateFile is called, so the file tests write first, update next and look at the file last.
 */
#include "platform/inifile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/textlines.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;

// The default passed to ReadString is "<default>", a text that no case stores. An expected
// "<default>" therefore means the key was not found, which keeps it apart from a key found with an
// empty value.
TEST(IniReadTest, ValuesFollowTheRulesOfTheFormat) {
  // Longer than the 2047 characters a read returns, so the last case sees the cut.
  const std::string longValue(3000, 'v');
  struct Case {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    std::string expected;
  };
  // Two rules are easy to miss here. Bytes D1 and F1 are the capital and small form of one Latin-1
  // letter, so matching names takes more than ASCII case folding. With two sections of one name
  // only the first is searched: a=2 in the second [S] is not found.
  const Case cases[] = {
      {"plain", "[S]\r\na=b\r\n", "S", "a", "b"},
      {"blanks around name and value", "[S]\n  a \t=  b c \t\n", "S", "a", "b c"},
      {"blanks around the section line", "  [ S ]  \na=1\n", "S", "a", "1"},
      {"section and key ignore case", "[TeSSera]\nLanguageUSED=3\n", "tessera", "languageused",
       "3"},
      {"accented section ignores case", "[ESPA\xD1OL]\nk=v\n", "espa\xF1ol", "K", "v"},
      {"one pair of double quotes removed", "[S]\na=  \"  b  \"  \n", "S", "a", "  b  "},
      {"single quotes too", "[S]\na='x'\n", "S", "a", "x"},
      {"only one pair", "[S]\na=\"\"x\"\"\n", "S", "a", "\"x\""},
      {"quote at one end stays", "[S]\na=\"x\n", "S", "a", "\"x"},
      {"mixed quotes stay", "[S]\na=\"x'\n", "S", "a", "\"x'"},
      {"inner quotes stay", "[S]\na=\"x\"y\"\n", "S", "a", "x\"y"},
      {"empty value is empty, not the default", "[S]\na=\n", "S", "a", ""},
      {"empty quotes", "[S]\na=\"\"\n", "S", "a", ""},
      {"value after the first equals sign", "[S]\na=b=c\n", "S", "a", "b=c"},
      {"line without equals sign is no key", "[S]\na\n", "S", "a", "<default>"},
      {"missing key", "[S]\nb=1\n", "S", "a", "<default>"},
      {"missing section", "[T]\na=1\n", "S", "a", "<default>"},
      {"key of another section", "[S]\n[T]\na=1\n", "S", "a", "<default>"},
      {"key before any section", "a=1\n[S]\n", "S", "a", "<default>"},
      {"first of two keys", "[S]\na=1\na=2\n", "S", "a", "1"},
      {"first of two sections", "[S]\nb=1\n[S]\na=2\n", "S", "a", "<default>"},
      {"line ends CR only", "[S]\ra=1\rb=2", "S", "b", "2"},
      {"line ends LF only", "[S]\na=1\nb=2", "S", "b", "2"},
      {"bytes above 0x7F kept", "[S]\na=\x80\x81\xFF\n", "S", "a", "\x80\x81\xFF"},
      {"long value cut", "[S]\na=" + longValue + "\n", "S", "a", std::string(2047, 'v')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TIniFile ini = TIniFile::FromText(c.text);
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected);
  }
}

// The default 77 is the value of no valid case, so an expected 77 shows that the text was refused
// as a whole; "12abc" does not yield 12.
TEST(IniReadTest, IntegersAndBooleans) {
  struct Case {
    const char* value;
    int32_t expected;  // with the default 77
  };
  // Hexadecimal covers the full 32 bits and wraps into the sign: $FFFFFFFF is -1, while
  // 0x100000000 needs a 33rd bit and is refused. Decimal must fit int32_t as written, so
  // 2147483648 is refused. The digits ignore case but the prefix does not: $Ff is 255, 0X258 gives
  // the default.
  const Case cases[] = {
      {"10", 10},          {"-10", -10},
      {"+7", 7},           {"0x258", 600},
      {"$258", 600},       {"$Ff", 255},
      {"0X258", 77},       {"x258", 77},
      {"$FFFFFFFF", -1},   {"0x80000000", INT32_MIN},
      {"0x100000000", 77}, {"2147483647", INT32_MAX},
      {"2147483648", 77},  {"-2147483648", INT32_MIN},
      {"-2147483649", 77}, {"12abc", 77},
      {"abc", 77},         {"", 77},
      {"  12  ", 12},      {"\"12\"", 12},
      {"1 2", 77},         {"0x", 77},
      {"$", 77},           {"-", 77},
      {"007", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The value passes through a whole line of text, so blanks and a pair of quotes are stripped
    // before the number is parsed; that is why "  12  " and "\"12\"" both give 12.
    const TIniFile ini = TIniFile::FromText(std::string("[S]\nn=") + c.value + "\n");
    EXPECT_EQ(ini.ReadInteger("S", "n", 77), c.expected);
  }
  // Booleans follow the integer rules: nonzero is true, zero is false, and text that is no number
  // gives the default. Where a number is stored, the default passed is the opposite of the
  // expected answer, so falling back to it would fail.
  const TIniFile flags = TIniFile::FromText("[S]\nt=1\nf=0\nt2=-1\nf2=0x0\nbad=yes\n");
  EXPECT_TRUE(flags.ReadBool("S", "t", false));
  EXPECT_FALSE(flags.ReadBool("S", "f", true));
  EXPECT_TRUE(flags.ReadBool("S", "t2", false));
  EXPECT_FALSE(flags.ReadBool("S", "f2", true));
  EXPECT_TRUE(flags.ReadBool("S", "bad", true));
  EXPECT_FALSE(flags.ReadBool("S", "bad", false));
  EXPECT_TRUE(flags.ReadBool("S", "missing", true));
}

TEST(IniWriteTest, RewritingOneKeyKeepsEveryOtherByte) {
  // The same key name also stands in [Other], with another value, to catch a search that ignores
  // the section. The text mixes CR LF with LF and ends without a line break.
  const std::string before =
      "; settings\r\n"
      "[Other]\r\n"
      "BytesPerLine=99\r\n"
      "\r\n"
      "[tessera]\r\n"
      "Language1=Espa\xF1ol\r\n"
      "  bytesperline = 12  \r\n"
      "Unknown = keep me \r\n"
      "\r\n"
      "[Last]\n"
      "x=1";
  TIniFile ini = TIniFile::FromText(before);
  // The key is found although case and blanks differ. Its line is written anew in the caller's
  // spelling without the blanks, but stays in place and keeps its CR LF.
  ASSERT_TRUE(ini.WriteInteger("Tessera", "BytesPerLine", 16));
  EXPECT_EQ(ini.Text(),
            "; settings\r\n"
            "[Other]\r\n"
            "BytesPerLine=99\r\n"
            "\r\n"
            "[tessera]\r\n"
            "Language1=Espa\xF1ol\r\n"
            "BytesPerLine=16\r\n"
            "Unknown = keep me \r\n"
            "\r\n"
            "[Last]\n"
            "x=1");

  // A missing key goes after the section's last line, before the blank line that ends it; a
  // missing section goes to the end, after a line break for the unended last line.
  ASSERT_TRUE(ini.WriteBool("Tessera", "LowercaseFiles", true));
  ASSERT_TRUE(ini.WriteBool("New", "Flag", false));
  EXPECT_EQ(ini.Text(),
            "; settings\r\n"
            "[Other]\r\n"
            "BytesPerLine=99\r\n"
            "\r\n"
            "[tessera]\r\n"
            "Language1=Espa\xF1ol\r\n"
            "BytesPerLine=16\r\n"
            "Unknown = keep me \r\n"
            "LowercaseFiles=1\r\n"
            "\r\n"
            "[Last]\n"
            "x=1\r\n"
            "[New]\r\n"
            "Flag=0\r\n");

  // With no line present to take a line end from, the new lines end in CR LF.
  TIniFile empty = TIniFile::FromText("");
  ASSERT_TRUE(empty.WriteString("S", "k", "v"));
  EXPECT_EQ(empty.Text(), "[S]\r\nk=v\r\n");
}

// Reading strips outer blanks and one pair of quotes, so a value that has them itself must be
// protected when written: a bare " lead" would come back as "lead", and a bare "\"q\"" as q.
TEST(IniWriteTest, EveryValueReadsBackAsWritten) {
  const std::string values[] = {"",          "plain",    " lead",       "trail ",
                                "\ttab\t",   "\"q\"",    "'q'",         "\"",
                                "\" x",      "x \"",     "a=b",         "  ",
                                "C:\\dir\\", "\xF1\x80", "\"'mixed\"'", "[not a section]"};
  for (const std::string& v : values) {
    SCOPED_TRACE(v);
    TIniFile ini = TIniFile::FromText("[S]\r\nk=old\r\n");
    ASSERT_TRUE(ini.WriteString("S", "k", v));
    // Reads from a fresh parse of the text, so the check rests on the bytes written and not on a
    // value the object might still hold.
    EXPECT_EQ(TIniFile::FromText(ini.Text()).ReadString("S", "k", "<default>"), v);
  }
  // A line break would split the line and let the value make keys or sections of its own.
  TIniFile ini = TIniFile::FromText("[S]\r\nk=old\r\n");
  EXPECT_FALSE(ini.WriteString("S", "k", "x\r\n[Evil]"));
  // The name ends at the first equals sign, so this line would read back as key a with the value
  // "b=x".
  EXPECT_FALSE(ini.WriteString("S", "a=b", "x"));
  EXPECT_FALSE(ini.WriteString("S", "", "x"));
  EXPECT_FALSE(ini.WriteString("S]x", "k", "x"));
  // A refused write leaves the text untouched, not half changed.
  EXPECT_EQ(ini.Text(), "[S]\r\nk=old\r\n");
}

// Every line of the file but the one written keeps its bytes, whatever line ends the file mixes:
// a new line must not take a line end that joins a following blank line into itself.
TEST(IniWriteTest, NewLinesLeaveEveryOtherLineAsItWas) {
  struct Mix {
    const char* name;
    std::string text;  // [s] with T=0 and U=1, a blank line, [A] with k=1
  };
  // The fourth mix shows the danger. Its first line ends in a lone CR and its blank line is a lone
  // LF. Were b=2 put before that blank line with a CR copied from the first line, CR and LF would
  // join into one line end and the blank line would be gone.
  const Mix mixes[] = {
      {"CR LF", "[s]\r\nT=0\r\nU=1\r\n\r\n[A]\r\nk=1\r\n"},
      {"LF", "[s]\nT=0\nU=1\n\n[A]\nk=1\n"},
      {"lone CR", "[s]\rT=0\rU=1\r\r[A]\rk=1\r"},
      {"first line lone CR, blank line LF", "[s]\rT=0\rU=1\r\n\n[A]\rk=1\r"},
      {"mixed", "[s]\r\nT=0\nU=1\r\r\n[A]\nk=1\r\n"},
      {"blank lines of every kind", "[s]\rT=0\r\nU=1\n\n\r\n\r[A]\rk=1\r"},
      {"no final line end", "[s]\r\nT=0\r\nU=1\r\n\r\n[A]\r\nk=1"},
      {"no final line end, lone CR", "[s]\rT=0\rU=1\r\n\n[A]\rk=1"},
  };
  struct Write {
    const char* name;
    const char* section;
    const char* key;
    const char* value;
    // Empty marks the write that replaces a line; the checks below use this to expect t=9 where
    // T=0 stood.
    std::vector<std::string> newLines;  // texts of the lines the write adds
  };
  const Write writes[] = {
      {"new key", "s", "b", "2", {"b=2"}},
      {"replaced key", "S", "t", "9", {}},
      {"new key in the last section", "a", "z", "5", {"z=5"}},
      {"new section", "N", "c", "3", {"[N]", "c=3"}},
  };
  for (const Mix& m : mixes) {
    for (const Write& w : writes) {
      SCOPED_TRACE(std::string(m.name) + ", " + w.name);
      TIniFile ini = TIniFile::FromText(m.text);
      ASSERT_TRUE(ini.WriteString(w.section, w.key, w.value));
      const std::string after = ini.Text();

      std::vector<TextLine> kept;
      std::vector<TextLine> added;
      // Sorting the lines by text alone works because no mix contains b=2, z=5, [N] or c=3.
      // Whatever is left over must match the old lines in order.
      for (const TextLine& l : SplitLines(after)) {
        const bool isNew =
            std::find(w.newLines.begin(), w.newLines.end(), l.Text) != w.newLines.end();
        (isNew ? added : kept).push_back(l);
      }
      EXPECT_EQ(added.size(), w.newLines.size());
      const std::vector<TextLine> before = SplitLines(m.text);
      EXPECT_EQ(kept.size(), before.size()) << after;
      // The loop below indexes kept by the positions in before, so with unequal sizes it could run
      // past the end.
      if (kept.size() != before.size()) continue;
      for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        // T=0 occurs once in each mix, so its text is enough to find the replaced line.
        const bool replaced = w.newLines.empty() && before[i].Text == "T=0";
        EXPECT_EQ(kept[i].Text, replaced ? "t=9" : before[i].Text);
        // A last line without a line end gets one when a line is put after it.
        if (i + 1 < before.size() || !before[i].Ending.empty()) {
          EXPECT_EQ(kept[i].Ending, before[i].Ending);
        }
      }

      // The keys read the same from the written object and from its text read again.
      const TIniFile again = TIniFile::FromText(after);
      // The cast gives both pointers one type, which the braced list needs. Checking the written
      // object as well as the fresh one catches a lookup that went stale during the write.
      for (const TIniFile* file : {static_cast<const TIniFile*>(&ini), &again}) {
        EXPECT_EQ(file->ReadString("s", "T", "-"), w.newLines.empty() ? "9" : "0");
        EXPECT_EQ(file->ReadString("s", "U", "-"), "1");
        EXPECT_EQ(file->ReadString("A", "k", "-"), "1");
        EXPECT_EQ(file->ReadString(w.section, w.key, "-"), w.value);
      }
    }
  }
}

// The lookup of the keys stays right while writes add lines in front of them: after every write
// the object reads as its own text read afresh, and as a plain record of what was written.
TEST(IniWriteTest, ReadsFollowEveryWrite) {
  TIniFile ini = TIniFile::FromText(
      "[One]\r\nx=first\r\n[Two]\r\n\r\n[one]\r\nx=second\r\ny=hidden\r\n[Three]\r\nq=1\r\n");
  // "-" is also the default passed to the reads below, so it stands for a key that is absent.
  // one/y starts absent although the second [one] has a y, because only the first section of a
  // name counts.
  std::map<std::pair<std::string, std::string>, std::string> expected = {
      {{"one", "x"}, "first"}, {{"one", "y"}, "-"},   {{"two", "x"}, "-"},
      {{"three", "q"}, "1"},   {{"three", "x"}, "-"}, {{"four", "x"}, "-"},
  };
  const char* sections[] = {"ONE", "two", "Three", "Four", "one"};
  const char* keys[] = {"x", "Y", "q"};
  // The steps 7 and 5 share no factor with the list sizes 5 and 3, so 15 steps pass through each
  // pairing of section and key once, and 40 steps meet each at least twice: first perhaps adding a
  // line, later replacing it. Step 1 picks "Three" and "q"; step 4 is the first to need [Four].
  for (int step = 0; step < 40; ++step) {
    const std::string section = sections[(step * 7) % 5];
    const std::string key = keys[(step * 5) % 3];
    const std::string value = "v" + std::to_string(step);
    ASSERT_TRUE(ini.WriteString(section, key, value));
    auto lower = [](std::string s) {
      // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
      // char first.
      for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return s;
    };
    // Keyed in lower case, so "ONE" and "one" share one record, as they share one section in the
    // file.
    expected[{lower(section), lower(key)}] = value;

    const TIniFile again = TIniFile::FromText(ini.Text());
    for (const auto& [name, want] : expected) {
      SCOPED_TRACE("step " + std::to_string(step) + ": " + name.first + "/" + name.second);
      EXPECT_EQ(ini.ReadString(name.first, name.second, "-"), want);
      EXPECT_EQ(again.ReadString(name.first, name.second, "-"), want);
    }
  }
  // The second "[one]" is never read and never written.
  EXPECT_NE(ini.Text().find("[one]\r\nx=second\r\ny=hidden\r\n"), std::string::npos);
}

class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    // Tests within one process reuse the path, which TearDown empties between them.
    dir_ = fs::temp_directory_path() / ("tessera-ini-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  static void Write(const std::string& path, const std::string& text) {
    // Binary mode keeps the line ends as given. The temporary stream closes at the end of the
    // statement, so the file is complete before a test opens it.
    std::ofstream(path, std::ios::binary) << text;
  }
  // A file that cannot be opened gives an empty string, so a missing file fails a comparison with
  // expected text.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

TEST_F(IniFileTest, MissingFileReadsAsEmptyAndIsCreatedByUpdate) {
  const std::string path = Path("new.ini");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("S", "k", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadInteger("S", "k", -5), -5);
  ASSERT_TRUE(ini.WriteString("General", "FontsNumber", "2"));
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(Read(path), "[General]\r\nFontsNumber=2\r\n");
}

TEST_F(IniFileTest, UpdateRefusesFilesItMustNotReplace) {
  // A file that exists but could not be read: writing would replace it by a few keys.
  const std::string unreadable = Path("sub.ini");
  fs::create_directories(unreadable);
  TIniFile dirIni(unreadable);
  // The write succeeds since it concerns memory only; the refusal is due at UpdateFile.
  ASSERT_TRUE(dirIni.WriteString("S", "k", "v"));
  EXPECT_FALSE(dirIni.UpdateFile());
  EXPECT_TRUE(fs::is_directory(unreadable));

  const std::string readOnly = Path("ro.ini");
  Write(readOnly, "[S]\nk=old\n");
  ::chmod(readOnly.c_str(), 0444);
  TIniFile ro(readOnly);
  ASSERT_TRUE(ro.WriteString("S", "k", "new"));
  EXPECT_FALSE(ro.UpdateFile());
  EXPECT_EQ(Read(readOnly), "[S]\nk=old\n");

  // Text that came from no file has no path to be saved to.
  EXPECT_FALSE(TIniFile::FromText("[S]\n").UpdateFile());
}

// Putting a new file at the link's own path would turn the link into a plain file and leave
// real.ini with the old value, so the test checks both ends.
TEST_F(IniFileTest, UpdateThroughALinkReplacesTheFileItNames) {
  const std::string real = Path("real.ini");
  const std::string link = Path("link.ini");
  Write(real, "[S]\nk=old\n");
  fs::create_symlink(real, link);
  TIniFile ini(link);
  ASSERT_TRUE(ini.WriteString("S", "k", "new"));
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(real), "[S]\nk=new\n");
}

}  // namespace
}  // namespace tessera
