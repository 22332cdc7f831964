// The help menu before any ledger is loaded: the help file of the working directory is
// handed to the desktop with no message of the program's own, and the version box.
#include <QFile>

#include "mainwindow/MainWindowFixture.h"
#include "platform/Desktop.h"

using platform::testing::takeShown;

namespace {

// Chooses an entry of the help menu as a person would: the menu opens, then the entry.
void choose(MainWindowFixture& f, const QString& entry) {
    auto* menu = f.control<QMenu>(QStringLiteral("menu03"));
    emit menu->aboutToShow();
    QAction* action = f.action(entry);
    QVERIFY(action->isEnabled());
    action->trigger();
}

}  // namespace

class TestHelp : public QObject {
    Q_OBJECT

  private slots:
    void init() { platform::testing::setRecordOpenedDocuments(true); }
    void cleanup() { platform::testing::setRecordOpenedDocuments(false); }
    void helpFile_data();
    void helpFile();
    void versionBox();
};

void TestHelp::helpFile_data() {
    QTest::addColumn<bool>("present");
    QTest::newRow("help.txt present") << true;
    QTest::newRow("help.txt missing") << false;
}

void TestHelp::helpFile() {
    QFETCH(bool, present);
    MainWindowFixture f;
    if (present) {
        QFile help(QStringLiteral("help.txt"));
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.write("ヘルプ\n");
    }
    MainWindow& w = f.start();
    QWidget* focus = QApplication::focusWidget();
    const QWidgetList windows = QApplication::topLevelWidgets();

    choose(f, QStringLiteral("menu10"));
    QCOMPARE(platform::testing::takeOpenedDocuments(),
             QStringList{QDir(f.dir.path()).absoluteFilePath(QStringLiteral("help.txt"))});
    QCOMPARE(takeShown().size(), 0);
    QCOMPARE(QApplication::topLevelWidgets(), windows);
    QCOMPARE(QApplication::focusWidget(), focus);
    QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳"));
    QVERIFY(!f.state->dataDirty);
}

void TestHelp::versionBox() {
    MainWindowFixture f;
    f.start();
    QVERIFY(!f.state->ledgerLoaded);
    choose(f, QStringLiteral("menu11"));
    const QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, QStringLiteral("バージョン情報"));
    const QStringList lines = shown[0].text.split(QLatin1Char('\r'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QStringLiteral("「ミルテ帳」 Ver 4.02"));
    QVERIFY(!lines[1].isEmpty());
    QCOMPARE(shown[0].buttons, platform::Buttons::OK);
    QCOMPARE(shown[0].icon, platform::Icon::None);
    QVERIFY(shown[0].systemModal);
}

QTEST_MAIN(TestHelp)
#include "test_help.moc"
