// The script viewer in the main window, on the scripts of an opened image: the text that the
// translator makes of a script, against its expected text; the keywords coloured and the lines
// numbered; a text that may be changed but is never kept; no window for a script whose class is
// missing; the smallest size; and a picture of the window.

#include "editors/windows/scriptviewer.h"

#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>

#include "editors/windows/scripttextview.h"
#include "gui/textimage.h"

using namespace tessera;
using testing::TextImage;

namespace {

QStringList ExpectedLines(const QString& name) {
  QFile f(QStringLiteral(TESSERA_SOURCE_DIR "/tests/gui/golden/") + name);
  if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("no expected text ") + name};
  QString text = QString::fromUtf8(f.readAll());
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  return text.split(QLatin1Char('\n'));
}

QStringList Lines(const TForm17& w) {
  QStringList lines;
  for (QTextBlock b = w.SynEdit1()->document()->begin(); b.isValid(); b = b.next()) {
    lines << b.text();
  }
  return lines;
}

// The format the highlighter gave the characters [start, start + length) of a line.
bool Bold(const TForm17& w, int line, int start, int length) {
  const QTextBlock block = w.SynEdit1()->document()->findBlockByNumber(line);
  for (const QTextLayout::FormatRange& r : block.layout()->formats()) {
    if (r.start == start && r.length == length) return r.format.fontWeight() == QFont::Bold;
  }
  return false;
}

}  // namespace

class ScriptViewerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void showsTheTranslatedText() {
    TextImage o;
    QVERIFY(o.Loaded());
    auto* w = o.DoubleClick<TForm17>("intro.cpi");
    QVERIFY2(w != nullptr, "a script viewer after the double-click");
    QVERIFY(o.prompt.Messages.empty());
    QCOMPARE(w->SubWindow()->windowTitle(), QStringLiteral("Editor de scripts - APPS:intro.cpi"));
    QCOMPARE(Lines(*w), ExpectedLines(QStringLiteral("intro_script.txt")));
    QCOMPARE(w->Button(1)->text(), QStringLiteral("OK"));
    QVERIFY(!w->Button(1)->isEnabled());
    QCOMPARE(w->Button(2)->text(), QStringLiteral("Cancelar"));
    QVERIFY(!w->Modified());
  }

  void keywordsAreColouredAndLinesNumbered() {
    TextImage o;
    auto* w = o.DoubleClick<TForm17>("intro.cpi");
    QVERIFY(w != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(w->SubWindow()));
    QVERIFY(Bold(*w, 0, 0, 5));  // class
    QVERIFY(Bold(*w, 2, 0, 6));  // script
    QVERIFY(!Bold(*w, 3, 2, 6));
    QCOMPARE(w->SynEdit1()->font().pixelSize(), 12);
    w->SynEdit1()->Gutter()->grab();
    QCOMPARE(w->SynEdit1()->ShownNumbers(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QVERIFY(w->SynEdit1()->Gutter()->width() >= w->SynEdit1()->GutterWidth());
  }

  // The text takes typing, but the window keeps nothing and asks nothing.
  void typingInTheTextChangesNoFile() {
    TextImage o;
    const testing::Bytes before = o.Unpacked("intro.cpi");
    auto* w = o.DoubleClick<TForm17>("intro.cpi");
    QVERIFY(w != nullptr);
    QTest::keyClicks(w->SynEdit1(), "borrado");
    QVERIFY(w->SynEdit1()->toPlainText().startsWith(QStringLiteral("borrado")));
    QVERIFY(!w->Modified());
    QTest::mouseClick(w->Button(2), Qt::LeftButton);
    QVERIFY(o.Closed("intro.cpi"));
    QVERIFY(o.prompt.Messages.empty());
    QCOMPARE(o.Unpacked("intro.cpi"), before);
    QVERIFY(!o.app.FirmwareModified);
    // Nor does the close box.
    w = o.DoubleClick<TForm17>("intro.cpi");
    QVERIFY(w != nullptr);
    QTest::keyClicks(w->SynEdit1(), "x");
    QVERIFY(TextImage::CloseBox(w));
    QVERIFY(o.Closed("intro.cpi"));
    QVERIFY(o.prompt.Messages.empty());
  }

  void aScriptWithoutItsClassOpensNoWindow() {
    TextImage o;
    QVERIFY(o.DoubleClick<TForm17>("LOST.cpi") == nullptr);
    QVERIFY(o.form->EditorWindows().empty());
    QCOMPARE(o.prompt.Messages.size(), size_t{1});
    QCOMPARE(o.prompt.Messages[0].Icon, MsgIcon::Error);
    QCOMPARE(o.prompt.Messages[0].Text,
             std::string("\xA1 La clase \"NOWHERE\" no se ha encontrado !"));
  }

  void theWindowKeepsItsSmallestSize() {
    TextImage o;
    o.form->resize(1200, 900);
    auto* w = o.DoubleClick<TForm17>("menu.cpz");
    QVERIFY(w != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(w->SubWindow()));
    w->SubWindow()->resize(300, 200);
    QVERIFY(w->SubWindow()->width() >= TForm17::kMinimumWidth);
    QVERIFY(w->SubWindow()->height() >= TForm17::kMinimumHeight);
    w->SubWindow()->resize(800, 600);
    TEXT_WAIT_FOR(w->width() > 700, "the viewer to follow its window's size");
    QCOMPARE(w->SynEdit1()->width(), w->width());
    QCOMPARE(w->Panel1()->x(), w->width() / 2 - w->Panel1()->width() / 2);
    QVERIFY(w->Panel1()->geometry().bottom() < w->height());
    QVERIFY(w->SynEdit1()->geometry().bottom() < w->Panel1()->y());
  }

  void pictureOfTheViewer() {
    TextImage o;
    o.form->resize(1000, 700);
    auto* w = o.DoubleClick<TForm17>("intro.cpi");
    QVERIFY(w != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(w->SubWindow()));
    QVERIFY(TextImage::SavePicture(w->SubWindow(), QStringLiteral("script_viewer.png")));
  }
};

QTEST_MAIN(ScriptViewerTest)
#include "scriptviewer_test.moc"
