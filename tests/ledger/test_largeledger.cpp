// Ledgers of megabytes of memos, up to the largest the reader accepts: exact round trips
// through the files, faults in them named by their record when the memos are converted by
// several threads at once, and the comparison of a file with the bytes known to be in it.
#include <sys/stat.h>

#include <QtTest>
#include <memory>

#include "ledger/AtomicFile.h"
#include "ledger/Cp932.h"
#include "ledger/LedgerFiles.h"
#include "ledger/WorkingFolder.h"

using namespace ledger;

namespace {

// A memo of about bytes bytes of CP932 with every kind of character the files hold:
// kanji, kana, half-width kana, NEC and IBM characters, ASCII, line breaks and a double
// quote (written as ”).
std::string longMemo(int month, int day, std::size_t bytes) {
    const std::string line = "家計簿ｶﾀｶﾅ①～￢纊 \"Quote\" 1,234円\r\n";
    const std::size_t lineBytes = utf8ToCp932(line).size() + 2;  // each " takes two as ”
    std::string memo = std::to_string(month) + "/" + std::to_string(day) + " ";
    for (std::size_t size = memo.size(); size + lineBytes < bytes; size += lineBytes) memo += line;
    return memo;
}

std::unique_ptr<LedgerState> largeLedger(std::size_t memoBytes) {
    auto m = std::make_unique<LedgerState>();
    fillDaysInMonth(*m);
    m->ledgerName = "large";
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= kDaysInMonth[month]; ++day) {
            for (int row = 1; row <= kMaxRows; ++row) {
                m->itemCodes[month][day][row] = static_cast<uint8_t>(row);
                m->itemAmounts[month][day][row] = static_cast<float>(month * 100 + day) + 0.5f;
            }
            m->dayMemos[month][day] = longMemo(month, day, memoBytes);
        }
    m->currencyUnit = "円";
    m->categoryNames = {"食費", "ｶﾞｽ代"};
    return m;
}

// Records of a data file of zeros whose memos are given bytes of CP932.
QByteArray dataFile(const std::vector<QByteArray>& memos) {
    QByteArray bytes;
    for (const QByteArray& memo : memos)
        bytes += "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"" + memo + "\"\r\n";
    return bytes;
}

const QByteArray kSettings = "5,0,0,0,0,0,\"large\",0,\"\"\r\n0,0,0,0,0,0,0,0,0,0\r\n\"c\"\r\n";

}  // namespace

class LargeLedgerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WorkingFolder> folder;

  private slots:
    void init() { folder = std::make_unique<WorkingFolder>(); }
    void cleanup() { folder.reset(); }

    // The largest data file, and one of long memos: read back exactly as saved, and saved
    // again to the same bytes.
    void roundTripIsExact_data() {
        QTest::addColumn<int>("memoBytes");
        QTest::newRow("the largest the reader accepts")
            << static_cast<int>(kMaxDataFileBytes / kDataRecords) - 120;
        QTest::newRow("a few megabytes") << 8000;
    }
    void roundTripIsExact() {
        QFETCH(int, memoBytes);
        auto m = largeLedger(static_cast<std::size_t>(memoBytes));
        const SaveResult saved = saveLedgerFiles(*m, m->categoryNames);
        QVERIFY2(saved.ok, saved.error.reason.c_str());
        const QByteArray bytes = fileBytes("large.kzd");
        QVERIFY(bytes.size() <= static_cast<qsizetype>(kMaxDataFileBytes));
        QCOMPARE(bytes, QByteArray::fromStdString(formatLedgerData(*m)));
        QVERIFY(bytes.contains(QByteArray::fromStdString(utf8ToCp932("”Quote”"))));

        LedgerReadResult read = readLedgerFiles("large");
        QVERIFY2(read.contents, read.error.reason.c_str());
        auto back = std::make_unique<LedgerState>();
        fillDaysInMonth(*back);
        applyLedgerFiles(*back, std::move(*read.contents));
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= kDaysInMonth[month]; ++day) {
                std::string expected = m->dayMemos[month][day];
                for (std::size_t q; (q = expected.find('"')) != std::string::npos;)
                    expected.replace(q, 1, "”");
                if (back->dayMemos[month][day] != expected)
                    QFAIL(qPrintable(QStringLiteral("memo of %1/%2").arg(month).arg(day)));
                QCOMPARE(back->itemAmounts[month][day][kMaxRows],
                         m->itemAmounts[month][day][kMaxRows]);
            }
        QCOMPARE(back->categoryNames, m->categoryNames);
        back->ledgerName = "large";
        QCOMPARE(QByteArray::fromStdString(formatLedgerData(*back)), bytes);
    }

    // The data file is made record by record, by several threads for megabytes of memos:
    // its bytes and its "?" flag are those of the whole year's text converted at once, also
    // with memos that end in what is no UTF-8 character, characters CP932 cannot hold in one
    // run only, and memos so uneven that a run holds one day.
    void dataFileIsTheYearsTextConverted_data() {
        QTest::addColumn<int>("memoBytes");
        QTest::addColumn<QString>("odd");  // what some memos hold besides
        QTest::newRow("small, one thread") << 40 << QString();
        QTest::newRow("megabytes") << 8000 << QString();
        QTest::newRow("cut characters at memo ends") << 8000 << QStringLiteral("cut");
        QTest::newRow("unconvertible, last run only") << 8000 << QStringLiteral("emoji");
        QTest::newRow("unconvertible, first run only") << 8000 << QStringLiteral("emoji first");
        QTest::newRow("one day of megabytes") << 0 << QStringLiteral("one large day");
    }
    void dataFileIsTheYearsTextConverted() {
        QFETCH(int, memoBytes);
        QFETCH(QString, odd);
        auto m = largeLedger(static_cast<std::size_t>(memoBytes));
        if (odd == "cut") {
            m->dayMemos[1][1] += "\xE3\x81";
            m->dayMemos[6][30] += "\xF0\x9F";
            m->dayMemos[12][31] += "\xE3";
            m->dayMemos[9][9] = "\xC3";
        } else if (odd == "emoji") {
            m->dayMemos[12][30] += "\xF0\x9F\x98\x80";
        } else if (odd == "emoji first") {
            m->dayMemos[1][2] += "\xF0\x9F\x98\x80";
        } else if (odd == "one large day") {
            m->dayMemos[7][7] = longMemo(7, 7, 6 << 20);
            m->dayMemos[7][8] = "\"";
        }
        bool expectedReplaced = false;
        const std::string expected = utf8ToCp932(formatLedgerDataText(*m), &expectedReplaced);
        bool replaced = false;
        const std::string bytes = formatLedgerData(*m, &replaced);
        QCOMPARE(bytes.size(), expected.size());
        QVERIFY(bytes == expected);
        QCOMPARE(replaced, expectedReplaced);
        QCOMPARE(replaced, odd == "cut" || odd.startsWith("emoji"));
    }

    // Megabytes of memos are converted in runs on several threads; a fault anywhere is named
    // by the first record that has one, and a fault of the numbers comes before any of the
    // text.
    void faultsNameTheFirstRecord_data() {
        QTest::addColumn<QList<int>>("badText");  // records whose memo is not CP932
        QTest::addColumn<int>("badNumber");       // a record with a letter for a number, or 0
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("reason");
        const QString encoding = QStringLiteral("文字コードが正しくありません");
        QTest::newRow("first record") << QList<int>{1} << 0 << 1 << encoding;
        QTest::newRow("in the middle") << QList<int>{183} << 0 << 183 << encoding;
        QTest::newRow("last record") << QList<int>{366} << 0 << 366 << encoding;
        QTest::newRow("early and late") << QList<int>{300, 40} << 0 << 40 << encoding;
        QTest::newRow("in every run") << QList<int>{90, 180, 270, 360} << 0 << 90 << encoding;
        QTest::newRow("a number after the text")
            << QList<int>{10} << 250 << 250 << QStringLiteral("数値ではありません");
    }
    void faultsNameTheFirstRecord() {
        QFETCH(QList<int>, badText);
        QFETCH(int, badNumber);
        QFETCH(int, record);
        QFETCH(QString, reason);

        // Over four megabytes of memos: four runs.
        QString text = QString::fromStdString(longMemo(1, 1, 12000));
        text.replace(QLatin1Char('"'), QStringLiteral("”"));
        const QByteArray memo = QByteArray::fromStdString(utf8ToCp932(text.toStdString()));
        std::vector<QByteArray> memos(kDataRecords, memo);
        for (int bad : badText) memos[bad - 1] = memo.left(3000) + "\xFF" + memo.mid(3000);
        QByteArray bytes = dataFile(memos);
        if (badNumber > 0) {
            qsizetype at = 0;
            for (int i = 1; i < badNumber; ++i) at = bytes.indexOf("\"\r\n", at) + 3;
            bytes[at] = 'x';
        }
        writeBytes("large.kzd", bytes);
        writeBytes("large_L", kSettings);
        const LedgerReadResult read = readLedgerFiles("large");
        QVERIFY(!read.contents);
        QCOMPARE(read.error.record, record);
        QCOMPARE(QString::fromStdString(read.error.reason), reason);
        QCOMPARE(read.error.file, std::string("large.kzd"));
    }

    // A file is compared piece by piece with what is known to be in it; a difference
    // anywhere, in the size or in the kind of file is a change.
    void fileHoldsItsBytesOnly_data() {
        QTest::addColumn<QByteArray>("onDisk");  // "<fifo>", "<folder>", "<missing>"
        QTest::addColumn<bool>("same");
        const QByteArray known = QByteArray("家計簿\r\n").repeated(40000);  // pieces of 64 KiB
        QByteArray lastByte = known;
        lastByte[lastByte.size() - 1] = 'x';
        QByteArray firstPiece = known;
        firstPiece[100] = 'x';
        QTest::newRow("the same") << known << true;
        QTest::newRow("the last byte differs") << lastByte << false;
        QTest::newRow("a byte of the first piece differs") << firstPiece << false;
        QTest::newRow("one byte shorter") << known.chopped(1) << false;
        QTest::newRow("one byte longer") << known + "x" << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("missing") << QByteArray("<missing>") << false;
        QTest::newRow("a folder") << QByteArray("<folder>") << false;
        QTest::newRow("a FIFO") << QByteArray("<fifo>") << false;
    }
    void fileHoldsItsBytesOnly() {
        QFETCH(QByteArray, onDisk);
        QFETCH(bool, same);
        const std::string known = QByteArray("家計簿\r\n").repeated(40000).toStdString();
        if (onDisk == "<folder>") {
            QVERIFY(QDir().mkdir("large.kzd"));
        } else if (onDisk == "<fifo>") {
            QCOMPARE(mkfifo("large.kzd", 0600), 0);
        } else if (onDisk != "<missing>") {
            writeBytes("large.kzd", onDisk);
        }
        QCOMPARE(fileHolds("large.kzd", known), same);
    }
};

QTEST_APPLESS_MAIN(LargeLedgerTest)
#include "test_largeledger.moc"
