// What the restore window shows of a backup: the year's total and the number of days that
// differ from the ledger as it is now; and a backup pair read back as ledger files are.
#include <QtTest>
#include <cstdio>
#include <fstream>

#include "ledger/BackupContents.h"
#include "ledger/LedgerFiles.h"

using namespace ledger;

namespace {

// One change to a day: a row's category and amount, or (row 0) its memo.
struct Change {
    int month = 0;
    int day = 0;
    int row = 0;  // 0: the memo
    int code = 0;
    float amount = 0;
    const char* memo = "";
};

void applyChanges(LedgerState& m, const std::vector<Change>& changes) {
    for (const Change& c : changes) {
        if (c.row == 0) {
            m.dayMemos[c.month][c.day] = c.memo;
        } else {
            m.itemCodes[c.month][c.day][c.row] = static_cast<uint8_t>(c.code);
            m.itemAmounts[c.month][c.day][c.row] = c.amount;
        }
    }
}

LedgerState base() {
    LedgerState m;
    fillDaysInMonth(m);
    m.itemCodes[3][3][1] = 2;
    m.itemAmounts[3][3][1] = 500;
    m.dayMemos[4][1] = "花見";
    return m;
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<Change>)

class TestBackupContents : public QObject {
    Q_OBJECT

  private slots:
    void differingDays_data() {
        QTest::addColumn<std::vector<Change>>("changes");
        QTest::addColumn<int>("expected");
        QTest::newRow("the same") << std::vector<Change>{} << 0;
        QTest::newRow("same values set again") << std::vector<Change>{{3, 3, 1, 2, 500}} << 0;
        QTest::newRow("an amount") << std::vector<Change>{{3, 3, 1, 2, 501}} << 1;
        QTest::newRow("a category alone") << std::vector<Change>{{3, 3, 1, 3, 500}} << 1;
        QTest::newRow("an amount without a category") << std::vector<Change>{{5, 5, 4, 0, 80}} << 1;
        // Showing a day presets the favourite rows' categories on its empty rows.
        QTest::newRow("a preset category without an amount")
            << std::vector<Change>{{5, 5, 2, 2, 0}, {12, 31, 10, 1, 0}} << 0;
        QTest::newRow("the category of a row emptied of its amount")
            << std::vector<Change>{{3, 3, 1, 4, 0}} << 1;
        QTest::newRow("an amount on a preset row") << std::vector<Change>{{5, 5, 2, 2, 30}} << 1;
        QTest::newRow("a memo") << std::vector<Change>{{4, 1, 0, 0, 0, "夜桜"}} << 1;
        QTest::newRow("a memo emptied") << std::vector<Change>{{4, 1, 0, 0, 0, ""}} << 1;
        QTest::newRow("two rows and the memo of one day")
            << std::vector<Change>{{6, 7, 1, 1, 10}, {6, 7, 10, 4, 20}, {6, 7, 0, 0, 0, "x"}} << 1;
        QTest::newRow("the first, 29 February and the last day")
            << std::vector<Change>{{1, 1, 1, 1, 1}, {2, 29, 2, 1, 1}, {12, 31, 10, 1, 1}} << 3;
        QTest::newRow("scratch month 0 and day 0 do not count")
            << std::vector<Change>{{0, 5, 1, 1, 99}, {7, 0, 1, 1, 99}, {0, 0, 0, 0, 0, "x"}} << 0;
    }
    void differingDays() {
        QFETCH(std::vector<Change>, changes);
        QFETCH(int, expected);
        const LedgerState a = base();
        LedgerState b = base();
        applyChanges(b, changes);
        QCOMPARE(ledger::differingDays(yearTables(a), yearTables(b)), expected);
        QCOMPARE(ledger::differingDays(yearTables(b), yearTables(a)), expected);
    }

    void yearTotal_data() {
        QTest::addColumn<std::vector<Change>>("changes");
        QTest::addColumn<double>("expected");
        QTest::newRow("nothing") << std::vector<Change>{{3, 3, 1, 0, 0}} << 0.0;
        QTest::newRow("one entry") << std::vector<Change>{} << 500.0;
        QTest::newRow("every month's first and last row, a refund")
            << std::vector<Change>{{1, 1, 1, 1, 100}, {12, 31, 10, 2, 250}, {2, 29, 5, 3, -50}}
            << 800.0;
        // Summed in double: single precision would lose the 1.
        QTest::newRow("beyond single precision")
            << std::vector<Change>{{3, 3, 1, 1, 16777216}, {3, 4, 1, 1, 1}} << 16777217.0;
        QTest::newRow("scratch is not counted")
            << std::vector<Change>{{0, 1, 1, 1, 1000}, {5, 0, 1, 1, 1000}} << 500.0;
    }
    void yearTotal() {
        QFETCH(std::vector<Change>, changes);
        QFETCH(double, expected);
        LedgerState m = base();
        applyChanges(m, changes);
        QCOMPARE(ledger::yearTotal(yearTables(m)), expected);
    }

    void backupTimeText() {
        QCOMPARE(ledger::backupTimeText({{2027, 3, 5, 9, 4, 0}, 1}), "2027-03-05 09:04:00");
        QCOMPARE(ledger::backupTimeText({{2026, 12, 31, 23, 59, 59}, 12}),
                 "2026-12-31 23:59:59 (12)");
    }

    // A pair written as a save writes it reads back as the same year; a missing or damaged
    // half is refused and named.
    void readBackupPair() {
        QTemporaryDir dir;
        LedgerState m = base();
        m.ledgerName = "家計簿";
        m.startRowCount = 5;
        const std::vector<std::string> categories{"食費", "日用品"};
        auto write = [](const QString& path, const std::string& bytes) {
            std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        };
        const BackupPair pair{
            {}, (dir.path() + "/a.kzd").toStdString(), (dir.path() + "/a_L").toStdString(), {}, {}};
        write(QString::fromStdString(pair.dataPath), formatLedgerData(m));
        write(QString::fromStdString(pair.settingsPath), formatLedgerSettings(m, categories));

        const LedgerReadResult read = ledger::readBackupPair(pair);
        QVERIFY(read.contents);
        QCOMPARE(read.contents->categories, categories);
        QCOMPARE(ledger::differingDays(yearTables(*read.contents), yearTables(m)), 0);
        QCOMPARE(ledger::yearTotal(yearTables(*read.contents)), 500.0);

        write(QString::fromStdString(pair.settingsPath), "\"broken");
        const LedgerReadResult damaged = ledger::readBackupPair(pair);
        QVERIFY(!damaged.contents);
        QCOMPARE(damaged.error.file, pair.settingsPath);

        std::remove(pair.dataPath.c_str());
        const LedgerReadResult missing = ledger::readBackupPair(pair);
        QVERIFY(!missing.contents);
        QCOMPARE(missing.error.file, pair.dataPath);
    }

    // A backup is a hard link or a copy, never a symbolic link: a half that is one (a sync
    // tool brings links from another computer) is refused, whatever it points to. A half
    // larger than its kind of file may be is refused by its size, although a valid file
    // stands at its start.
    void backupFromElsewhereIsRefused_data() {
        QTest::addColumn<bool>("settingsHalf");
        QTest::addColumn<bool>("link");
        QTest::addColumn<QString>("reason");
        QTest::newRow("data half, a link") << false << true << "通常のファイルではありません";
        QTest::newRow("settings half, a link") << true << true << "通常のファイルではありません";
        QTest::newRow("data half, too large") << false << false << "ファイルが大きすぎます";
        QTest::newRow("settings half, too large") << true << false << "ファイルが大きすぎます";
    }
    void backupFromElsewhereIsRefused() {
        QFETCH(bool, settingsHalf);
        QFETCH(bool, link);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("elsewhere"));
        LedgerState m = base();
        m.ledgerName = "家計簿";
        auto write = [](const QString& path, const std::string& bytes) {
            std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        };
        const QString data = dir.path() + "/a.kzd", settings = dir.path() + "/a_L";
        const QString half = settingsHalf ? settings : data;
        const QString outside = dir.path() + (settingsHalf ? "/elsewhere/a_L" : "/elsewhere/a.kzd");
        write(data, formatLedgerData(m));
        write(settings, formatLedgerSettings(m, {"食費"}));
        QVERIFY(QFile::rename(half, outside));
        if (link) {
            QVERIFY(QFile::link(outside, half));
        } else {
            QVERIFY(QFile::copy(outside, half));
            QVERIFY(QFile::resize(
                half, qint64(settingsHalf ? kMaxSettingsFileBytes : kMaxDataFileBytes) + 1));
        }
        const LedgerReadResult read =
            ledger::readBackupPair({{}, data.toStdString(), settings.toStdString(), {}, {}});
        QVERIFY(!read.contents);
        QCOMPARE(QString::fromStdString(read.error.file), half);
        QCOMPARE(QString::fromStdString(read.error.reason), reason);
    }
};

QTEST_APPLESS_MAIN(TestBackupContents)
#include "test_backupcontents.moc"
