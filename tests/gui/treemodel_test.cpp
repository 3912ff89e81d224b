// The tree model must follow every change of the node tree with correct notices: the model tester
// checks each notice against the model's answers, and the rows are compared with the tree.

#include "shell/windows/treemodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>
#include <cstddef>
#include <memory>
#include <new>

#include "shell/windows/qttext.h"

using namespace tessera;

namespace {

TTreeNode* File(TNodeTree& tree, TTreeNode* parent, const std::string& name) {
  const uint8_t byte = 1;
  return AddNode(&byte, 1, name, parent, tree);
}

// The model's rows below index, as "name(child,child)" text, to compare with the tree.
QString Shape(const QAbstractItemModel& model, const QModelIndex& index) {
  QStringList parts;
  for (int r = 0; r < model.rowCount(index); ++r) {
    const QModelIndex child = model.index(r, 0, index);
    QString s = child.data().toString();
    if (model.rowCount(child) > 0) s += QLatin1Char('(') + Shape(model, child) + QLatin1Char(')');
    parts << s;
  }
  return parts.join(QLatin1Char(','));
}

// Names every notice it gets.
struct NoticeRecorder : TreeObserver {
  void BeforeInsert(TTreeNode*, int) override { notices << QStringLiteral("BeforeInsert"); }
  void AfterInsert(TTreeNode*) override { notices << QStringLiteral("AfterInsert"); }
  void BeforeRemove(TTreeNode*) override { notices << QStringLiteral("BeforeRemove"); }
  void AfterRemove() override { notices << QStringLiteral("AfterRemove"); }
  void Changed(TTreeNode*) override { notices << QStringLiteral("Changed"); }
  void BeginReset() override { notices << QStringLiteral("BeginReset"); }
  void EndReset() override { notices << QStringLiteral("EndReset"); }
  QStringList notices;
};

}  // namespace

class TreeModelTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void followsEveryChange() {
    TNodeTree tree;
    TreeModel model(tree);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTreeView view;
    view.setModel(&model);

    TTreeNode* root = AddNode(nullptr, 0, "image.bin", nullptr, tree);
    TTreeNode* dirA = AddNode(nullptr, 0, "A", root, tree);
    TTreeNode* dirB = AddNode(nullptr, 0, "B", root, tree);
    File(tree, dirA, "x.pa0");
    TTreeNode* y = File(tree, dirA, "y.lu0");
    // A node added with a file as parent goes before that file.
    File(tree, y, "w.im0");
    QCOMPARE(Shape(model, {}), QStringLiteral("image.bin(A(x.pa0,w.im0,y.lu0),B)"));

    view.expandAll();
    view.setCurrentIndex(model.IndexOf(y));
    QCOMPARE(TreeModel::NodeAt(view.currentIndex()), y);

    tree.Move(y, dirB);
    QCOMPARE(Shape(model, {}), QStringLiteral("image.bin(A(x.pa0,w.im0),B(y.lu0))"));
    tree.SetText(dirB, "C");
    QCOMPARE(model.IndexOf(dirB).data().toString(), QStringLiteral("C"));

    DeleteSubtree(dirA);
    QCOMPARE(Shape(model, {}), QStringLiteral("image.bin(C(y.lu0))"));
    QCOMPARE(model.parent(model.IndexOf(y)), model.IndexOf(dirB));

    tree.Clear();
    QCOMPARE(model.rowCount(), 0);
    AddNode(nullptr, 0, "second.rcu", nullptr, tree);
    QCOMPARE(Shape(model, {}), QStringLiteral("second.rcu"));
  }

  void reportsTextsAndPictures() {
    TNodeTree tree;
    TreeModel model(tree);
    TTreeNode* root = AddNode(nullptr, 0, "r", nullptr, tree);
    // Names come from the image in Windows-1252: 0xF3 is "ó", 0x80 the euro sign.
    TTreeNode* dir = AddNode(nullptr, 0, "Secci\xF3n \x80", root, tree);
    TTreeNode* panel = File(tree, dir, "MENU.pa0");
    TTreeNode* other = File(tree, dir, "README");
    QCOMPARE(model.IndexOf(dir).data().toString(), QString::fromUtf8("Sección €"));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    tree.SetText(panel, "MENU2.pa0");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), model.IndexOf(panel));

    const auto picture = [&](const TTreeNode* n) {
      return model.IndexOf(n).data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
    };
    QVERIFY(!picture(panel).isNull());
    QVERIFY(picture(panel) != picture(other));
    QVERIFY(picture(dir) != picture(panel));
    QCOMPARE(picture(root), picture(dir));
  }

  void picturesDifferByKind() {
    // Eleven pictures, no two alike, none empty.
    QList<QImage> seen;
    for (int i = 0; i < kNodeImageCount; ++i) {
      const QImage image = DrawNodeImage(i).toImage();
      QCOMPARE(image.size(), QSize(16, 16));
      int drawn = 0;
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) drawn += qAlpha(image.pixel(x, y)) != 0 ? 1 : 0;
      }
      QVERIFY2(drawn > 20, "nearly empty picture");
      for (const QImage& other : seen) QVERIFY2(image != other, qPrintable(QString::number(i)));
      seen << image;
    }
  }

  void detachesFromTheTree() {
    // A view may go while its tree stays (a window closed, a model replaced). The model is built
    // in storage of the test's own; once it is gone a recording observer is put at the very address
    // the tree was given, so that a notice the tree still sends to the gone model is recorded here
    // instead of running into freed memory.
    TNodeTree tree;
    alignas(TreeModel) std::byte storage[sizeof(TreeModel)];
    auto* model = new (storage) TreeModel(tree);
    TTreeNode* root = AddNode(nullptr, 0, "r", nullptr, tree);
    const int rowsSeen = model->rowCount();
    auto* given = reinterpret_cast<std::byte*>(static_cast<TreeObserver*>(model));
    model->~TreeModel();
    QVERIFY(given + sizeof(NoticeRecorder) <= storage + sizeof(storage));
    const auto destroy = [](NoticeRecorder* r) { r->~NoticeRecorder(); };
    std::unique_ptr<NoticeRecorder, decltype(destroy)> recorder(new (given) NoticeRecorder,
                                                                destroy);
    QCOMPARE(rowsSeen, 1);

    // Every kind of change the tree reports.
    TTreeNode* dir = AddNode(nullptr, 0, "d", root, tree);
    TTreeNode* file = File(tree, dir, "x.pa0");
    tree.SetText(file, "y.pa0");
    tree.Move(file, root);
    DeleteSubtree(dir);
    tree.BeginUpdate();
    File(tree, root, "z.lu0");
    tree.EndUpdate();
    QVERIFY2(recorder->notices.isEmpty(), qPrintable(recorder->notices.join(QLatin1String(", "))));
    QCOMPARE(tree.NodeCount(), size_t{3});
    tree.Clear();
    QVERIFY2(recorder->notices.isEmpty(), qPrintable(recorder->notices.join(QLatin1String(", "))));
  }
};

QTEST_MAIN(TreeModelTest)
#include "treemodel_test.moc"
