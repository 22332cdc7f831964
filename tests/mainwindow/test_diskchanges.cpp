// One ledger kept by two programs at once, as on two computers sharing a synchronised
// folder: two real processes on one folder save entries on different days and both are
// kept; the same day changed on both opens the conflict window, whose choices and
// キャンセル give the expected files; a change saved by the other one is read in place while
// nothing is unsaved; a sync tool's conflict copy is offered, merged and kept among the
// backups, and never listed as a ledger of its own.
#include <sys/stat.h>
#include <unistd.h>

#include <QListWidget>
#include <cstring>

#include "ledger/Backups.h"
#include "mainwindow/InstanceProcess.h"
#include "mainwindow/MainWindowFixture.h"

using platform::Answer;
using platform::testing::queueAnswer;
using platform::testing::takeShown;

class TestDiskChanges : public QObject {
    Q_OBJECT

  private slots:
    void entriesOfBothInstancesAreKept();
    void sameDayChangedOnBoth_data();
    void sameDayChangedOnBoth();
    void changeWhileNothingUnsavedIsReadInPlace();
    void conflictCopyIsMergedAndKept();
    void conflictCopyThatIsNoRegularFileIsLeftAlone_data();
    void conflictCopyThatIsNoRegularFileIsLeftAlone();
    void oversizedConflictCopyIsRefusedBySize_data();
    void oversizedConflictCopyIsRefusedBySize();
    void cancelledMergeIsNotAskedAgainUntilTheSave();
    void declinedAtClosingWritesNoAmount_data();
    void declinedAtClosingWritesNoAmount();
    void unreadableFileElsewhereIsNamed_data();
    void unreadableFileElsewhereIsNamed();
};

void TestDiskChanges::entriesOfBothInstancesAreKept() {
    MainWindowFixture f;
    MainWindowFixture::writeLedger(*std::make_unique<ledger::LedgerState>(household()),
                                   {"食費", "光熱費"});
    Instance a;
    Instance b;
    b.enter(3, 3, 0, "300");
    QCOMPARE(b.send(QStringLiteral("save")), QStringList{QStringLiteral("shown 保存完了")});
    a.enter(3, 5, 1, "500");
    QCOMPARE(a.send(QStringLiteral("save")), QStringList{QStringLiteral("shown 保存完了")});
    QVERIFY(dayLine(3, 3).startsWith("1,300,"));
    QVERIFY(dayLine(3, 5).startsWith("2,500,"));
    // And B's next save keeps A's entry too.
    b.enter(3, 7, 0, "70");
    b.send(QStringLiteral("save"));
    QVERIFY(dayLine(3, 3).startsWith("1,300,"));
    QVERIFY(dayLine(3, 5).startsWith("2,500,"));
    QVERIFY(dayLine(3, 7).startsWith("1,70,"));
}

void TestDiskChanges::sameDayChangedOnBoth_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<bool>("saved");
    QTest::newRow("このコンピュータ") << "mine" << QByteArray("2,700,") << true;
    QTest::newRow("もう一方") << "theirs" << QByteArray("1,300,") << true;
    QTest::newRow("キャンセル") << "cancel" << QByteArray("1,300,") << false;
}

void TestDiskChanges::sameDayChangedOnBoth() {
    QFETCH(QString, answer);
    QFETCH(QByteArray, kept);
    QFETCH(bool, saved);
    MainWindowFixture f;
    MainWindowFixture::writeLedger(*std::make_unique<ledger::LedgerState>(household()),
                                   {"食費", "光熱費"});
    Instance a;
    Instance b;
    // A's 700 is typed and unsaved when B's 300 arrives: A merges as soon as it sees the
    // change, or at its save at the latest, and the conflict window decides.
    a.send(QStringLiteral("conflict ") + answer);
    a.enter(3, 3, 1, "700");
    b.enter(3, 3, 0, "300");
    b.send(QStringLiteral("save"));
    QStringList said = a.send(QStringLiteral("get 1"));
    said += a.send(QStringLiteral("save"));
    QVERIFY2(said.contains(QStringLiteral("conflicts 1")), qPrintable(said.join(" / ")));
    QCOMPARE(said.contains(QStringLiteral("shown 保存完了")), saved);
    QVERIFY2(dayLine(3, 3).startsWith(kept), dayLine(3, 3).constData());
    // キャンセル wrote nothing and lost nothing: the typed amount is still there, unsaved.
    if (!saved) QCOMPARE(a.send(QStringLiteral("get 1")), QStringList{"amount 700 unsaved"});
}

void TestDiskChanges::changeWhileNothingUnsavedIsReadInPlace() {
    MainWindowFixture f;
    MainWindowFixture::writeLedger(*std::make_unique<ledger::LedgerState>(household()),
                                   {"食費", "光熱費"});
    Instance a;
    Instance b;
    a.send(QStringLiteral("show 3 3"));
    b.enter(3, 3, 0, "300");
    b.send(QStringLiteral("save"));
    QStringList got;
    for (int i = 0; i < 100; ++i) {
        got = a.send(QStringLiteral("get 1"));
        if (got == QStringList{"amount 300 saved"}) break;
        QTest::qWait(50);
    }
    QCOMPARE(got, QStringList{"amount 300 saved"});
}

void TestDiskChanges::conflictCopyIsMergedAndKept() {
    MainWindowFixture f;
    ledger::LedgerState mine = household();
    mine.itemCodes[3][3][1] = 1;
    mine.itemAmounts[3][3][1] = 300;
    MainWindowFixture::writeLedger(mine, {"食費", "光熱費"});
    // The copy the sync tool left: the other computer's year with 3 March and 9 March.
    ledger::LedgerState theirs = mine;
    theirs.itemCodes[3][9][1] = 2;
    theirs.itemAmounts[3][9][1] = 900;
    const QString copy = QStringLiteral("household.sync-conflict-20261225-031500-ABCDEFG.kzd");
    {
        QFile file(copy);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(ledger::formatLedgerData(theirs)));
    }
    const QByteArray copyBytes = fileBytes(copy);

    f.window = std::make_unique<MainWindow>(*f.state);
    f.window->followDiskChanges();
    queueAnswer(Answer::Yes);
    f.window->startUp();
    f.window->show();
    const QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(copy), qPrintable(shown[0].text));
    QCOMPARE(int(f.state->itemCodes[3][9][1]), 2);
    QCOMPARE(f.state->itemAmounts[3][9][1], 900.0f);
    QVERIFY(f.state->dataDirty);
    QVERIFY(!QFile::exists(copy));
    QCOMPARE(fileBytes(QStringLiteral("backups/household/") + copy), copyBytes);

    // Never listed as a ledger of its own, nor offered again.
    QVERIFY(QFile::copy(QStringLiteral("backups/household/") + copy, copy));
    f.window->saveLedger();
    takeShown();
    f.action(QStringLiteral("menu4"))->trigger();
    auto* list = f.control<QListWidget>(QStringLiteral("File1"));
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("household.kzd"));
    QVERIFY(takeShown().isEmpty());
}

// キャンセル in the conflict window that a change seen on disk opened: the window does not
// come back at every activation or change of the folder, only at the next save.
void TestDiskChanges::cancelledMergeIsNotAskedAgainUntilTheSave() {
    MainWindowFixture f;
    MainWindowFixture::writeLedger(*std::make_unique<ledger::LedgerState>(household()),
                                   {"食費", "光熱費"});
    f.window = std::make_unique<MainWindow>(*f.state);
    f.window->followDiskChanges();
    f.window->startUp();
    f.window->show();
    f.type(1, QStringLiteral("700"));  // unsaved on June 15
    ledger::LedgerState other = household();
    other.itemAmounts[6][15][1] = 300;
    other.categoryNames = {"食費", "光熱費"};
    QVERIFY(ledger::saveLedgerFiles(other, other.categoryNames).ok);

    int windows = 0;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&windows] {
        if (auto* window = qobject_cast<ConflictWindow*>(QApplication::activeModalWidget())) {
            ++windows;
            window->cancelButton->click();
        }
    });
    answer.start(10);
    f.window->checkDisk();
    QCOMPARE(windows, 1);
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("700"));
    f.window->checkDisk();  // activated again, or the folder changed
    QCOMPARE(windows, 1);
    f.click(QStringLiteral("Command5"));  // 保存 asks again
    QCOMPARE(windows, 2);
    QVERIFY(f.state->dataDirty);
    takeShown();
}

namespace {

// The window as the program starts it, watching its files, household on June 15.
MainWindow& startFollowing(MainWindowFixture& f) {
    f.window = std::make_unique<MainWindow>(*f.state);
    f.window->followDiskChanges();
    f.window->startUp();
    f.window->show();
    QApplication::setActiveWindow(f.window.get());
    (void)QTest::qWaitForWindowActive(f.window.get());
    return *f.window;
}

}  // namespace

// A sync tool carries a symbolic link as it is, so another computer can plant one beside
// the ledger under a conflict copy's name; a FIFO or a folder of that name is no copy
// either. None is offered, read or moved, and what a link points to is untouched.
void TestDiskChanges::conflictCopyThatIsNoRegularFileIsLeftAlone_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to a ledger file elsewhere") << "file link";
    QTest::newRow("link to a folder") << "folder link";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("folder") << "folder";
}

void TestDiskChanges::conflictCopyThatIsNoRegularFileIsLeftAlone() {
    QFETCH(QString, kind);
    MainWindowFixture f;
    ledger::LedgerState mine = household();
    MainWindowFixture::writeLedger(mine, {"食費", "光熱費"});
    // Elsewhere: a year with 900 on 9 March.
    ledger::LedgerState theirs = mine;
    theirs.itemCodes[3][9][1] = 2;
    theirs.itemAmounts[3][9][1] = 900;
    QVERIFY(QDir().mkdir(QStringLiteral("elsewhere")));
    const QString outside = QStringLiteral("elsewhere/household.kzd");
    {
        QFile file(outside);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(ledger::formatLedgerData(theirs)));
    }
    const QByteArray outsideBytes = fileBytes(outside);
    const QString copy = QStringLiteral("household.sync-conflict-20261225-031500-ABCDEFG.kzd");
    const QByteArray path = copy.toUtf8();
    if (kind == "file link") QCOMPARE(symlink("elsewhere/household.kzd", path.constData()), 0);
    if (kind == "folder link") QCOMPARE(symlink("elsewhere", path.constData()), 0);
    if (kind == "fifo") QCOMPARE(mkfifo(path.constData(), 0600), 0);
    if (kind == "folder") QVERIFY(QDir().mkdir(copy));
    struct stat before {};
    QCOMPARE(lstat(path.constData(), &before), 0);

    queueAnswer(Answer::Yes);  // were it offered: merged
    startFollowing(f);
    // And again when the window looks at the folder.
    f.window->checkDisk();
    const QList<platform::ShownMessage> shown = takeShown();
    QVERIFY2(shown.isEmpty(), qPrintable(shown.isEmpty() ? QString() : shown[0].text));
    QCOMPARE(int(f.state->itemCodes[3][9][1]), 0);
    QVERIFY(!f.state->dataDirty);
    struct stat after {};
    QCOMPARE(lstat(path.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QVERIFY(!QFileInfo::exists(QStringLiteral("backups/household/") + copy) &&
            !QFileInfo(QStringLiteral("backups/household/") + copy).isSymLink());
    QCOMPARE(fileBytes(outside), outsideBytes);
}

// A copy larger than its kind of file may be is refused by its size before it is read,
// with the reason said, and kept among the backups like any copy. The data copy holds a
// valid year at its start, which a read past the limit would take.
void TestDiskChanges::oversizedConflictCopyIsRefusedBySize_data() {
    QTest::addColumn<bool>("settings");
    QTest::newRow("data file copy") << false;
    QTest::newRow("settings file copy") << true;
}

void TestDiskChanges::oversizedConflictCopyIsRefusedBySize() {
    QFETCH(bool, settings);
    MainWindowFixture f;
    ledger::LedgerState mine = household();
    MainWindowFixture::writeLedger(mine, {"食費", "光熱費"});
    ledger::LedgerState theirs = mine;
    theirs.itemCodes[3][9][1] = 2;
    theirs.itemAmounts[3][9][1] = 900;
    const QString copy = settings
                             ? QStringLiteral("household_L (conflicted copy 2026-12-25 031500)")
                             : QStringLiteral("household (conflicted copy 2026-12-25 031500).kzd");
    {
        QFile file(copy);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(
            settings ? ledger::formatLedgerSettings(theirs, {"食費", "光熱費", "交際費"})
                     : ledger::formatLedgerData(theirs)));
        // Sparse: past the limit without writing the bytes.
        QVERIFY(file.resize(qint64(settings ? 2 << 20 : 17 << 20)));
    }

    queueAnswer(Answer::Yes);
    startFollowing(f);
    const QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown[0].text.contains(copy), qPrintable(shown[0].text));
    QCOMPARE(shown[1].text,
             QStringLiteral("コピー「%1」を読めません。\r\nファイルが大きすぎます").arg(copy));
    QCOMPARE(int(f.state->itemCodes[3][9][1]), 0);
    QCOMPARE(f.state->categoryNames.size(), std::size_t{2});
    QVERIFY(!f.state->dataDirty && !f.state->settingsDirty);
    QVERIFY(!QFile::exists(copy));
    QVERIFY(QFile::exists(QStringLiteral("backups/household/") + copy));
}

// いいえ or キャンセル to the save question while the other computer changed the files and
// the settings are to be written: the declined amount is written neither way, and after
// キャンセル it is still there, unsaved.
void TestDiskChanges::declinedAtClosingWritesNoAmount_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("いいえ") << int(Answer::No);
    QTest::newRow("キャンセル") << int(Answer::Cancel);
}

void TestDiskChanges::declinedAtClosingWritesNoAmount() {
    QFETCH(int, answer);
    MainWindowFixture f;
    MainWindowFixture::writeLedger(*std::make_unique<ledger::LedgerState>(household()),
                                   {"食費", "光熱費"});
    MainWindow& w = startFollowing(f);
    f.type(1, QStringLiteral("4321"));
    f.state->settingsDirty = true;  // as after the favourite rows' OK
    ledger::LedgerState other = household();
    other.itemCodes[3][3][1] = 1;
    other.itemAmounts[3][3][1] = 300;
    other.startRowCount = 6;  // the settings changed there too
    MainWindowFixture::writeLedger(other, {"食費", "光熱費"}, false);
    takeShown();
    queueAnswer(Answer(answer));
    const bool closed = w.close();
    takeShown();
    QCOMPARE(closed, answer == int(Answer::No));
    QVERIFY(!fileBytes(QStringLiteral("household.kzd")).contains("4321"));
    QVERIFY(dayLine(3, 3).startsWith("1,300,"));  // the other computer's day stays
    if (!closed) {
        QVERIFY(f.state->dataDirty);
        QCOMPARE(f.amountBox(1)->text(), QStringLiteral("4321"));
    }
}

// The file the other side left unreadable is the one named, with the reason. One larger
// than a data file may be is refused by its size, although a valid year stands at its
// start.
void TestDiskChanges::unreadableFileElsewhereIsNamed_data() {
    QTest::addColumn<bool>("tooLarge");
    QTest::addColumn<QString>("reason");
    QTest::newRow("damaged") << false << "";
    QTest::newRow("too large") << true << "ファイルが大きすぎます";
}

void TestDiskChanges::unreadableFileElsewhereIsNamed() {
    QFETCH(bool, tooLarge);
    QFETCH(QString, reason);
    MainWindowFixture f;
    ledger::LedgerState m = household();
    MainWindowFixture::writeLedger(m, {"食費", "光熱費"});
    startFollowing(f);
    f.type(1, QStringLiteral("5"));
    {
        QFile changed(QStringLiteral("household.kzd"));
        QVERIFY(changed.open(QIODevice::WriteOnly));
        if (tooLarge) {
            m.itemCodes[3][9][1] = 2;
            m.itemAmounts[3][9][1] = 900;
            changed.write(QByteArray::fromStdString(ledger::formatLedgerData(m)));
            QVERIFY(changed.resize(qint64(ledger::kMaxDataFileBytes) + 1));
        } else {
            changed.write("garbage,\r\n");
        }
    }
    const QByteArray changedBytes = fileBytes(QStringLiteral("household.kzd"));
    takeShown();
    queueAnswer(Answer::No);  // not written over
    f.click(QStringLiteral("Command5"));
    const QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(
        shown[0].text.startsWith(QStringLiteral("ほかで変更された「household.kzd」を読めません。")),
        qPrintable(shown[0].text));
    if (!reason.isEmpty())
        QVERIFY2(shown[0].text.contains(QStringLiteral("\r\n") + reason + QStringLiteral("\r\n")),
                 qPrintable(shown[0].text));
    QCOMPARE(fileBytes(QStringLiteral("household.kzd")), changedBytes);
    QCOMPARE(int(f.state->itemCodes[3][9][1]), 0);
    QVERIFY(f.state->dataDirty);
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--instance") == 0) return runInstance(argc, argv);
    QApplication app(argc, argv);
    TestDiskChanges test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_diskchanges.moc"
