// One ledger kept by two programs at once, as on two computers sharing a synchronised
// folder: two real processes on one folder save entries on different days and both are
// kept; the same day changed on both opens the conflict window, whose choices and
// キャンセル give the expected files; a change saved by the other one is read in place while
// nothing is unsaved; a sync tool's conflict copy is offered, merged and kept among the
// backups, and never listed as a ledger of its own.
#include <sys/stat.h>
#include <unistd.h>

#include <QDialog>
#include <QGroupBox>
#include <QListWidget>
#include <cstring>

#include "document/LedgerDocument.h"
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
    void noticeOfAChangeCoversNoControl();
    void shownSummaryIsSummedAgain_data();
    void shownSummaryIsSummedAgain();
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
    void unsavedSettingsStayWhenTheOtherSaves();
    void notReadWhileSettingsOrFavoriteRowsAreOpen_data();
    void notReadWhileSettingsOrFavoriteRowsAreOpen();
    void anotherLedgersConflictCopyIsNotOffered();
    void ledgerCreatedHereIsFollowed();
    void watchingAsksNothing_data();
    void watchingAsksNothing();
    void goneFilesAreWrittenAgainOnlyWhenAsked_data();
    void goneFilesAreWrittenAgainOnlyWhenAsked();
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

// The notice of a change from elsewhere lies over the target line alone, with ten rows
// too: no row, box or button is hidden while it shows, and both its texts show whole.
void TestDiskChanges::noticeOfAChangeCoversNoControl() {
    MainWindowFixture f;
    ledger::LedgerState year = household();
    year.startRowCount = 10;
    MainWindowFixture::writeLedger(year, {"食費", "光熱費"});
    f.window = std::make_unique<MainWindow>(*f.state);
    f.window->followDiskChanges();
    f.window->startUp();
    f.window->show();
    MainWindow& w = *f.window;
    QCOMPARE(f.state->rowCount, 10);

    // Another computer's save, read in place.
    year.itemCodes[3][9][1] = 2;
    year.itemAmounts[3][9][1] = 900;
    QVERIFY(ledger::saveLedgerData(year).ok);
    auto* notice = w.findChild<QLabel*>(QStringLiteral("diskChangeNotice"));
    QTRY_VERIFY(notice->isVisible());
    QCOMPARE(notice->text(), QStringLiteral("ほかのコンピュータでの変更を読み込みました"));
    QCOMPARE(f.state->itemAmounts[3][9][1], 900.0f);
    const auto coversNoControl = [&] {
        if (notice->heightForWidth(notice->width()) > notice->height())
            return QStringLiteral("cut");
        for (QWidget* control :
             w.centralWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (control == notice || control == w.targetLine || !control->isVisible()) continue;
            if (notice->geometry().intersects(control->geometry())) return control->objectName();
        }
        return QString();
    };
    QCOMPARE(coversNoControl(), QString());

    // Typed here, and changed there again: merged, the longer text.
    f.type(1, QStringLiteral("12"));
    year.itemCodes[3][10][1] = 1;
    year.itemAmounts[3][10][1] = 100;
    QVERIFY(ledger::saveLedgerData(year).ok);
    QTRY_COMPARE(
        notice->text(),
        QStringLiteral("ほかのコンピュータでの変更をまとめました（まだ保存されていません）"));
    QVERIFY(notice->isVisible());
    QCOMPARE(coversNoControl(), QString());
}

void TestDiskChanges::shownSummaryIsSummedAgain_data() {
    QTest::addColumn<QString>("entry");   // in the menu 集計
    QTest::addColumn<QString>("spoken");  // the start of the total's accessible name
    QTest::newRow("the month") << "menu2"
                               << "6月の合計 ";
    QTest::newRow("the closing day") << "menu8"
                                     << "6月の〆日集計の合計 ";
    QTest::newRow("the year") << "menu5"
                              << "一年の合計 ";
    QTest::newRow("a date range") << "menu9"
                                  << "指定した日の合計 ";
}

// A change read in place while a summary is shown: the same summary, summed from the year
// as the other computer saved it.
void TestDiskChanges::shownSummaryIsSummedAgain() {
    QFETCH(QString, entry);
    QFETCH(QString, spoken);
    MainWindowFixture f;
    ledger::LedgerState year = household();
    year.itemCodes[6][10][1] = 1;
    year.itemAmounts[6][10][1] = 400;
    MainWindowFixture::writeLedger(year, {"食費", "光熱費"});
    f.window = std::make_unique<MainWindow>(*f.state);
    f.window->followDiskChanges();
    f.window->startUp();
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    emit f.control<QMenu>("menu02")->aboutToShow();
    f.action(entry)->trigger();
    if (entry == "menu9") {  // 6月1日から6月30日まで
        const QStringList dates{"6", "1", "6", "30"};
        for (int i = 0; i < 4; ++i)
            f.control<QLineEdit>(QStringLiteral("Text%1").arg(i + 3))->setText(dates[i]);
        f.click("Command9");
    }
    QCOMPARE(f.total(), QStringLiteral("400"));

    year.itemCodes[6][12][1] = 1;
    year.itemAmounts[6][12][1] = 500;
    QVERIFY(ledger::saveLedgerData(year).ok);
    QTRY_COMPARE(f.total(), QStringLiteral("900"));
    QCOMPARE(f.rowCaption(1)->text(), QStringLiteral("食費"));
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("900"));
    QVERIFY2(f.control<QLabel>("Label4")->accessibleName().startsWith(spoken),
             qPrintable(f.control<QLabel>("Label4")->accessibleName()));
    QVERIFY(f.action("showChart")->isEnabled());
    QVERIFY(takeShown().isEmpty());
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
    f.window->document->checkDisk();
    QCOMPARE(windows, 1);
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("700"));
    f.window->document->checkDisk();  // activated again, or the folder changed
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
    f.window->document->checkDisk();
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

namespace {

// Adds a category in 一般の設定 and confirms, as a person does; only the settings change.
void addCategoryInSettings(MainWindowFixture& f, const QString& name) {
    f.action(QStringLiteral("menu6"))->trigger();
    auto* dialog = f.window->findChild<QDialog*>(QStringLiteral("Form2"));
    QVERIFY(dialog != nullptr);
    QTest::keyClicks(MainWindowFixture::focused(dialog->findChild<QLineEdit*>("Text4")), name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // 書き込む
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The other computer's save: household with 300 on 3 March.
void otherSavesMarch3(const std::vector<std::string>& categories = {"食費", "光熱費"}) {
    ledger::LedgerState other = household();
    other.itemCodes[3][3][1] = 1;
    other.itemAmounts[3][3][1] = 300;
    MainWindowFixture::writeLedger(other, categories, false);
}

}  // namespace

// Only the settings are unsaved (a category added) when the other computer saves: its day
// is merged in, the new category stays.
void TestDiskChanges::unsavedSettingsStayWhenTheOtherSaves() {
    MainWindowFixture f;
    MainWindowFixture::writeLedger(*std::make_unique<ledger::LedgerState>(household()),
                                   {"食費", "光熱費"});
    startFollowing(f);
    addCategoryInSettings(f, QStringLiteral("nichiyo"));
    takeShown();
    QVERIFY(f.state->settingsDirty);
    QVERIFY(!f.state->dataDirty);
    otherSavesMarch3();
    f.window->document->checkDisk();
    QCOMPARE(f.state->categoryNames, (std::vector<std::string>{"食費", "光熱費", "nichiyo"}));
    QCOMPARE(f.state->itemAmounts[3][3][1], 300.0f);
    QVERIFY(f.state->settingsDirty);
    QVERIFY(takeShown().isEmpty());
}

// While 一般の設定 or the favourite rows are open, a change on disk waits: what they show and
// what was edited in them stay. Once they are closed, it is read.
void TestDiskChanges::notReadWhileSettingsOrFavoriteRowsAreOpen_data() {
    QTest::addColumn<QString>("entry");
    QTest::newRow("一般の設定") << "menu6";
    QTest::newRow("いつも使う項目") << "menu7";
}

void TestDiskChanges::notReadWhileSettingsOrFavoriteRowsAreOpen() {
    QFETCH(QString, entry);
    MainWindowFixture f;
    MainWindowFixture::writeLedger(*std::make_unique<ledger::LedgerState>(household()),
                                   {"食費", "光熱費"});
    MainWindow& w = startFollowing(f);
    f.action(entry)->trigger();
    QWidget* open = entry == QLatin1String("menu6")
                        ? static_cast<QWidget*>(w.findChild<QDialog*>(QStringLiteral("Form2")))
                        : w.findChild<QGroupBox*>(QStringLiteral("Frame2"));
    QVERIFY(open != nullptr);
    QVERIFY(open->isVisible());
    auto* edited = open->findChildren<QLineEdit*>().value(0);
    if (entry == QLatin1String("menu6")) {
        edited = open->findChild<QLineEdit*>(QStringLiteral("Text4"));
        QTest::keyClicks(MainWindowFixture::focused(edited), QStringLiteral("nichiyo"));
    }
    const QString editedText = edited != nullptr ? edited->text() : QString();

    otherSavesMarch3();
    w.document->checkDisk();
    QVERIFY(open->isVisible());
    if (edited != nullptr) QCOMPARE(edited->text(), editedText);
    QCOMPARE(f.state->itemAmounts[3][3][1], 0.0f);
    QVERIFY(takeShown().isEmpty());

    if (entry == QLatin1String("menu6")) {
        QTest::mouseClick(open->findChild<QPushButton*>(QStringLiteral("Command2")),
                          Qt::LeftButton);
    } else {
        f.click(QStringLiteral("Command8"));
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w.document->checkDisk();
    QCOMPARE(f.state->itemAmounts[3][3][1], 300.0f);
}

// A conflict copy of another ledger of the folder is that ledger's business.
void TestDiskChanges::anotherLedgersConflictCopyIsNotOffered() {
    MainWindowFixture f;
    MainWindowFixture::writeLedger(*std::make_unique<ledger::LedgerState>(household()),
                                   {"食費", "光熱費"});
    ledger::LedgerState other = household();
    other.ledgerName = "other";
    other.itemCodes[3][9][1] = 2;
    other.itemAmounts[3][9][1] = 900;
    const QString copy = QStringLiteral("other.sync-conflict-20261225-031500-ABCDEFG.kzd");
    {
        QFile file(copy);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(ledger::formatLedgerData(other)));
    }
    startFollowing(f);
    QVERIFY(takeShown().isEmpty());
    QVERIFY(QFile::exists(copy));
    QCOMPARE(f.state->itemAmounts[3][9][1], 0.0f);
    QVERIFY(!f.state->dataDirty);
}

// A ledger made here with 新規 and saved is followed from its first save: the other
// computer's day and this one's are both in the next save.
void TestDiskChanges::ledgerCreatedHereIsFollowed() {
    MainWindowFixture f;
    MainWindow& w = startFollowing(f);
    f.action(QStringLiteral("menu1"))->trigger();
    takeShown();
    auto* dialog = w.findChild<QDialog*>(QStringLiteral("Form2"));
    QVERIFY(dialog != nullptr);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("Text3"));
    name->selectAll();
    QTest::keyClicks(MainWindowFixture::focused(name), QStringLiteral("household"));
    QTest::keyClicks(MainWindowFixture::focused(dialog->findChild<QLineEdit*>("Text2")),
                     QStringLiteral("30000"));  // the target
    auto* period = dialog->findChild<QComboBox*>(QStringLiteral("Combo1"));
    QTest::keyClick(MainWindowFixture::focused(period), Qt::Key_Down);  // 1日
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.type(1, QStringLiteral("500"));
    f.click(QStringLiteral("Command5"));
    takeShown();
    QVERIFY2(dayLine(6, 15).contains(",500,"), dayLine(6, 15).constData());

    // The other computer's save, made from this one's files.
    ledger::LedgerReadResult read = ledger::readLedgerFiles("household");
    QVERIFY(read.contents);
    read.contents->itemCodes[3][3][1] = 1;
    read.contents->itemAmounts[3][3][1] = 300;
    ledger::LedgerState other;
    ledger::fillDaysInMonth(other);
    ledger::applyLedgerFiles(other, *read.contents);
    MainWindowFixture::writeLedger(other, read.contents->categories, false);

    f.type(1, QStringLiteral("7"));
    f.click(QStringLiteral("Command5"));
    takeShown();
    QVERIFY2(dayLine(3, 3).startsWith("1,300,"), dayLine(3, 3).constData());
    QVERIFY2(dayLine(6, 15).startsWith("0,5007,"), dayLine(6, 15).constData());
}

// While only watching, with unsaved typing (and a merge cancelled before), files that are
// gone or half written ask nothing and take nothing: the typing stays.
void TestDiskChanges::watchingAsksNothing_data() {
    QTest::addColumn<bool>("gone");
    QTest::newRow("files gone") << true;
    QTest::newRow("half written") << false;
}

void TestDiskChanges::watchingAsksNothing() {
    QFETCH(bool, gone);
    MainWindowFixture f;
    MainWindowFixture::writeLedger(*std::make_unique<ledger::LedgerState>(household()),
                                   {"食費", "光熱費"});
    startFollowing(f);
    f.type(1, QStringLiteral("4321"));
    // First the other computer's 300 on the same day, whose merge is cancelled.
    ledger::LedgerState other = household();
    other.itemAmounts[6][15][1] = 300;
    MainWindowFixture::writeLedger(other, {"食費", "光熱費"}, false);
    QTimer cancel;
    connect(&cancel, &QTimer::timeout, [] {
        if (auto* window = qobject_cast<ConflictWindow*>(QApplication::activeModalWidget()))
            window->cancelButton->click();
    });
    cancel.start(10);
    f.window->document->checkDisk();
    cancel.stop();
    if (gone) {
        QVERIFY(QFile::remove(QStringLiteral("household.kzd")));
        QVERIFY(QFile::remove(QStringLiteral("household_L")));
    } else {
        QFile half(QStringLiteral("household.kzd"));
        QVERIFY(half.open(QIODevice::WriteOnly));
        half.write("0,0,0,");
    }
    takeShown();
    f.window->document->checkDisk();
    QVERIFY(takeShown().isEmpty());
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("4321"));
    QVERIFY(f.state->dataDirty);
}

// At 保存, files deleted elsewhere are written again after はい, and not after いいえ.
void TestDiskChanges::goneFilesAreWrittenAgainOnlyWhenAsked_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("はい") << int(Answer::Yes);
    QTest::newRow("いいえ") << int(Answer::No);
}

void TestDiskChanges::goneFilesAreWrittenAgainOnlyWhenAsked() {
    QFETCH(int, answer);
    MainWindowFixture f;
    MainWindowFixture::writeLedger(*std::make_unique<ledger::LedgerState>(household()),
                                   {"食費", "光熱費"});
    startFollowing(f);
    f.type(1, QStringLiteral("4321"));
    QVERIFY(QFile::remove(QStringLiteral("household.kzd")));
    QVERIFY(QFile::remove(QStringLiteral("household_L")));
    takeShown();
    queueAnswer(Answer(answer));
    f.click(QStringLiteral("Command5"));
    const QList<platform::ShownMessage> shown = takeShown();
    QVERIFY(!shown.isEmpty());
    QVERIFY2(
        shown[0].text.startsWith(QStringLiteral("家計簿「household」のファイルがほかで消された")),
        qPrintable(shown[0].text));
    const bool written = answer == int(Answer::Yes);
    QCOMPARE(QFile::exists(QStringLiteral("household.kzd")), written);
    QCOMPARE(QFile::exists(QStringLiteral("household_L")), written);
    if (written)
        QVERIFY(dayLine(6, 15).startsWith("1,4321,") || dayLine(6, 15).startsWith("0,4321,"));
    QCOMPARE(f.state->dataDirty, !written);
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--instance") == 0) return runInstance(argc, argv);
    QApplication app(argc, argv);
    TestDiskChanges test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_diskchanges.moc"
