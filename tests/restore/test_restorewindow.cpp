// メニュー → 以前の状態に戻す through the windows: the list of a ledger's backups with
// their times, totals and the days that differ from the ledger as it is now; 戻す keeps
// the present state and saves the chosen one, so that a second restore undoes the first;
// キャンセル and a backup that cannot be read change nothing.
#include <QFile>
#include <QHeaderView>
#include <QTreeWidget>

#include "SampleLedgers.h"
#include "ledger/Backups.h"
#include "mainwindow/MainWindowFixture.h"
#include "restore/RestoreWindow.h"

using platform::testing::takeShown;

using samples::fileBytes;

namespace {

const std::string kName = "家計簿";
const QString kData = QStringLiteral("家計簿.kzd");
const QString kSettings = QStringLiteral("家計簿_L");
const std::vector<std::string> kCategories = {"食費", "日用品"};

// 家計簿, loaded at start on 15 June 2023: 480 on 2 June, a memo on 3 June, last saved the
// day before.
ledger::LedgerState sample() {
    ledger::LedgerState m = samples::ledger(kName);
    m.closingDay = 20;
    m.currencyUnit = "円";
    m.autoLoad = 1;
    m.lastCategoryIndex = 1;
    m.itemCodes[6][2][1] = 2;
    m.itemAmounts[6][2][1] = 480;
    m.dayMemos[6][3] = "雨";
    return m;
}

void setModified(const QString& file, const QDateTime& at) {
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite) || !f.setFileTime(at, QFileDevice::FileModificationTime))
        qFatal("cannot set the time of %s", qPrintable(file));
}

void keep(const ledger::LedgerState& m, const ledger::BackupTime& at) {
    const ledger::BackupTime now{2023, 6, 15, 12, 0, 0};
    if (!ledger::keepBackupPair(kName, ledger::formatLedgerData(m),
                                ledger::formatLedgerSettings(m, kCategories), at, now)
             .empty())
        qFatal("cannot keep a backup");
}

// The ledger's files and two older backups:
//  20 May 18:30  300 on 2 June, 200 on 5 May, the memo       total 500
//  10 April 9:00 480 on 2 June, 1000 on 1 April, 20 on 7 July, no memo   total 1500
void writeFixture() {
    ledger::LedgerState m = sample();
    MainWindowFixture::writeLedger(m, kCategories);
    const QDateTime yesterday(QDate(2023, 6, 14), QTime(21, 0));
    setModified(kData, yesterday);
    setModified(kSettings, yesterday);

    ledger::LedgerState april = m;
    april.dayMemos[6][3].clear();
    april.itemCodes[4][1][1] = 1;
    april.itemAmounts[4][1][1] = 1000;
    april.itemCodes[7][7][3] = 1;
    april.itemAmounts[7][7][3] = 20;
    keep(april, {2023, 4, 10, 9, 0, 0});

    ledger::LedgerState may = m;
    may.itemAmounts[6][2][1] = 300;
    may.itemCodes[5][5][1] = 1;
    may.itemAmounts[5][5][1] = 200;
    keep(may, {2023, 5, 20, 18, 30, 0});
}

QByteArray asBytes(const std::string& text) { return QByteArray::fromStdString(text); }

RestoreWindow* openRestoreWindow(const MainWindowFixture& f) {
    QAction* entry = f.action("restoreBackup");
    if (!entry->isEnabled()) return nullptr;
    entry->trigger();
    auto* w = f.window->findChild<RestoreWindow*>("restoreWindow");
    return w != nullptr && w->isVisible() ? w : nullptr;
}

QTreeWidget* listOf(RestoreWindow* w) { return w->findChild<QTreeWidget*>("backupList"); }

QStringList row(QTreeWidget* list, int i) {
    QStringList texts;
    for (int c = 0; c < list->columnCount(); ++c) texts << list->topLevelItem(i)->text(c);
    return texts;
}

void clickRow(QTreeWidget* list, int i) {
    const QRect rect = list->visualItemRect(list->topLevelItem(i));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

void click(RestoreWindow* w, const QString& name) {
    QTest::mouseClick(w->findChild<QPushButton*>(name), Qt::LeftButton);
}

// Chooses row i of a freshly opened restore window and clicks 戻す.
bool restoreRow(const MainWindowFixture& f, int i) {
    RestoreWindow* w = openRestoreWindow(f);
    if (w == nullptr || listOf(w)->topLevelItemCount() <= i) return false;
    clickRow(listOf(w), i);
    click(w, "restoreButton");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

}  // namespace

class TestRestoreWindow : public QObject {
    Q_OBJECT

  private slots:
    // The entry sits behind its own separator at the end of メニュー, and is enabled with
    // a ledger; a ledger without backups lists none and offers nothing to restore.
    void menuEntry() {
        {
            MainWindowFixture f;
            f.start();
            QVERIFY(!f.action("restoreBackup")->isEnabled());
        }
        MainWindowFixture f;
        ledger::LedgerState m = sample();
        MainWindowFixture::writeLedger(m, kCategories);
        f.start();
        const QList<QAction*> actions = f.control<QMenu>("menu00")->actions();
        QCOMPARE(actions.last()->objectName(), QStringLiteral("restoreBackup"));
        QCOMPARE(actions.last()->text(), QStringLiteral("以前の状態に戻す"));
        QVERIFY(actions.at(actions.size() - 2)->isSeparator());
        QCOMPARE(actions.at(actions.size() - 2)->objectName(), QStringLiteral("restoreSeparator"));

        RestoreWindow* w = openRestoreWindow(f);
        QVERIFY(w != nullptr);
        QCOMPARE(listOf(w)->topLevelItemCount(), 0);
        QCOMPARE(w->findChild<QLabel*>("restoreHint")->text(),
                 QStringLiteral("この家計簿の以前の状態はまだありません。"));
        QVERIFY(!w->findChild<QPushButton*>("restoreButton")->isEnabled());
    }

    // Newest first, each with its time, the year's total in the ledger's currency and the
    // days that differ from the ledger with what is typed on the shown day.
    void listedBackups() {
        MainWindowFixture f;
        writeFixture();
        f.start();
        f.type(1, "250");  // 15 June, not saved
        RestoreWindow* w = openRestoreWindow(f);
        QVERIFY(w != nullptr);
        QTreeWidget* list = listOf(w);
        // 480 on 2 June and 250 on 15 June, above the list to set beside the backups'.
        auto* present = w->findChild<QLabel*>("presentTotal");
        QVERIFY(present != nullptr && present->isVisible());
        QCOMPARE(present->text(), QStringLiteral("今の状態：一年の合計 ￥730"));
        QVERIFY(present->geometry().bottom() < list->geometry().top());
        QCOMPARE(list->headerItem()->text(restore::Total), QStringLiteral("一年の合計"));
        QCOMPARE(list->topLevelItemCount(), 2);
        // 2 June, 5 May and 15 June; 1 April, 7 July, the memo of 3 June and 15 June.
        QCOMPARE(row(list, 0), QStringList({"2023-05-20 18:30:00", "￥500", "3日"}));
        QCOMPARE(row(list, 1), QStringList({"2023-04-10 09:00:00", "￥1500", "4日"}));
        QVERIFY(!w->findChild<QPushButton*>("restoreButton")->isEnabled());
        clickRow(list, 1);
        QVERIFY(w->findChild<QPushButton*>("restoreButton")->isEnabled());
    }

    // Showing a day presets the favourite rows' categories on its empty rows: no day
    // differs by that alone, so a backup of the state just opened differs in no day.
    void presetCategoriesAreNoDifference() {
        MainWindowFixture f;
        ledger::LedgerState m = sample();
        m.favoriteCodes[1] = 1;
        m.favoriteCodes[2] = 2;
        MainWindowFixture::writeLedger(m, kCategories);
        keep(m, {2023, 6, 14, 21, 0, 0});
        f.start();
        f.click(QStringLiteral("Command(4)"));  // to 16 June and back: both days preset
        f.click(QStringLiteral("Command(3)"));
        QCOMPARE(f.rowCaption(1)->text(), QStringLiteral("食費"));
        QCOMPARE(f.rowCaption(2)->text(), QStringLiteral("日用品"));
        RestoreWindow* w = openRestoreWindow(f);
        QVERIFY(w != nullptr);
        QCOMPARE(row(listOf(w), 0), QStringList({"2023-06-14 21:00:00", "￥480", "0日"}));
        click(w, "cancelRestoreButton");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        f.type(2, "90");  // an amount on a preset row is a difference
        w = openRestoreWindow(f);
        QVERIFY(w != nullptr);
        QCOMPARE(row(listOf(w), 0).last(), QStringLiteral("1日"));
    }

    // A restore, then a restore of the state it kept, gives the ledger back as it was:
    // the saved files byte for byte, and what was typed and not saved.
    void restoreAndUndo_data() {
        QTest::addColumn<bool>("typed");
        QTest::newRow("saved ledger") << false;
        QTest::newRow("amount typed, not saved") << true;
    }
    void restoreAndUndo() {
        QFETCH(bool, typed);
        MainWindowFixture f;
        writeFixture();
        const QByteArray data = fileBytes(kData);
        const QByteArray settings = fileBytes(kSettings);
        f.start();
        if (typed) f.type(1, "250");
        takeShown();

        QVERIFY(restoreRow(f, 0));  // 20 May
        ledger::LedgerState may = sample();
        may.itemAmounts[6][2][1] = 300;
        may.itemCodes[5][5][1] = 1;
        may.itemAmounts[5][5][1] = 200;
        QCOMPARE(fileBytes(kData), asBytes(ledger::formatLedgerData(may)));
        QCOMPARE(fileBytes(kSettings), settings);
        QCOMPARE(f.window->windowTitle(), QStringLiteral("ミルテ帳　[家計簿]"));
        QVERIFY(!f.state->dataDirty && !f.state->settingsDirty);
        QCOMPARE(f.amountBox(1)->text(), QString());  // 15 June as the backup has it
        const QList<platform::ShownMessage> shown = takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().text, QStringLiteral("ファイル名「家計簿」で保存しました"));

        // The present state was kept as the newest backup, differing from now in 2 June,
        // 5 May (and 15 June when typed). What was typed was not yet saved, so the save
        // kept the files of 14 June as well.
        RestoreWindow* w = openRestoreWindow(f);
        QVERIFY(w != nullptr);
        QCOMPARE(listOf(w)->topLevelItemCount(), typed ? 4 : 3);
        QCOMPARE(row(listOf(w), 0).last(), typed ? QStringLiteral("3日") : QStringLiteral("2日"));
        QCOMPARE(row(listOf(w), 1).first(), typed ? QStringLiteral("2023-06-14 21:00:00")
                                                  : QStringLiteral("2023-05-20 18:30:00"));
        click(w, "cancelRestoreButton");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(restoreRow(f, 0));
        ledger::LedgerState present = sample();
        if (typed) present.itemAmounts[6][15][1] = 250;
        QCOMPARE(fileBytes(kData), typed ? asBytes(ledger::formatLedgerData(present)) : data);
        QCOMPARE(fileBytes(kSettings), settings);
        QCOMPARE(f.amountBox(1)->text(), typed ? QStringLiteral("250") : QString());
        QVERIFY(!f.state->dataDirty);
    }

    // キャンセル: the window goes, the ledger, its files and its backups stay as they were.
    void cancelChangesNothing() {
        MainWindowFixture f;
        writeFixture();
        const QByteArray data = fileBytes(kData);
        f.start();
        f.type(1, "250");
        takeShown();
        RestoreWindow* w = openRestoreWindow(f);
        QVERIFY(w != nullptr);
        clickRow(listOf(w), 0);
        click(w, "cancelRestoreButton");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.window->findChild<RestoreWindow*>("restoreWindow") == nullptr);
        QCOMPARE(fileBytes(kData), data);
        QCOMPARE(ledger::listBackupPairs(kName).size(), std::size_t{2});
        QCOMPARE(f.amountBox(1)->text(), QStringLiteral("250"));
        QVERIFY(f.state->dataDirty);
        QVERIFY(takeShown().isEmpty());
    }

    // A backup that cannot be read is listed as such; 戻す with it says why and changes
    // nothing, and keeps nothing new. One larger than a data file may be is refused by its
    // size, although the data file it was made from stands at its start.
    void unreadableBackup_data() {
        QTest::addColumn<bool>("tooLarge");
        QTest::addColumn<QString>("reason");
        QTest::newRow("settings half cut short") << false << "";
        QTest::newRow("data half too large") << true << "ファイルが大きすぎます";
    }
    void unreadableBackup() {
        QFETCH(bool, tooLarge);
        QFETCH(QString, reason);
        MainWindowFixture f;
        writeFixture();
        const QByteArray data = fileBytes(kData);
        const ledger::BackupPair may = ledger::listBackupPairs(kName).front();
        if (tooLarge)
            QFile::resize(QString::fromStdString(may.dataPath),
                          qint64(ledger::kMaxDataFileBytes) + 1);
        else
            QFile::resize(QString::fromStdString(may.settingsPath), 3);
        f.start();
        takeShown();
        RestoreWindow* w = openRestoreWindow(f);
        QVERIFY(w != nullptr);
        QCOMPARE(row(listOf(w), 0), QStringList({"2023-05-20 18:30:00", "読み込めません", ""}));
        clickRow(listOf(w), 0);
        click(w, "restoreButton");
        const QList<platform::ShownMessage> shown = takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().text.startsWith(
            QStringLiteral("以前の状態「2023-05-20 18:30:00」は読み込めないため")));
        QVERIFY2(shown.first().text.endsWith(reason), qPrintable(shown.first().text));
        QCOMPARE(fileBytes(kData), data);
        QCOMPARE(ledger::listBackupPairs(kName).size(), std::size_t{2});
        QCOMPARE(f.amountBox(1)->text(), QString());
    }

    // Backups are hard links or copies. A symbolic link among them (a sync tool carries one
    // from another computer as it is) is no backup: the pair is not listed, and the file it
    // points to, a ledger elsewhere, can be neither shown nor restored.
    void linkedBackupIsNotListed() {
        MainWindowFixture f;
        writeFixture();
        const ledger::BackupPair may = ledger::listBackupPairs(kName).front();
        QVERIFY(QDir().mkdir("elsewhere"));
        ledger::LedgerState other = sample();
        other.itemCodes[8][8][1] = 1;
        other.itemAmounts[8][8][1] = 8888;
        {
            QFile outside("elsewhere/家計簿.kzd");
            QVERIFY(outside.open(QIODevice::WriteOnly));
            outside.write(asBytes(ledger::formatLedgerData(other)));
        }
        const QString link = QString::fromStdString(may.dataPath);
        QVERIFY(QFile::remove(link));
        QVERIFY(QFile::link(QDir::current().absoluteFilePath("elsewhere/家計簿.kzd"), link));
        f.start();
        takeShown();
        RestoreWindow* w = openRestoreWindow(f);
        QVERIFY(w != nullptr);
        QCOMPARE(listOf(w)->topLevelItemCount(), 1);
        QCOMPARE(row(listOf(w), 0), QStringList({"2023-04-10 09:00:00", "￥1500", "3日"}));
        QVERIFY(QFileInfo(link).isSymLink());
    }
};

QTEST_MAIN(TestRestoreWindow)
#include "test_restorewindow.moc"
