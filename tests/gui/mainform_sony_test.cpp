// The main window with the Sony images opened from disk through the scripted open dialog under
// their filter index: each opens without a message, reads its fonts where the type keeps them in
// the image, saves through the save command and opens again as it was.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "fixtures/fontfixture.h"
#include "fixtures/plaintree.h"
#include "fixtures/sonyimage.h"
#include "platform/prompt.h"
#include "shell/configuration.h"
#include "shell/windows/mainform.h"

using namespace tessera;

namespace {

// One pass of the test: Type serves both to build the image and as the filter index the scripted
// dialog answers with. A Chunk of 0 writes the image to disk as built; only type 26 has it cut
// into blocks, of 0x40000.
struct Row {
  int Type;
  uint32_t Chunk;
  bool Fonts;  // the type reads its fonts from the image
};

// The file is flushed and closed when f leaves scope, so the window can read it right after the
// call.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  QFile f(QString::fromStdString(path));
  f.open(QIODevice::WriteOnly);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// The guard keeps Messages[0] from being read when nothing was reported.
std::string Shown(const ScriptedPrompt& prompt) {
  return prompt.Messages.empty() ? std::string() : prompt.Messages[0].Text;
}

}  // namespace

class MainFormSonyTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void everySonyTypeOpensAndSaves() {
    const Row rows[] = {
        {16, 0, true}, {24, 0, false}, {25, 0, false}, {26, 0x40000, true}, {29, 0, true}};
    for (const Row& row : rows) {
      // Each type gets its own folder, settings and window. The form uses app, and app uses
      // prompt, so this order of declaration destroys the form first.
      QTemporaryDir dir;
      ScriptedPrompt prompt;
      AppState app(prompt);
      QDir(dir.path()).mkdir(QStringLiteral("INIs"));
      StartConfiguration(app, dir.path().toStdString() + "/");
      // Start-up may report tables the new folder lacks; the checks below count any message as a
      // failure.
      prompt.Messages.clear();
      TMainForm form(app);

      fixtures::SonyImageOptions o;
      o.Type = row.Type;
      o.Directories = fixtures::SonyDirectories({3, 2}, 9);
      const fixtures::SonyImage img = fixtures::BuildSonyImage(o);
      std::vector<uint8_t> image = img.Image;
      if (row.Fonts) {
        testing::FontImageSpec spec;
        spec.BigEndian = true;
        spec.BaseAddress = img.BaseAddress;
        spec.FileSize = static_cast<uint32_t>(image.size());
        // Rounds down to a multiple of 4: a sum of 0x1402 would give 0x1400.
        spec.Start = (img.AddrTable + 0x400) & ~3u;
        spec.Fonts = {testing::MakeFont("fudemi", 18, 0, 3, 12, true),
                      testing::MakeFont("arial", 12, 10, 4, 10)};
        image = testing::LayFontsInto(image, spec).Bytes;
        // Back to the built length, which FileSize above already states.
        image.resize(img.Image.size());
      }
      // Blocks are made last, so that they hold the fonts too.
      const std::vector<uint8_t> file =
          row.Chunk != 0 ? fixtures::BlockedFile(image, row.Chunk) : image;
      const std::string path = dir.path().toStdString() + "/SONY.BIN";
      WriteFile(path, file);

      prompt.OpenAnswers.push_back({true, path, row.Type, {}});
      form.Action(Command::Open)->trigger();
      QVERIFY2(prompt.Messages.empty(), Shown(prompt).c_str());
      QVERIFY(form.CurrentFirmware() != nullptr && form.CurrentFirmware()->Loaded);
      QVERIFY(form.Action(Command::Save)->isEnabled());
      if (row.Fonts) {
        QVERIFY(app.CurrentFonts != nullptr);
        QCOMPARE(app.CurrentFonts->Count, 2);
      }

      // Set by hand so that the flag found cleared below proves the save went through. Left set,
      // it would also make the next Open ask about unsaved changes.
      app.FirmwareModified = true;
      const std::string target = dir.path().toStdString() + "/OUT.BIN";
      prompt.SaveAnswers = {{true, target, 0, {}}};
      form.Action(Command::Save)->trigger();
      QVERIFY2(prompt.Messages.empty(), Shown(prompt).c_str());
      QVERIFY(!app.FirmwareModified);

      prompt.OpenAnswers.push_back({true, target, row.Type, {}});
      form.Action(Command::Open)->trigger();
      QVERIFY2(prompt.Messages.empty(), Shown(prompt).c_str());
      QVERIFY(form.CurrentFirmware()->Loaded);
      QCOMPARE(fixtures::TreeDifference(fixtures::PlainFromDirectories(o.Directories),
                                        fixtures::PlainFromTree(form.Tree())),
               std::string());
      QFile saved(QString::fromStdString(target));
      // The size of the file, not of the image: type 26 must be saved in blocks again.
      QCOMPARE(saved.size(), qint64(file.size()));
      app.FirmwareModified = false;
    }
  }
};

QTEST_MAIN(MainFormSonyTest)
#include "mainform_sony_test.moc"
