// Bytes in: the encodings, splitting into records, the size limit, and reading a file in
// chunks with its progress.
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "StatementTesting.h"
#include "statements/Csv.h"
#include "statements/Encoding.h"
#include "statements/Words.h"

using namespace statements;

namespace {

QStringList recordsOf(const std::string& text, char separator = ',') {
    std::vector<CsvRecord> records;
    int bad = 0;
    if (!splitCsv(text, separator, records, bad)) return {"open quote at " + QString::number(bad)};
    QStringList out;
    for (const CsvRecord& r : records) {
        QStringList fields;
        for (const std::string& f : r.fields) fields << q(f);
        out << QString::number(r.line) + ": " + fields.join('|');
    }
    return out;
}

std::string utf16(const QString& text, bool bigEndian, bool bom) {
    std::string out;
    if (bom) out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (QChar c : text) {
        const char high = static_cast<char>(c.unicode() >> 8),
                   low = static_cast<char>(c.unicode() & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

}  // namespace

class TestReading : public QObject {
    Q_OBJECT

  private slots:
    void encodings_data() {
        const QString text = "日付,内容,金額\r\n2026/03/05,コーヒー☕,450\r\n";
        const std::string utf8 = text.toStdString();
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("UTF-8") << QByteArray::fromStdString(utf8) << "UTF-8";
        QTest::newRow("UTF-8 with BOM")
            << QByteArray::fromStdString("\xEF\xBB\xBF" + utf8) << "UTF-8（BOM付き）";
        QTest::newRow("UTF-16 LE with BOM")
            << QByteArray::fromStdString(utf16(text, false, true)) << "UTF-16";
        QTest::newRow("UTF-16 BE with BOM")
            << QByteArray::fromStdString(utf16(text, true, true)) << "UTF-16";
        QTest::newRow("UTF-16 LE without BOM")
            << QByteArray::fromStdString(utf16(text, false, false)) << "UTF-16";
    }
    void encodings() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        DecodedText decoded;
        std::string reason;
        int line = 0;
        QVERIFY(decodeText(bytes.toStdString(), decoded, reason, line));
        QCOMPARE(q(encodingName(decoded.encoding)), encoding);
        QCOMPARE(q(decoded.text), "日付,内容,金額\r\n2026/03/05,コーヒー☕,450\r\n");
    }

    // Shift-JIS (CP932, with its ～ and ①) through the ledger core's decoder.
    void shiftJis() {
        const std::string text = "利用日,利用店名・商品名\r\n2026/03/05,①～③の店\r\n";
        DecodedText decoded;
        std::string reason;
        int line = 0;
        QVERIFY(decodeText(::shiftJis(text), decoded, reason, line));
        QCOMPARE(decoded.encoding, TextEncoding::Cp932);
        QCOMPARE(q(decoded.text), q(text));
    }

    void undecodable_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("line");
        QTest::newRow("neither UTF-8 nor CP932")
            << QByteArray("a\nb\n\xEF\xBB\n") << q(words::kUnknownEncoding) << 3;
        QTest::newRow("BOM, then bad UTF-8") << QByteArray(
                                                    "\xEF\xBB\xBF"
                                                    "a\n\xC3\x28\n")
                                             << q(words::kUnknownEncoding) << 2;
        QTest::newRow("UTF-16, odd length") << QByteArray(
                                                   "\xFF\xFE"
                                                   "a\0b",
                                                   5)
                                            << q(words::kBadUtf16) << 0;
        QTest::newRow("UTF-16, lone surrogate") << QByteArray(
                                                       "\xFF\xFE\x00\xD8"
                                                       "a\0",
                                                       6)
                                                << q(words::kBadUtf16) << 0;
    }
    void undecodable() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QFETCH(int, line);
        DecodedText decoded;
        std::string why;
        int at = -1;
        QVERIFY(!decodeText(bytes.toStdString(), decoded, why, at));
        QCOMPARE(q(why), reason);
        QCOMPARE(at, line);
    }

    void csv_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("records");
        QTest::newRow("CR LF, quoted comma in an amount")
            << QByteArray("a,\"1,234\",c\r\nd,e,f\r\n") << QStringList{"1: a|1,234|c", "2: d|e|f"};
        QTest::newRow("LF and CR alone")
            << QByteArray("a\nb\rc") << QStringList{"1: a", "2: b", "3: c"};
        QTest::newRow("trailing comma") << QByteArray("a,b,\r\n") << QStringList{"1: a|b|"};
        QTest::newRow("blank lines skipped, lines counted")
            << QByteArray("\r\na\r\n\r\n\r\nb\r\n") << QStringList{"2: a", "5: b"};
        QTest::newRow("doubled quotes")
            << QByteArray("\"say \"\"hi\"\"\",x") << QStringList{"1: say \"hi\"|x"};
        QTest::newRow("line break in quotes")
            << QByteArray("\"a\r\nb\",c\r\nd\r\n") << QStringList{"1: a\r\nb|c", "3: d"};
        QTest::newRow("text after the closing quote")
            << QByteArray("\"1,000\"円,x") << QStringList{"1: 1,000円|x"};
        QTest::newRow("quote inside an unquoted field")
            << QByteArray("5\"inch,x") << QStringList{"1: 5\"inch|x"};
        QTest::newRow("empty fields") << QByteArray(",,\n") << QStringList{"1: ||"};
        QTest::newRow("no line break at the end") << QByteArray("a,b") << QStringList{"1: a|b"};
        QTest::newRow("quote left open")
            << QByteArray("a\n\"b,c\nd\n") << QStringList{"open quote at 2"};
    }
    void csv() {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, records);
        COMPARE_ROWS(recordsOf(text.toStdString()), records);
    }

    void tabSeparated() {
        const std::string text = "日付\t内容\t金額\n2026/03/05\t\"a,b\"\t1,500\n";
        QCOMPARE(detectSeparator(text), '\t');
        QCOMPARE(detectSeparator("a,b,c\n1,\"2\t3\",4\n"), ',');
        COMPARE_ROWS(recordsOf(text, '\t'),
                     (QStringList{"1: 日付|内容|金額", "2: 2026/03/05|a,b|1,500"}));
    }

    // Larger than 50 MB is refused with the limit named, in memory and as a file (which is
    // not read at all then); 50 MB itself is read.
    void sizeLimit() {
        const std::string tooLarge(kMaxStatementBytes + 1, 'a');
        const Statement s = read2026(tooLarge);
        QVERIFY(!s.ok);
        QCOMPARE(q(s.problem), "ファイルが大きすぎます（上限は50MBです）");

        QTemporaryDir dir;
        const std::string path = dir.filePath("large.csv").toStdString();
        { std::ofstream(path) << ""; }
        QCOMPARE(truncate(path.c_str(), static_cast<off_t>(kMaxStatementBytes + 1)), 0);
        std::string bytes, reason;
        int calls = 0;
        QVERIFY(!readStatementFile(path, bytes, reason, [&](std::size_t, std::size_t) {
            ++calls;
            return true;
        }));
        QCOMPARE(q(reason), q(words::kTooLarge));
        QCOMPARE(calls, 0);
        QVERIFY(bytes.empty());

        QCOMPARE(truncate(path.c_str(), static_cast<off_t>(kMaxStatementBytes)), 0);
        QVERIFY(readStatementFile(path, bytes, reason));
        QCOMPARE(bytes.size(), kMaxStatementBytes);
    }

    // A file is read in chunks, each reported; the reading can be stopped.
    void fileInChunksWithProgress() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("card.csv").toStdString();
        std::string content = "利用日,利用店名・商品名,利用金額\r\n";
        while (content.size() < 3'500'000) content += "2026/03/05,\"店, 本店\",\"1,234\"\r\n";
        { std::ofstream(path, std::ios::binary) << content; }
        std::vector<std::pair<std::size_t, std::size_t>> reports;
        std::string bytes, reason;
        QVERIFY(readStatementFile(path, bytes, reason, [&](std::size_t done, std::size_t total) {
            reports.emplace_back(done, total);
            return true;
        }));
        QVERIFY(bytes == content);
        QCOMPARE(reports.size(), std::size_t{5});  // 0, 1, 2, 3 MiB and the end
        QCOMPARE(reports.front(), std::make_pair(std::size_t{0}, content.size()));
        QCOMPARE(reports.back(), std::make_pair(content.size(), content.size()));

        int calls = 0;
        QVERIFY(!readStatementFile(path, bytes, reason,
                                   [&](std::size_t, std::size_t) { return ++calls < 2; }));
        QCOMPARE(q(reason), q(words::kCancelled));
        QVERIFY(bytes.empty());
    }

    // Only a regular file is read: a FIFO is refused at once instead of waited on, and so
    // is a folder; a missing file cannot be opened.
    void onlyRegularFiles() {
        QTemporaryDir dir;
        const std::string fifo = dir.filePath("fifo").toStdString();
        QCOMPARE(mkfifo(fifo.c_str(), 0600), 0);
        std::string bytes, reason;
        QVERIFY(!readStatementFile(fifo, bytes, reason));
        QCOMPARE(q(reason), q(words::kNotRegularFile));
        QVERIFY(!readStatementFile(dir.path().toStdString(), bytes, reason));
        QCOMPARE(q(reason), q(words::kNotRegularFile));
        QVERIFY(!readStatementFile(dir.filePath("missing").toStdString(), bytes, reason));
        QCOMPARE(q(reason), q(words::kCannotOpen));
    }

    // The parse reports its progress by records and can be stopped as well.
    void parseProgress() {
        std::string content = "利用日,利用店名・商品名,利用金額\r\n";
        for (int i = 0; i < 10000; ++i) content += "2026/03/05,店,100\r\n";
        ReadOptions options;
        std::size_t last = 0, total = 0;
        options.progress = [&](std::size_t done, std::size_t all) {
            last = done;
            total = all;
            return true;
        };
        QVERIFY(readStatement(content, options).ok);
        QCOMPARE(total, std::size_t{10001});
        QCOMPARE(last, std::size_t{8192});
        options.progress = [](std::size_t, std::size_t) { return false; };
        const Statement stopped = readStatement(content, options);
        QVERIFY(!stopped.ok);
        QCOMPARE(q(stopped.problem), q(words::kCancelled));
    }
};

QTEST_APPLESS_MAIN(TestReading)
#include "test_reading.moc"
