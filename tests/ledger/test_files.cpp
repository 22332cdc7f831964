// The three ledger files: exact bytes, round trips, faults reported with file and
// record, and saves that never damage the previous file.
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtTest>
#include <cfloat>
#include <memory>

#include "ledger/AtomicFile.h"
#include "ledger/Backups.h"
#include "ledger/Cp932.h"
#include "ledger/LedgerFiles.h"
#include "ledger/WorkingFolder.h"

using namespace ledger;

namespace {

const QByteArray kZeroRecord = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n";

// A FIFO, a folder or a device where a file is expected; "fifo link" and "device link"
// are symbolic links to a FIFO and to /dev/zero, as a picked ledger may be.
void makeNonRegular(const QString& kind, const QString& name) {
    const QByteArray path = name.toLocal8Bit();
    if (kind == "fifo") QCOMPARE(mkfifo(path.constData(), 0600), 0);
    if (kind == "fifo link") {
        QCOMPARE(mkfifo("pipe", 0600), 0);
        QCOMPARE(symlink("pipe", path.constData()), 0);
    }
    if (kind == "folder") QVERIFY(QDir().mkdir(name));
    if (kind == "device link") QCOMPARE(symlink("/dev/zero", path.constData()), 0);
}

// The pid of a process that has ended.
pid_t endedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

QStringList hiddenFiles() {
    return QDir()
        .entryList(QDir::Files | QDir::Hidden, QDir::Name)
        .filter(QRegularExpression("^\\."));
}

QByteArrayList zeroRecords() {
    QByteArrayList records;
    for (int i = 0; i < kDataRecords; ++i) records << kZeroRecord;
    return records;
}

std::unique_ptr<LedgerState> freshLedger(const std::string& name) {
    auto m = std::make_unique<LedgerState>();
    fillDaysInMonth(*m);
    m->ledgerName = name;
    return m;
}

// The settings of the "household" example: five rows, a monthly target of 30000 on
// category 2, auto-load on, closing day 20, currency 円, favourite row 1.
void setHouseholdSettings(LedgerState& m) {
    m.ledgerName = "household";
    m.startRowCount = 5;
    m.targetPeriod = ledger::TargetPeriod::Month;
    m.targetItem = 1;
    m.targetAmount = 30000;
    m.leapYear = 0;
    m.autoLoad = 1;
    m.closingDay = 20;
    m.currencyUnit = "円";
    m.favoriteCodes[1] = 1;
}

const QByteArray kHouseholdSettings =
    "5,1,1,30000,0,1,\"household\",20,\"\x89\x7e\"\r\n"
    "1,0,0,0,0,0,0,0,0,0\r\n"
    "\"\x90\x48\x94\xef\"\r\n"
    "\"\x8c\xf5\x94\x4d\x94\xef\"\r\n";

// A full year: every day and row used, fractional, negative and large amounts, memos
// with line breaks, commas and Japanese text, February 29 in a year that is not leap.
void fillYear(LedgerState& m) {
    const float amounts[] = {1500,     0.5f,  -300,    1550.5f, 0.1f,
                             16777216, 1e30f, -1e-40f, 9999999, 1234.5677f};
    int n = 0;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= kDaysInMonth[month]; ++day) {
            for (int row = 1; row <= kMaxRows; ++row, ++n) {
                m.itemCodes[month][day][row] = static_cast<uint8_t>((n * 7) % 11);
                m.itemAmounts[month][day][row] = amounts[n % 10] * static_cast<float>(1 + day % 3);
            }
            m.dayMemos[month][day] = std::to_string(month) + "月" + std::to_string(day) +
                                     "日の買い物\r\nパン, 牛乳,卵\r\n" + (day % 2 ? "～①￢髙" : "");
        }
    m.leapYear = 0;
    m.dayMemos[2][29] = "閏日";
    m.startRowCount = 10;
    m.targetPeriod = ledger::TargetPeriod::Year;
    m.targetItem = 10;
    m.targetAmount = 1234567.9f;
    m.autoLoad = 0;
    m.closingDay = 25;
    m.currencyUnit = "ドル";
    for (int row = 1; row <= kMaxRows; ++row) m.favoriteCodes[row] = row % 3 ? row : 0;
}

const std::vector<std::string> kTenCategories = {
    "食費", "光熱費", "交通費", "日用品", "医療", "娯楽", "衣服", "通信", "教育", "その他, 雑費"};

}  // namespace

class TestFiles : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<WorkingFolder> folder;

  private slots:
    void init() {
        folder = std::make_unique<WorkingFolder>();
        QVERIFY(folder->dir.isValid());
        QCOMPARE(QDir::currentPath(), folder->dir.path());
    }
    void cleanup() { folder.reset(); }

    void freshLedgerSaves366ZeroRecords() {
        auto m = freshLedger("household");
        m->dataDirty = true;
        m->dayMemos[1][0] = "scratch";  // day 0 and month 0 are never written
        m->itemAmounts[0][5][1] = 99;
        SaveResult result = saveLedgerData(*m);
        QVERIFY(result.ok);
        QVERIFY(!result.charactersReplaced);
        QCOMPARE(m->dataDirty, false);
        QCOMPARE(fileBytes("household.kzd"), kZeroRecord.repeated(kDataRecords));
    }

    void dayRecordsAreExact() {
        auto m = freshLedger("household");
        m->itemCodes[1][1][1] = 1;
        m->itemAmounts[1][1][1] = 1500;
        m->itemCodes[2][29][10] = 10;  // February 29 is record 60 even when not leap
        m->itemAmounts[2][29][10] = 0.5f;
        m->itemAmounts[12][31][2] = -0.25f;
        QVERIFY(saveLedgerData(*m).ok);
        QByteArrayList records = zeroRecords();
        records[0] = "1,1500,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n";
        records[59] = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,10,0.5,\"\"\r\n";
        records[365] = "0,0,0,-0.25,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n";
        QCOMPARE(fileBytes("household.kzd"), records.join());
    }

    void settingsAndStartupFilesAreExact() {
        auto m = freshLedger("");
        setHouseholdSettings(*m);
        m->settingsDirty = true;
        QVERIFY(saveLedgerSettings(*m, {"食費", "光熱費"}).ok);
        QCOMPARE(m->settingsDirty, false);
        QCOMPARE(fileBytes("household_L"), kHouseholdSettings);

        QVERIFY(writeStartupFile(1, "household").ok);
        QCOMPARE(fileBytes("M_sys"), QByteArray("1,\"household\"\r\n"));
        StartupReadResult startup = readStartupFile();
        QVERIFY(startup.file.has_value());
        QCOMPARE(startup.file->autoLoad, uint8_t(1));
        QCOMPARE(startup.file->ledgerName, std::string("household"));
    }

    void emptyNameWritesDotKzdAndL() {
        auto m = freshLedger("");
        QVERIFY(saveLedgerData(*m).ok);
        QVERIFY(saveLedgerSettings(*m, {"食費"}).ok);
        QVERIFY(QFile::exists(".kzd"));
        QVERIFY(QFile::exists("_L"));
    }

    void cp932Characters_data() {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("Windows forms of ～ and ￢, NEC circled one")
            << "～①￢" << QByteArray("\x81\x60\x87\x40\x81\xca") << "～①￢";
        QTest::newRow("IBM extension") << "髙" << QByteArray("\xfb\xfc") << "髙";
        QTest::newRow("wave dash typed on Linux") << "〜" << QByteArray("\x81\x60") << "～";
        QTest::newRow("half-width katakana") << "ｱｲ" << QByteArray("\xb1\xb2") << "ｱｲ";
        QTest::newRow("currency word")
            << "家計簿円" << QByteArray("\x89\xc6\x8c\x76\x95\xeb\x89\x7e") << "家計簿円";
    }
    void cp932Characters() {
        QFETCH(QString, memo);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readBack);
        auto m = freshLedger("household");
        m->dayMemos[1][1] = memo.toStdString();
        SaveResult result = saveLedgerData(*m);
        QVERIFY(result.ok);
        QVERIFY(!result.charactersReplaced);
        QVERIFY(saveLedgerSettings(*m, {memo.toStdString()}).ok);
        QByteArray data = fileBytes("household.kzd");
        QVERIFY(data.startsWith(kZeroRecord.left(kZeroRecord.size() - 3) + bytes + "\"\r\n"));
        QVERIFY(fileBytes("household_L").endsWith("\"" + bytes + "\"\r\n"));

        LedgerReadResult read = readLedgerFiles("household");
        QVERIFY(read.contents);
        QCOMPARE(QString::fromStdString(read.contents->dayMemos[1][1]), readBack);
        QCOMPARE(QString::fromStdString(read.contents->categories.at(0)), readBack);
    }

    void fullYearRoundTrip() {
        auto saved = freshLedger("year");
        fillYear(*saved);
        QVERIFY(saveLedgerData(*saved).ok);
        QVERIFY(saveLedgerSettings(*saved, kTenCategories).ok);
        QByteArray data = fileBytes("year.kzd");
        QByteArray settings = fileBytes("year_L");

        LedgerReadResult read = readLedgerFiles("year");
        QVERIFY2(read.contents, read.error.reason.c_str());
        QCOMPARE(read.contents->categories, kTenCategories);
        auto loaded = freshLedger("other");
        loaded->leapYear = 1;
        applyLedgerFiles(*loaded, *read.contents);

        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= kDaysInMonth[month]; ++day) {
                for (int row = 1; row <= kMaxRows; ++row) {
                    QCOMPARE(loaded->itemCodes[month][day][row], saved->itemCodes[month][day][row]);
                    QCOMPARE(loaded->itemAmounts[month][day][row],
                             saved->itemAmounts[month][day][row]);
                }
                QCOMPARE(loaded->dayMemos[month][day], saved->dayMemos[month][day]);
            }
        QCOMPARE(loaded->dayMemos[2][29], std::string("閏日"));
        QCOMPARE(loaded->leapYear, uint8_t(0));
        QCOMPARE(loaded->startRowCount, saved->startRowCount);
        QCOMPARE(loaded->targetPeriod, saved->targetPeriod);
        QCOMPARE(loaded->targetItem, saved->targetItem);
        QCOMPARE(loaded->targetAmount, saved->targetAmount);
        QCOMPARE(loaded->autoLoad, saved->autoLoad);
        QCOMPARE(loaded->closingDay, saved->closingDay);
        QCOMPARE(loaded->currencyUnit, saved->currencyUnit);
        QCOMPARE(loaded->ledgerName, std::string("year"));  // the name stored in the file
        QCOMPARE(loaded->favoriteCodes, saved->favoriteCodes);
        QCOMPARE(loaded->lastCategoryIndex, uint8_t(9));

        QVERIFY(saveLedgerData(*loaded).ok);
        QVERIFY(saveLedgerSettings(*loaded, read.contents->categories).ok);
        QCOMPARE(fileBytes("year.kzd"), data);
        QCOMPARE(fileBytes("year_L"), settings);
    }

    void applyKeepsViewStateAndScratch() {
        auto m = freshLedger("household");
        m->dayMemos[3][0] = "digest";
        m->itemAmounts[0][0][1] = 7;
        m->viewMode = ledger::ViewMode::Month;
        m->rowCount = 8;
        m->selectedRow = 3;
        m->dataDirty = true;
        m->settingsDirty = true;
        LedgerFileContents contents;
        contents.categories = {"a", "b", "c"};
        contents.itemAmounts[3][0][1] = 5;  // never comes from a file; must not be copied
        contents.dayMemos[2][29] = "leap day";
        applyLedgerFiles(*m, contents);
        QCOMPARE(m->dayMemos[3][0], std::string("digest"));
        QCOMPARE(m->itemAmounts[0][0][1], 7.0f);
        QCOMPARE(m->itemAmounts[3][0][1], 0.0f);
        QCOMPARE(m->dayMemos[2][29], std::string("leap day"));
        QCOMPARE(m->viewMode, ledger::ViewMode::Month);
        QCOMPARE(m->rowCount, uint8_t(8));
        QCOMPARE(m->selectedRow, uint8_t(3));
        QCOMPARE(m->dataDirty, true);
        QCOMPARE(m->settingsDirty, true);
        QCOMPARE(m->lastCategoryIndex, uint8_t(2));
    }

    // Forms the writer never produces but the reader takes.
    void readerAcceptsLooseForms_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<float>("amount");  // row 1 of January 1
        QTest::addColumn<float>("target");
        QTest::addColumn<int>("categories");
        QByteArrayList records = zeroRecords();
        QByteArray zeros = records.join();
        QTest::newRow("as written") << zeros << kHouseholdSettings << 0.0f << 30000.0f << 2;
        records[0] = " 1 , .5 ,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0, \"memo\" \r\n";
        QTest::newRow("blanks, no leading zero")
            << records.join() << kHouseholdSettings << 0.5f << 30000.0f << 2;
        records[0] = "+1,-.5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n";
        QTest::newRow("signs") << records.join() << kHouseholdSettings << -0.5f << 30000.0f << 2;
        records[0] = "1E+01,1.5e-3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n";
        QByteArray settings = kHouseholdSettings;
        settings.replace("30000", "1E+07");
        QTest::newRow("exponents") << records.join() << settings << 1.5e-3f << 1e7f << 2;
        QByteArray lf = zeros;
        lf.replace("\r\n", "\n");
        settings = kHouseholdSettings;
        settings.replace("\r\n", "\n");
        QTest::newRow("LF line ends") << lf << settings << 0.0f << 30000.0f << 2;
        QTest::newRow("anything after record 366 and blank lines after the last name")
            << zeros + "garbage,\"unclosed" << kHouseholdSettings + "\r\n\r\n"
            << 0.0f << 30000.0f << 2;
        settings = kHouseholdSettings;
        settings.chop(2);
        QTest::newRow("no line end after the last record")
            << zeros.left(zeros.size() - 2) << settings << 0.0f << 30000.0f << 2;
    }
    void readerAcceptsLooseForms() {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, settings);
        QFETCH(float, amount);
        QFETCH(float, target);
        QFETCH(int, categories);
        writeBytes("household.kzd", data);
        writeBytes("household_L", settings);
        LedgerReadResult read = readLedgerFiles("household");
        QVERIFY2(read.contents, (read.error.file + " " + std::to_string(read.error.record) + " " +
                                 read.error.reason)
                                    .c_str());
        QCOMPARE(read.contents->itemAmounts[1][1][1], amount);
        QCOMPARE(read.contents->targetAmount, target);
        QCOMPARE(int(read.contents->categories.size()), categories);
    }

    void faultsAreReportedAndNothingIsLost_data() {
        QTest::addColumn<QByteArray>("data");      // "<missing>": no such file
        QTest::addColumn<QByteArray>("settings");  // "<missing>": no such file
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("reason");

        const QByteArray good = zeroRecords().join();
        const QByteArray missing = "<missing>";
        auto with = [](int index, const QByteArray& record) {
            QByteArrayList records = zeroRecords();
            records[index - 1] = record;
            return records.join();
        };
        QTest::newRow("missing data file")
            << missing << kHouseholdSettings << "household.kzd" << 0 << "ファイルがありません";
        QTest::newRow("missing settings file")
            << good << missing << "household_L" << 0 << "ファイルがありません";
        QTest::newRow("empty data file")
            << QByteArray() << kHouseholdSettings << "household.kzd" << 1 << "ファイルが空です";
        QTest::newRow("365 records") << kZeroRecord.repeated(365) << kHouseholdSettings
                                     << "household.kzd" << 366 << "ファイルが途中で終わっています";
        QTest::newRow("cut inside a record")
            << good.left(good.size() - 20) << kHouseholdSettings << "household.kzd" << 366
            << "ファイルが途中で終わっています";
        QTest::newRow("20 fields")
            << with(5, "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n") << kHouseholdSettings
            << "household.kzd" << 5 << "項目の数が足りません";
        QTest::newRow("22 fields")
            << with(7, "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n") << kHouseholdSettings
            << "household.kzd" << 7 << "項目の数が多すぎます";
        QTest::newRow("empty line") << with(8, "\r\n") << kHouseholdSettings << "household.kzd" << 8
                                    << "項目の数が足りません";
        QTest::newRow("letter in an amount")
            << with(10, "1,15o0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n") << kHouseholdSettings
            << "household.kzd" << 10 << "数値ではありません";
        QTest::newRow("quoted number")
            << with(11, "\"1\",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n")
            << kHouseholdSettings << "household.kzd" << 11 << "数値ではありません";
        QTest::newRow("empty numeric field")
            << with(12, "0,,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n") << kHouseholdSettings
            << "household.kzd" << 12 << "数値ではありません";
        QTest::newRow("code 256") << with(3, "256,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n")
                                  << kHouseholdSettings << "household.kzd" << 3 << "範囲外の値です";
        QTest::newRow("negative code")
            << with(4, "0,0,-1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n") << kHouseholdSettings
            << "household.kzd" << 4 << "範囲外の値です";
        QTest::newRow("fractional code")
            << with(4, "1.5,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n") << kHouseholdSettings
            << "household.kzd" << 4 << "整数ではありません";
        QTest::newRow("amount beyond single")
            << with(6, "1,1e39,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n") << kHouseholdSettings
            << "household.kzd" << 6 << "範囲外の値です";
        QTest::newRow("unquoted memo")
            << with(9, "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,memo\r\n") << kHouseholdSettings
            << "household.kzd" << 9 << "文字列ではありません";
        QTest::newRow("text after a closing quote")
            << with(9, "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"a\"b\r\n") << kHouseholdSettings
            << "household.kzd" << 9 << "引用符の後に余分な文字があります";
        QTest::newRow("stray quote after the last memo")
            << good.left(good.size() - 2) + "\"" + "\r\n"
            << kHouseholdSettings << "household.kzd" << 366 << "引用符の後に余分な文字があります";
        QTest::newRow("memo never closed")
            << with(366, "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"open\r\n") << kHouseholdSettings
            << "household.kzd" << 366 << "引用符が閉じていません";
        QTest::newRow("invalid CP932 in a memo")
            << with(100, "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"ab\x80\xa0\"\r\n")
            << kHouseholdSettings << "household.kzd" << 100 << "文字コードが正しくありません";
        QTest::newRow("lead byte cut by the quote")
            << with(200, "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\x81\"\r\n")
            << kHouseholdSettings << "household.kzd" << 200 << "文字コードが正しくありません";

        QByteArray header = "5,1,1,30000,0,1,\"household\",20,\"\x89\x7e\"\r\n";
        QByteArray favourites = "1,0,0,0,0,0,0,0,0,0\r\n";
        QTest::newRow("settings without categories")
            << good << header + favourites << "household_L" << 3 << "項目名がありません";
        QTest::newRow("settings without favourites")
            << good << header << "household_L" << 2 << "ファイルが途中で終わっています";
        QTest::newRow("eleven categories")
            << good << header + favourites + QByteArray("\"c\"\r\n").repeated(11) << "household_L"
            << 13 << "項目名が多すぎます";
        QTest::newRow("8-bit setting 300")
            << good << "300,1,1,30000,0,1,\"household\",20,\"\"\r\n" + favourites + "\"c\"\r\n"
            << "household_L" << 1 << "範囲外の値です";
        QTest::newRow("settings record with 8 fields")
            << good << "5,1,1,30000,0,1,\"household\",20\r\n" + favourites + "\"c\"\r\n"
            << "household_L" << 1 << "項目の数が足りません";
        QTest::newRow("unquoted ledger name")
            << good << "5,1,1,30000,0,1,household,20,\"\"\r\n" + favourites + "\"c\"\r\n"
            << "household_L" << 1 << "文字列ではありません";
        QTest::newRow("ledger name reaching another folder")
            << good << "5,1,1,30000,0,1,\"../x\",20,\"\"\r\n" + favourites + "\"c\"\r\n"
            << "household_L" << 1 << "ファイル名に使えない文字があります";
        QTest::newRow("ledger name with DEL")
            << good << "5,1,1,30000,0,1,\"a\x7f\",20,\"\"\r\n" + favourites + "\"c\"\r\n"
            << "household_L" << 1 << "ファイル名に使えない文字があります";
        QTest::newRow("ledger name longer than a file name")
            << good
            << "5,1,1,30000,0,1,\"" + QByteArray(252, 'n') + "\",20,\"\"\r\n" + favourites +
                   "\"c\"\r\n"
            << "household_L" << 1 << "ファイル名が長すぎます";
        QTest::newRow("letter in a favourite")
            << good << header + "1,0,0,x,0,0,0,0,0,0\r\n" + "\"c\"\r\n"
            << "household_L" << 2 << "数値ではありません";
        QTest::newRow("unquoted category") << good << header + favourites + "\"a\"\r\nb\r\n"
                                           << "household_L" << 4 << "文字列ではありません";
        QTest::newRow("invalid CP932 in a category")
            << good << header + favourites + "\"a\"\r\n\"\xff\"\r\n"
            << "household_L" << 4 << "文字コードが正しくありません";
    }
    void faultsAreReportedAndNothingIsLost() {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, settings);
        QFETCH(QString, file);
        QFETCH(int, record);
        QFETCH(QString, reason);

        // A ledger already in memory, read from good files.
        auto before = freshLedger("year");
        fillYear(*before);
        QVERIFY(saveLedgerData(*before).ok);
        QVERIFY(saveLedgerSettings(*before, kTenCategories).ok);
        auto m = freshLedger("");
        LedgerReadResult good = readLedgerFiles("year");
        QVERIFY(good.contents);
        applyLedgerFiles(*m, *good.contents);
        const QByteArray savedBefore = QByteArray::fromStdString(formatLedgerData(*m)) +
                                       QByteArray::fromStdString(formatLedgerSettings(*m, {"x"}));

        if (data != "<missing>") writeBytes("household.kzd", data);
        if (settings != "<missing>") writeBytes("household_L", settings);
        LedgerReadResult read = readLedgerFiles("household");
        QVERIFY(!read.contents);
        QCOMPARE(QString::fromStdString(read.error.file), file);
        QCOMPARE(read.error.record, record);
        QCOMPARE(QString::fromStdString(read.error.reason), reason);

        QCOMPARE(QByteArray::fromStdString(formatLedgerData(*m)) +
                     QByteArray::fromStdString(formatLedgerSettings(*m, {"x"})),
                 savedBefore);
        QCOMPARE(m->ledgerName, std::string("year"));
        QCOMPARE(m->lastCategoryIndex, uint8_t(9));
    }

    void startupFile_data() {
        QTest::addColumn<QByteArray>("bytes");  // "<missing>": no such file
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QString>("name");
        QTest::newRow("name not CP932") << QByteArray("0,\"\x80\"\r\n") << false << false << "";
        QTest::newRow("missing") << QByteArray("<missing>") << false << true << "";
        QTest::newRow("one field") << QByteArray("1\r\n") << false << false << "";
        QTest::newRow("flag 256") << QByteArray("256,\"a\"\r\n") << false << false << "";
        QTest::newRow("CP932 name, no line end")
            << QByteArray("1,\"\x89\xc6\x8c\x76\x95\xeb\"") << true << false << "家計簿";
        QTest::newRow("name with a folder")
            << QByteArray("1,\"/etc/x\"\r\n") << false << false << "";
        QTest::newRow("name with DEL") << QByteArray("1,\"a\x7f\"\r\n") << false << false << "";
        QTest::newRow("name of 251 bytes") << "1,\"" + QByteArray(251, 'n') + "\"\r\n"
                                           << true << false << QString(251, 'n');
        QTest::newRow("name of 252 bytes") << "1,\"" + QByteArray(252, 'n') + "\"\r\n"
                                           << false << false << "";
    }
    void startupFile() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        QFETCH(bool, missing);
        QFETCH(QString, name);
        if (bytes != "<missing>") writeBytes("M_sys", bytes);
        StartupReadResult result = readStartupFile();
        QCOMPARE(result.file.has_value(), readable);
        QCOMPARE(result.missing, missing);
        if (readable) {
            QCOMPARE(QString::fromStdString(result.file->ledgerName), name);
        } else {
            QCOMPARE(QString::fromStdString(result.error.file), QString("M_sys"));
            QVERIFY(!result.error.reason.empty());
        }
    }

    void failedSaveKeepsOldFileAndFlag_data() {
        QTest::addColumn<bool>("settingsFile");
        QTest::addColumn<bool>("directory");  // the target is a folder, not a failing write
        QTest::newRow("data, write fails") << false << false;
        QTest::newRow("settings, write fails") << true << false;
        QTest::newRow("data, target is a folder") << false << true;
        QTest::newRow("settings, target is a folder") << true << true;
    }
    void failedSaveKeepsOldFileAndFlag() {
        QFETCH(bool, settingsFile);
        QFETCH(bool, directory);
        auto m = freshLedger("household");
        setHouseholdSettings(*m);
        const QString file = settingsFile ? "household_L" : "household.kzd";
        QByteArray old;
        if (directory) {
            QVERIFY(QDir().mkdir(file));
        } else {
            QVERIFY(saveLedgerData(*m).ok);
            QVERIFY(saveLedgerSettings(*m, {"食費"}).ok);
            old = fileBytes(file);
            testing::failNextWriteAfter(10);
        }
        m->itemAmounts[1][1][1] = 1500;
        m->dayMemos[5][5] = "新しいメモ";
        m->dataDirty = true;
        m->settingsDirty = true;
        SaveResult result =
            settingsFile ? saveLedgerSettings(*m, {"食費", "光熱費"}) : saveLedgerData(*m);
        QVERIFY(!result.ok);
        QCOMPARE(QString::fromStdString(result.error.file), file);
        QVERIFY(!result.error.reason.empty());
        QCOMPARE(settingsFile ? m->settingsDirty : m->dataDirty, true);
        if (directory) {
            QVERIFY(QFileInfo(file).isDir());
        } else {
            QCOMPARE(fileBytes(file), old);
        }
        QStringList expected = {"household.kzd", "household_L"};
        QCOMPARE(
            QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
            directory ? QStringList{file} : expected);  // no temporary file left behind

        // The next save, without a fault, goes through.
        if (!directory) {
            QVERIFY((settingsFile ? saveLedgerSettings(*m, {"食費", "光熱費"}) : saveLedgerData(*m))
                        .ok);
            QCOMPARE(settingsFile ? m->settingsDirty : m->dataDirty, false);
            QVERIFY(fileBytes(file) != old);
        }
    }

    // Two modes no single umask gives a new file, so a save that drops the mode shows.
    void saveKeepsTheFileMode_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("owner only") << 0600;
        QTest::newRow("group writable") << 0664;
    }
    void saveKeepsTheFileMode() {
        QFETCH(int, mode);
        auto m = freshLedger("household");
        QVERIFY(saveLedgerData(*m).ok);
        QVERIFY(saveLedgerSettings(*m, {"食費"}).ok);
        for (const char* file : {"household.kzd", "household_L"}) {
            QCOMPARE(::chmod(file, static_cast<mode_t>(mode)), 0);
        }
        m->itemAmounts[1][1][1] = 1500;
        QVERIFY(saveLedgerData(*m).ok);
        QVERIFY(saveLedgerSettings(*m, {"食費", "光熱費"}).ok);
        for (const char* file : {"household.kzd", "household_L"}) {
            struct stat info {};
            QCOMPARE(::stat(file, &info), 0);
            QCOMPARE(int(info.st_mode & 07777), mode);
        }
    }

    // Only regular files are read; anything else is refused at once, never waited for.
    void nonRegularFilesAreRefused_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind");
        for (const char* file : {"household.kzd", "household_L", "M_sys"}) {
            for (const char* kind : {"fifo", "fifo link", "folder", "device link"}) {
                QTest::newRow(qPrintable(QString("%1 %2").arg(file, kind))) << file << kind;
            }
        }
    }
    void nonRegularFilesAreRefused() {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        auto m = freshLedger("household");
        QVERIFY(saveLedgerData(*m).ok);
        QVERIFY(saveLedgerSettings(*m, {"食費"}).ok);
        QFile::remove(file);
        makeNonRegular(kind, file);

        FileError error;
        if (file == "M_sys") {
            StartupReadResult startup = readStartupFile();
            QVERIFY(!startup.file);
            QVERIFY(!startup.missing);
            error = startup.error;
        } else {
            LedgerReadResult read = readLedgerFiles("household");
            QVERIFY(!read.contents);
            error = read.error;
        }
        QCOMPARE(QString::fromStdString(error.file), file);
        QCOMPARE(error.record, 0);
        QCOMPARE(QString::fromStdString(error.reason), QString("通常のファイルではありません"));
    }

    // A file beyond its limit is refused by its size; one at the limit is read.
    void sizeLimits_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        const QByteArray data = zeroRecords().join();
        const QByteArray startup = "1,\"household\"\r\n";
        auto padded = [](const QByteArray& bytes, std::size_t size, char padding) {
            return bytes + QByteArray(qsizetype(size) - bytes.size(), padding);
        };
        // Past its last record the reader ignores what a data file holds; blank lines after
        // the last name and anything after the startup record are ignored too.
        QTest::newRow("data file at the limit")
            << "household.kzd" << padded(data, kMaxDataFileBytes, 'x') << true;
        QTest::newRow("data file one byte over")
            << "household.kzd" << padded(data, kMaxDataFileBytes + 1, 'x') << false;
        QTest::newRow("settings file at the limit")
            << "household_L" << padded(kHouseholdSettings, kMaxSettingsFileBytes, '\n') << true;
        QTest::newRow("settings file one byte over")
            << "household_L" << padded(kHouseholdSettings, kMaxSettingsFileBytes + 1, '\n')
            << false;
        QTest::newRow("startup file at the limit")
            << "M_sys" << padded(startup, kMaxStartupFileBytes, '\n') << true;
        QTest::newRow("startup file one byte over")
            << "M_sys" << padded(startup, kMaxStartupFileBytes + 1, '\n') << false;
        QTest::newRow("startup file of a 1 MB name") << "M_sys"
                                                     << "1,\"" + QByteArray(1 << 20, 'n') + "\"\r\n"
                                                     << false;
    }
    void sizeLimits() {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        writeBytes("household.kzd", zeroRecords().join());
        writeBytes("household_L", kHouseholdSettings);
        writeBytes(file, bytes);

        FileError error;
        bool read = false;
        if (file == "M_sys") {
            StartupReadResult startup = readStartupFile();
            read = startup.file.has_value();
            error = startup.error;
        } else {
            LedgerReadResult ledger = readLedgerFiles("household");
            read = ledger.contents != nullptr;
            error = ledger.error;
        }
        QCOMPARE(read, readable);
        if (!readable) {
            QCOMPARE(QString::fromStdString(error.file), file);
            QCOMPARE(error.record, 0);
            QCOMPARE(QString::fromStdString(error.reason), QString("ファイルが大きすぎます"));
        }
    }

    // A save never writes a file that the reader would refuse as too large: a pasted memo
    // or category name of many megabytes fails the save, the old file stays and the ledger
    // stays unsaved.
    void saveRefusesWhatCouldNotBeReadBack_data() {
        QTest::addColumn<bool>("settingsFile");
        QTest::newRow("data file, memos") << false;
        QTest::newRow("settings file, category names") << true;
    }
    void saveRefusesWhatCouldNotBeReadBack() {
        QFETCH(bool, settingsFile);
        const QString file = settingsFile ? "household_L" : "household.kzd";
        const std::size_t half = (settingsFile ? kMaxSettingsFileBytes : kMaxDataFileBytes) / 2;
        auto m = freshLedger("household");
        std::vector<std::string> categories = {"食費"};
        QVERIFY(saveLedgerData(*m).ok);
        QVERIFY(saveLedgerSettings(*m, categories).ok);
        const QByteArray before = fileBytes(file);
        auto save = [&] {
            return settingsFile ? saveLedgerSettings(*m, categories) : saveLedgerData(*m);
        };
        // Just under the limit: written and read back.
        if (settingsFile)
            categories.push_back(std::string(half, 'a'));
        else
            m->dayMemos[3][3] = std::string(half, 'a');
        QVERIFY(save().ok);
        QVERIFY(readLedgerFiles("household").contents != nullptr);
        if (settingsFile)
            categories.push_back(std::string(half, 'b'));
        else
            m->dayMemos[3][4] = std::string(half, 'b');
        m->dataDirty = true;
        m->settingsDirty = true;
        const QByteArray written = fileBytes(file);
        SaveResult result = save();
        QVERIFY(!result.ok);
        QCOMPARE(QString::fromStdString(result.error.file), file);
        QCOMPARE(QString::fromStdString(result.error.reason), QString("ファイルが大きすぎます"));
        QCOMPARE(settingsFile ? m->settingsDirty : m->dataDirty, true);
        QCOMPARE(fileBytes(file), written);
        QVERIFY(written != before);
        QVERIFY(readLedgerFiles("household").contents != nullptr);
    }

    // A file without any write permission is kept even by root, whom the kernel would let
    // write it; a file only this user may not write is kept for an ordinary user.
    void protectedFileIsNotReplaced_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("keptForRoot");
        QTest::addColumn<bool>("keptForUser");
        for (const char* file : {"household.kzd", "household_L", "M_sys"}) {
            QTest::newRow(qPrintable(QString("%1 0444").arg(file))) << file << 0444 << true << true;
            QTest::newRow(qPrintable(QString("%1 0464 (owner may not write)").arg(file)))
                << file << 0464 << false << true;
            QTest::newRow(qPrintable(QString("%1 0644").arg(file)))
                << file << 0644 << false << false;
        }
    }
    void protectedFileIsNotReplaced() {
        QFETCH(QString, file);
        QFETCH(int, mode);
        QFETCH(bool, keptForRoot);
        QFETCH(bool, keptForUser);
        const bool kept = geteuid() == 0 ? keptForRoot : keptForUser;
        auto m = freshLedger("household");
        QVERIFY(saveLedgerData(*m).ok);
        QVERIFY(saveLedgerSettings(*m, {"食費"}).ok);
        QVERIFY(writeStartupFile(0, "household").ok);
        const QByteArray old = fileBytes(file);
        QCOMPARE(chmod(file.toLocal8Bit().constData(), mode_t(mode)), 0);

        m->itemAmounts[1][1][1] = 1500;
        m->startRowCount = 7;
        m->dataDirty = true;
        m->settingsDirty = true;
        SaveResult result = file == "M_sys"         ? writeStartupFile(1, "household")
                            : file == "household_L" ? saveLedgerSettings(*m, {"食費"})
                                                    : saveLedgerData(*m);
        QCOMPARE(result.ok, !kept);
        if (kept) {
            QCOMPARE(QString::fromStdString(result.error.file), file);
            QCOMPARE(QString::fromStdString(result.error.reason),
                     QString("書き込みが許可されていません"));
            QCOMPARE(fileBytes(file), old);
            if (file != "M_sys") QVERIFY(file == "household.kzd" ? m->dataDirty : m->settingsDirty);
        } else {
            QVERIFY(fileBytes(file) != old);
            struct stat info {};
            QCOMPARE(stat(file.toLocal8Bit().constData(), &info), 0);
            QCOMPARE(int(info.st_mode & 07777), mode);  // the save keeps the mode
        }
        QCOMPARE(hiddenFiles(), QStringList());  // no temporary file left behind
    }

    // A save killed half-way leaves its temporary file; the next save into that folder
    // removes those of processes that no longer run, of the file it saves and of every file
    // the program writes (ledger files of any name, M_sys, CSV files), and nothing else.
    void leftoversOfKilledSavesAreRemoved() {
        const QString dead = QString::number(endedProcess());
        const QString running = QString::number(getppid());
        const QString own = QString::number(getpid());
        const QStringList removed = {
            ".household.kzd." + dead + "-0.tmp", ".household.kzd." + dead + "-17.tmp",
            ".household_L." + dead + "-3.tmp",   ".家計簿2027.kzd." + dead + "-0.tmp",
            ".家計簿2027_L." + dead + "-1.tmp",  "..kzd." + dead + "-2.tmp",
            ".M_sys." + dead + "-4.tmp",         ".年.csv." + dead + "-5.tmp"};
        const QStringList kept = {
            ".household.kzd." + running + "-0.tmp",  ".household.kzd." + own + "-999.tmp",
            ".household.kzd." + dead + "-0.tmp.bak", ".household.kzd." + dead + ".tmp",
            ".household.kzd." + dead + "-.tmp",      ".household.kzd.-0.tmp",
            ".household.kzd.x" + dead + "-0.tmp",    "household.kzd." + dead + "-0.tmp",
            ".notes.txt." + dead + "-0.tmp",         "." + dead + "-0.tmp"};
        for (const QString& name : removed + kept) writeBytes(name, "partial");
        QVERIFY(QDir().mkdir(".household.kzd." + dead + "-5.tmp"));  // not a file: kept

        auto m = freshLedger("household");
        QVERIFY(saveLedgerData(*m).ok);
        for (const QString& name : removed) QVERIFY2(!QFile::exists(name), qPrintable(name));
        for (const QString& name : kept) QCOMPARE(fileBytes(name), QByteArray("partial"));
        QVERIFY(QFileInfo(".household.kzd." + dead + "-5.tmp").isDir());

        // Those of a file in another folder are looked for in that folder, also for a name
        // the program does not write there otherwise.
        QVERIFY(QDir().mkdir("sub"));
        writeBytes("sub/.year.txt." + dead + "-0.tmp", "partial");
        writeBytes("sub/.other.csv." + dead + "-0.tmp", "partial");
        writeBytes(".year.txt." + dead + "-0.tmp", "partial");
        QCOMPARE(replaceFile("sub/year.txt", "x"), std::string());
        QVERIFY(!QFile::exists("sub/.year.txt." + dead + "-0.tmp"));
        QVERIFY(!QFile::exists("sub/.other.csv." + dead + "-0.tmp"));
        QCOMPARE(fileBytes(".year.txt." + dead + "-0.tmp"), QByteArray("partial"));
    }

    // A leftover temporary file is one whose process no longer runs here, or one older than
    // any save takes whatever process now has its id (one carried from another computer).
    // Those of saves running now stay. The backups' folder is tidied when it is listed, the
    // recovery copies' folder as the start tidies it, the ledger folder by a save into it.
    void leftoverTemporaryIsJudgedByProcessAndAge_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("file");   // the file the temporary would have replaced
        QTest::addColumn<QString>("owner");  // "ended", "running" or "own" process
        QTest::addColumn<int>("age");        // seconds since it was last written
        QTest::addColumn<bool>("removed");
        const int hour = int(kLeftoverTemporarySeconds);
        const QString ledger = ".";
        const QString backups = "backups/household";
        const QString recovery = "state/recovery";
        const QString backup = "2026-12-25 031500_L";
        const QString copy = "0123456789abcdef-fedcba9876543210.recovery";
        struct Row {
            const char* name;
            QString folder;
            QString file;
            const char* owner;
            int age;
            bool removed;
        };
        const Row rows[] = {
            {"ledger folder, ended process", ledger, "household_L", "ended", 0, true},
            {"ledger folder, running, young", ledger, "household_L", "running", 60, false},
            {"ledger folder, running, almost an hour", ledger, "household_L", "running", hour - 60,
             false},
            {"ledger folder, running, old", ledger, "household_L", "running", hour + 60, true},
            {"ledger folder, this process, young", ledger, "household.kzd", "own", 0, false},
            {"ledger folder, this process, old", ledger, "household.kzd", "own", hour + 60, true},
            {"ledger folder, another program's", ledger, "notes.txt", "ended", 2 * hour, false},
            {"backups, ended process", backups, backup, "ended", 0, true},
            {"backups, running, young", backups, backup, "running", 0, false},
            {"backups, running, old", backups, backup, "running", hour + 60, true},
            {"backups, this process, young", backups, backup, "own", 0, false},
            {"recovery, ended process", recovery, copy, "ended", 0, true},
            {"recovery, running, young", recovery, copy, "running", 0, false},
            {"recovery, running, old", recovery, copy, "running", hour + 60, true},
            {"recovery, this process, young", recovery, copy, "own", 0, false},
            {"recovery, another program's", recovery, "notes.txt", "ended", 2 * hour, false},
        };
        for (const Row& row : rows)
            QTest::newRow(row.name)
                << row.folder << row.file << QString(row.owner) << row.age << row.removed;
    }
    void leftoverTemporaryIsJudgedByProcessAndAge() {
        QFETCH(QString, place);
        QFETCH(QString, file);
        QFETCH(QString, owner);
        QFETCH(int, age);
        QFETCH(bool, removed);
        const pid_t pid = owner == "ended" ? endedProcess() : owner == "own" ? getpid() : getppid();
        QVERIFY(QDir().mkpath(place));
        const QString temporary = place + "/." + file + "." + QString::number(pid) + "-0.tmp";
        writeBytes(temporary, "partial");
        makeOlder(temporary, age);

        if (place == "backups/household") {
            QVERIFY(listBackupPairs("household").empty());
        } else if (place == "state/recovery") {
            removeLeftoverTemporaries(place.toStdString(), ".recovery");
        } else {
            QCOMPARE(replaceFile("household_L", "x"), std::string());
        }
        QCOMPARE(QFile::exists(temporary), !removed);
    }

    // Process ids come round again: a leftover of an earlier process with this one's id is
    // kept and passed over. The temporary name of one save, seen being created, tells the
    // next save's names.
    void temporaryNameOfThisProcessIdTakenIsPassedOver() {
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(inotify_add_watch(watch, ".", IN_CREATE) >= 0);
        QCOMPARE(replaceFile("probe", "x"), std::string());
        alignas(inotify_event) char events[4096];
        const ssize_t got = read(watch, events, sizeof events);
        close(watch);
        QVERIFY(got > 0);
        const QString created = QString::fromUtf8(reinterpret_cast<inotify_event*>(events)->name);
        const QString prefix = QStringLiteral(".probe.%1-").arg(getpid());
        QVERIFY2(created.startsWith(prefix), qPrintable(created));
        const int counter = created.mid(prefix.size()).chopped(4).toInt();

        QStringList taken;
        for (int k = 1; k <= 3; ++k) taken << prefix + QString::number(counter + k) + ".tmp";
        for (const QString& name : taken) writeBytes(name, "earlier");
        QCOMPARE(replaceFile("probe", "y"), std::string());
        QCOMPARE(fileBytes("probe"), QByteArray("y"));
        for (const QString& name : taken) QCOMPARE(fileBytes(name), QByteArray("earlier"));
    }

    void doubleQuoteIsWrittenAsRightQuote() {
        auto m = freshLedger("household");
        m->dayMemos[1][1] = "say \"hi\", ok";
        m->currencyUnit = "\"";
        QVERIFY(saveLedgerData(*m).ok);
        QVERIFY(saveLedgerSettings(*m, {"a\"b"}).ok);
        QByteArray data = fileBytes("household.kzd");
        QVERIFY(data.startsWith(
            "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"say \x81\x68hi\x81\x68, ok\"\r\n"));
        QVERIFY(fileBytes("household_L").contains(",\"\x81\x68\"\r\n"));
        QVERIFY(fileBytes("household_L")
                    .endsWith("\"a\x81\x68"
                              "b\"\r\n"));
        LedgerReadResult read = readLedgerFiles("household");
        QVERIFY(read.contents);
        QCOMPARE(read.contents->dayMemos[1][1], std::string("say ”hi”, ok"));
        QCOMPARE(read.contents->categories.at(0), std::string("a”b"));
    }

    void charactersCp932CannotHoldBecomeQuestionMarks() {
        auto m = freshLedger("household");
        m->dayMemos[1][1] = "おにぎり🍙€x";
        SaveResult result = saveLedgerData(*m);
        QVERIFY(result.ok);
        QVERIFY(result.charactersReplaced);
        QVERIFY(fileBytes("household.kzd")
                    .startsWith(kZeroRecord.left(kZeroRecord.size() - 3) +
                                "\x82\xa8\x82\xc9\x82\xac\x82\xe8??x\"\r\n"));
        m->currencyUnit = "€";
        result = saveLedgerSettings(*m, {"食費"});
        QVERIFY(result.ok);
        QVERIFY(result.charactersReplaced);
        m->currencyUnit = "円";
        QVERIFY(!saveLedgerSettings(*m, {"食費"}).charactersReplaced);
    }

    void settingsSaveRefusesUnreadableCategoryLists() {
        auto m = freshLedger("household");
        QVERIFY(saveLedgerSettings(*m, {"食費"}).ok);
        const QByteArray old = fileBytes("household_L");
        m->settingsDirty = true;
        QVERIFY(!saveLedgerSettings(*m, {}).ok);
        std::vector<std::string> eleven(11, "c");
        QVERIFY(!saveLedgerSettings(*m, eleven).ok);
        QCOMPARE(m->settingsDirty, true);
        QCOMPARE(fileBytes("household_L"), old);
    }

    // A ledger file, a settings file or the startup file linked into a sync folder is
    // saved through the link: the link stays and the file behind it is replaced there.
    void savedThroughSymbolicLinks_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("data file") << "household.kzd";
        QTest::newRow("settings file") << "household_L";
        QTest::newRow("startup file") << "M_sys";
    }
    void savedThroughSymbolicLinks() {
        QFETCH(QString, file);
        auto m = freshLedger("household");
        setHouseholdSettings(*m);
        QVERIFY(saveLedgerFiles(*m, {"食費", "光熱費"}).ok);
        QVERIFY(writeStartupFile(1, "household").ok);
        QVERIFY(QDir().mkdir(QStringLiteral("sync")));
        const QString target = QStringLiteral("sync/") + file;
        QVERIFY(QFile::rename(file, target));
        QCOMPARE(symlink(qPrintable(target), qPrintable(file)), 0);

        m->itemCodes[6][15][1] = 1;
        m->itemAmounts[6][15][1] = 1200;
        m->currencyUnit = "ドル";
        QVERIFY(saveLedgerFiles(*m, {"食費", "光熱費"}).ok);
        QVERIFY(writeStartupFile(0, "household").ok);
        QVERIFY(QFileInfo(file).isSymLink());
        QCOMPARE(QFileInfo(file).symLinkTarget(), QFileInfo(target).absoluteFilePath());
        const std::optional<std::string> saved = readWholeFile(target.toStdString());
        QVERIFY(saved.has_value());
        if (file == "household.kzd") QVERIFY(saved->find("1,1200,") != std::string::npos);
        if (file == "household_L") QVERIFY(saved->find(utf8ToCp932("ドル")) != std::string::npos);
        if (file == "M_sys") QCOMPARE(*saved, std::string("0,\"household\"\r\n"));
        QVERIFY(readLedgerFiles("household").contents != nullptr);
        QVERIFY(hiddenFiles().isEmpty());
        QVERIFY(QDir(QStringLiteral("sync")).entryList(QDir::Hidden | QDir::Files).size() == 1);
    }

    // A link that leads nowhere or in a circle is said, never followed for ever, and
    // nothing is written in its place.
    void brokenSymbolicLinksFailTheSave_data() {
        QTest::addColumn<bool>("loop");
        QTest::newRow("leading nowhere") << false;
        QTest::newRow("in a circle") << true;
    }
    void brokenSymbolicLinksFailTheSave() {
        QFETCH(bool, loop);
        if (loop) {
            QCOMPARE(symlink("b.kzd", "household.kzd"), 0);
            QCOMPARE(symlink("household.kzd", "b.kzd"), 0);
        } else {
            QCOMPARE(symlink("gone/household.kzd", "household.kzd"), 0);
        }
        auto m = freshLedger("household");
        setHouseholdSettings(*m);
        const SaveResult saved = saveLedgerFiles(*m, {"食費"});
        QVERIFY(!saved.ok);
        QCOMPARE(saved.error.file, std::string("household.kzd"));
        QVERIFY(!saved.error.reason.empty());
        QVERIFY(QFileInfo("household.kzd").isSymLink());
        QVERIFY(!QFileInfo::exists("household_L"));
        QVERIFY(!QFileInfo::exists("gone"));
    }

    void usableLedgerName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("usable");
        QTest::newRow("plain") << "household" << true;
        QTest::newRow("Japanese with blanks") << "家計簿　２０２４ 年" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("dot") << "my.ledger" << true;
        for (char c : std::string(kNameForbiddenCharacters))
            QTest::newRow(qPrintable(QString("forbidden %1").arg(c)))
                << QString("a%1b").arg(c) << false;
        QTest::newRow("tab") << "a\tb" << false;
        QTest::newRow("line feed") << "a\nb" << false;
        QTest::newRow("delete") << "a\x7f" << false;
        QTest::newRow("C1 control") << QString("a") + QChar(0x85) << false;
    }
    void usableLedgerName() {
        QFETCH(QString, name);
        QFETCH(bool, usable);
        QCOMPARE(isUsableLedgerName(name.toStdString()), usable);
    }

    // The longest name the check takes is the one whose data file's widest temporary name
    // (".", "." pid "-" counter ".tmp", 27 more bytes) fills the file system's limit, and it
    // can really be saved, twice (the second save writes its temporary file beside the first
    // file); 120 × 家 is refused.
    void longestFittingLedgerNameSaves() {
        std::string name;
        while (ledgerNameFits(name + "a")) name += "a";
        QVERIFY(name.size() >= 200);
        QCOMPARE(long(name.size() + 4 + 27), pathconf(".", _PC_NAME_MAX));
        auto m = freshLedger(name);
        for (int i = 0; i < 2; ++i) {
            QVERIFY(saveLedgerData(*m).ok);
            QVERIFY(saveLedgerSettings(*m, {"食費"}).ok);
        }
        std::string kanji;
        for (int i = 0; i < 120; ++i) kanji += "家";
        QVERIFY(!ledgerNameFits(kanji));
        QVERIFY(ledgerFilesExist(name));
        QVERIFY(!ledgerFilesExist(name + "b"));
    }
};

QTEST_GUILESS_MAIN(TestFiles)
#include "test_files.moc"
