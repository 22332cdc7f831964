// The help menu before any ledger is loaded: the help file of the working directory, or
// else of the default ledger folder, is handed to the desktop with no message of the
// program's own, and the version box.
#include <QFile>
#include <QTemporaryDir>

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
    QTest::addColumn<bool>("here");             // help.txt in the working directory
    QTest::addColumn<QByteArray>("inDefault");  // help.txt of the default folder; null: none
    QTest::newRow("help.txt here") << true << QByteArray("elsewhere\n");
    QTest::newRow("none here: the default folder's")
        << false << QByteArray("ヘルプ、書き足したもの\n");
    QTest::newRow("none anywhere: put into the default folder") << false << QByteArray();
}

// A ledger opened in a folder of the user's documents finds no help file there: the help
// file of the program's own folder is shown, and none is written among the documents.
void TestHelp::helpFile() {
    QFETCH(bool, here);
    QFETCH(QByteArray, inDefault);
    QTemporaryDir data;
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const QString defaultHelp = data.filePath(QStringLiteral("mirutecho/help.txt"));
    if (!inDefault.isNull()) {
        QVERIFY(QDir(data.path()).mkdir(QStringLiteral("mirutecho")));
        QFile help(defaultHelp);
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.write(inDefault);
    }
    MainWindowFixture f;
    const QString hereHelp = QDir(f.dir.path()).absoluteFilePath(QStringLiteral("help.txt"));
    if (here) {
        QFile help(hereHelp);
        QVERIFY(help.open(QIODevice::WriteOnly));
        help.write("ヘルプ\n");
    }
    MainWindow& w = f.start();
    QWidget* focus = QApplication::focusWidget();
    const QWidgetList windows = QApplication::topLevelWidgets();

    choose(f, QStringLiteral("menu10"));
    const QStringList opened = platform::testing::takeOpenedDocuments();
    qputenv("XDG_DATA_HOME", savedDataHome);
    QCOMPARE(opened, QStringList{here ? hereHelp : defaultHelp});
    QCOMPARE(QFileInfo::exists(hereHelp), here);
    if (!here) {
        QFile shown(defaultHelp);
        QVERIFY(shown.open(QIODevice::ReadOnly));
        const QByteArray text = shown.readAll();
        if (inDefault.isNull()) {
            QVERIFY(text.contains("ミルテ帳"));  // the installed help file
            QVERIFY(shown.permissions() & QFile::WriteOwner);
        } else {
            QCOMPARE(text, inDefault);  // the user's edits are kept
        }
    }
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
