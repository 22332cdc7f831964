// The month on paper and as PDF through the main window: the menu entries, the save dialog
// starting in the ledger folder, the page read back as text (the heading, every day's
// total, the category totals with the target, the memos, those that do not fit left out
// with a note), and the print dialog's range of months or the whole year, one A4 page each.
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <chrono>
#include <future>
#include <thread>

#include "calendar/MonthPrint.h"
#include "ledger/AtomicFile.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/Printing.h"

namespace {

const std::vector<std::string> kCategories = {"食費", "光熱費", "交通費"};

void put(ledger::LedgerState& m, int month, int day, int row, int code, float amount) {
    m.itemCodes[month][day][row] = static_cast<uint8_t>(code);
    m.itemAmounts[month][day][row] = amount;
}

// 家計簿2026 with a monthly target of 3000 on 食費; June and March have entries and memos.
void writeSample() {
    ledger::LedgerState m = samples::ledger("家計簿2026");
    m.currencyUnit = "円";
    m.lastCategoryIndex = 2;
    m.targetPeriod = ledger::TargetPeriod::Month;
    m.targetItem = 0;
    m.targetAmount = 3000;
    put(m, 6, 1, 1, 1, 1200);
    put(m, 6, 1, 2, 2, 3000);
    put(m, 6, 6, 1, 1, 800);
    put(m, 6, 7, 1, 3, 450);
    put(m, 6, 20, 1, 1, 1234);
    put(m, 6, 30, 3, 0, 99);  // without a category
    m.dayMemos[6][6] = "スーパーで特売";
    m.dayMemos[6][20] = "誕生日のケーキ\r\n花束";
    m.dayMemos[6][30] = "月末の支払い";  // the last day
    put(m, 3, 3, 1, 1, 5555);
    m.dayMemos[3][3] = "ひなまつり";
    MainWindowFixture::writeLedger(m, kCategories);
}

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000) || p.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString& path) { return run("pdftotext", {"-layout", path, "-"}); }

int pdfPages(const QString& path) {
    const QString info = run("pdfinfo", {path});
    for (const QString& line : info.split('\n')) {
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    }
    return -1;
}

QString pdfInfo(const QString& path) { return run("pdfinfo", {path}); }

// The words of a PDF with their boxes in points, as pdftotext -bbox gives them.
struct Word {
    QString text;
    QRectF box;
};
QList<Word> pdfWords(const QString& path) {
    const QString html = run("pdftotext", {"-bbox", path, "-"});
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        out.append({m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return out;
}
Word wordWith(const QList<Word>& words, const QString& text) {
    for (const Word& w : words) {
        if (w.text.contains(text)) return w;
    }
    return {};
}

QString writePdf(const QByteArray& bytes, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return QString();
    return path;
}

void choose(MainWindowFixture& f, const char* entry) {
    emit f.control<QMenu>("menu00")->aboutToShow();
    QAction* action = f.action(entry);
    QVERIFY(action->isEnabled());
    action->trigger();
}

// What pdftotext gives, with runs of blanks as one blank.
QString squeezed(const QString& text) { return text.simplified(); }

}  // namespace

class TestMonthPrint : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        platform::testing::setPrintTestMode(true);
        // scripts/setup.sh installs them (poppler-utils).
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty() &&
                     !QStandardPaths::findExecutable("pdfinfo").isEmpty(),
                 "pdftotext and pdfinfo are needed");
    }
    void cleanup() { platform::testing::setPrintTestMode(false); }

    void entriesAfterTheYearTools() {
        MainWindowFixture f(QDate(2026, 6, 15));
        f.start();
        const QList<QAction*> actions = f.control<QMenu>("menu00")->actions();
        const qsizetype year = actions.indexOf(f.action("nextYearLedger"));
        QVERIFY(actions.at(year + 1)->isSeparator());
        QCOMPARE(actions.at(year + 2)->objectName(), QStringLiteral("printMonth"));
        QCOMPARE(actions.at(year + 2)->text(), QStringLiteral("印刷"));
        QCOMPARE(actions.at(year + 3)->objectName(), QStringLiteral("exportPdf"));
        QCOMPARE(actions.at(year + 3)->text(), QStringLiteral("PDFに書き出す"));
        QVERIFY(!f.action("printMonth")->isEnabled());  // until a ledger is loaded
        QVERIFY(!f.action("exportPdf")->isEnabled());
    }

    // The shown month with what is typed on the shown day; Japanese text as text.
    void pdfOfTheMonth() {
        MainWindowFixture f(QDate(2026, 6, 15));
        writeSample();
        f.start();
        f.type(1, "300");  // 15 June, not saved
        const QString out = QDir::current().absoluteFilePath("六月");
        platform::testing::queueDialogAnswer(out);
        choose(f, "exportPdf");

        const QList<platform::AskedQuestion> asked = platform::testing::takeAskedQuestions();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).title, QStringLiteral("PDFに書き出す"));
        QCOMPARE(asked.at(0).suggested, QDir::current().absoluteFilePath("家計簿2026_6月.pdf"));
        QCOMPARE(asked.at(0).label, QStringLiteral("PDF ファイル (*.pdf)"));
        const QString path = out + ".pdf";
        QVERIFY(QFile::exists(path));
        const QList<platform::ShownMessage> shown = platform::testing::takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).text, QStringLiteral("「%1」に書き出しました").arg(path));
        QCOMPARE(f.state->itemAmounts[6][15][1], 0.0F);  // nothing stored by writing

        QCOMPARE(pdfPages(path), 1);
        // Text in the IPA font, embedded with its Unicode map, no glyphs drawn as pictures.
        const QString fonts = run("pdffonts", {path});
        QVERIFY2(fonts.contains("IPAPGothic") && fonts.contains("CID TrueType"), qPrintable(fonts));
        QVERIFY2(!fonts.contains("Type 3"), qPrintable(fonts));
        QVERIFY(pdfInfo(path).contains(QStringLiteral("家計簿2026　6月")));
        QVERIFY(pdfInfo(path).contains("A4"));
        const QString text = squeezed(pdfText(path));
        QVERIFY2(text.contains(QStringLiteral("家計簿2026 2026年6月")), qPrintable(text));
        for (const char* word : {"日", "月", "火", "水", "木", "金", "土", "週の合計"})
            QVERIFY2(text.contains(QString::fromUtf8(word)), word);
        for (const char* total : {"4200円", "800円", "450円", "300円", "1234円"})
            QVERIFY2(text.contains(QString::fromUtf8(total)), total);
        // The weeks and the month counted as 集計 counts them, the amounts without a category
        // apart: the last week's days, the 30th's 99 in its cell and as the week's 項目なし.
        QVERIFY(text.contains(QStringLiteral("28 29 30")));
        QCOMPARE(text.count(QRegularExpression(QStringLiteral("(^|[^0-9])99円"))), 2);
        QVERIFY2(text.contains(QStringLiteral("項目なし 99円")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("5000円")));                 // the first week
        QVERIFY(text.contains(QStringLiteral("1234円 項目なし 300円")));  // the 14th to the 20th
        QVERIFY(!text.contains(QStringLiteral("1534円")));
        QVERIFY2(text.contains(QStringLiteral("6月の合計 6684円 項目なし 399円")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("目標：月の食費は3000円以内 234円 超えています")),
                 qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("5555円")));  // March's
        // The totals per category, the target on its row and the verdict, then 合計 and,
        // apart from it, 項目なし with the 300 typed in a row without a category.
        QVERIFY2(text.contains(QStringLiteral("項目別の合計")), qPrintable(text));
        QVERIFY(
            text.contains(QStringLiteral("食費 3234円 月 3000円以内 超えました（234円 超過）")));
        QVERIFY(text.contains(QStringLiteral("光熱費 3000円")));
        QVERIFY(text.contains(QStringLiteral("交通費 450円")));
        QVERIFY(text.contains(QStringLiteral("合計 6684円 項目なし 399円")));
        // The memos by day, each line of a memo kept.
        QVERIFY(text.contains(QStringLiteral("日別のメモ")));
        QVERIFY(text.contains(QStringLiteral("6日 スーパーで特売")));
        QVERIFY(text.contains(QStringLiteral("20日 誕生日のケーキ")));
        QVERIFY(text.contains(QStringLiteral("花束")));
        QVERIFY(text.contains(QStringLiteral("30日 月末の支払い")));
        QVERIFY(!text.contains(QStringLiteral("ひなまつり")));
    }

    // A memo of six lines on every day of June does not fit even at the smallest size: the
    // page holds the first ones and a note that the others are left out.
    void memosThatDoNotFit() {
        ledger::LedgerState m;
        ledger::fillDaysInMonth(m);
        m.ledgerName = "家計簿2026";
        m.currencyUnit = "円";
        m.categoryNames = {"食費"};
        for (int d = 1; d <= 30; ++d) {
            m.dayMemos[6][d] =
                QStringLiteral("メモ%1\r\n二行目\r\n三行目\r\n四行目\r\n五行目\r\n六行目")
                    .arg(d, 2, 10, QChar('0'))
                    .toStdString();
        }
        const calendar::MonthPage page = calendar::monthPage(m, 2026, 6);
        QCOMPARE(page.memos.size(), 30);

        // Drawn aside, so that a drawing that never ends fails the test instead of hanging it.
        auto drawn = std::make_shared<std::promise<QByteArray>>();
        std::future<QByteArray> pdf = drawn->get_future();
        std::thread([drawn, page] {
            drawn->set_value(calendar::monthsPdf({page}, QStringLiteral("6月")));
        }).detach();
        if (pdf.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
            qFatal("the memos that do not fit were still being drawn after 10 s");

        const QTemporaryDir dir;
        QFile file(dir.filePath("6月.pdf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf.get());
        file.close();
        QCOMPARE(pdfPages(file.fileName()), 1);
        const QString text = squeezed(pdfText(file.fileName()));
        QVERIFY2(text.contains(QStringLiteral("1日 メモ01")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("（ほかのメモは入りきりません）")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("メモ30")), qPrintable(text));
    }

    // May 2026 on paper: the holiday names at 7 pt at least, in their cells; a long memo
    // runs across the page, not in half of it.
    void holidayNamesAndMemosReadable() {
        ledger::LedgerState m;
        ledger::fillDaysInMonth(m);
        m.ledgerName = "家計簿2026";
        m.currencyUnit = "円";
        m.categoryNames = {"食費"};
        m.dayMemos[5][13] =
            "スーパーで特売の洗剤と米をまとめ買いした、来月の分も少し、"
            "帰りに薬局で目薬と絆創膏も買った";
        m.dayMemos[5][20] = "誕生日のケーキ";
        const QTemporaryDir dir;
        const QString path =
            writePdf(calendar::monthsPdf({calendar::monthPage(m, 2026, 5)}, QStringLiteral("5月")),
                     dir.filePath("5月.pdf"));
        QVERIFY(!path.isEmpty());
        const QList<Word> words = pdfWords(path);
        for (const char* name : {"憲法記念日", "みどりの日", "こどもの日", "振替休日"}) {
            const Word w = wordWith(words, QString::fromUtf8(name));
            QVERIFY2(w.box.isValid(), name);
            QVERIFY2(w.text == QString::fromUtf8(name), qPrintable(w.text));  // not cut
            // The box of a word of the IPA font is as tall as its size, a little under.
            QVERIFY2(w.box.height() >= 6.9, qPrintable(QString::number(w.box.height())));
        }
        const Word memo = wordWith(words, QStringLiteral("スーパーで特売"));
        QVERIFY(memo.box.isValid());
        const double pageWidth = 595;  // A4, in points
        QVERIFY2(memo.box.right() > pageWidth * 0.6, qPrintable(QString::number(memo.box.right())));
    }

    void pdfCancelledOrFailing() {
        MainWindowFixture f(QDate(2026, 6, 15));
        writeSample();
        f.start();
        choose(f, "exportPdf");  // the dialog cancelled
        QCOMPARE(platform::testing::takeShown().size(), 0);
        QCOMPARE(QDir::current().entryList({"*.pdf"}).size(), 0);

        // A write that fails leaves no file and says so, naming it.
        platform::testing::queueDialogAnswer(QDir::current().absoluteFilePath("x.pdf"));
        ledger::testing::failNextWriteAfter(100);
        choose(f, "exportPdf");
        const QList<platform::ShownMessage> shown = platform::testing::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.at(0).text.contains(QStringLiteral("x.pdf")));
        QCOMPARE(shown.at(0).icon, platform::Icon::Exclamation);
        QCOMPARE(QDir::current().entryList({"*.pdf"}).size(), 0);
    }

    // The folder last written to is where the next PDF is offered, by 印刷 and by
    // PDFに書き出す alike; a printer in place of a file leaves it.
    void nextPdfWhereTheLastWent() {
        MainWindowFixture f(QDate(2026, 6, 15));
        writeSample();
        f.start();
        QVERIFY(QDir::current().mkdir("印刷"));
        const QString elsewhere = QDir::current().absoluteFilePath("印刷");
        QStringList offered;
        auto printTo = [&](const QString& file) {
            platform::testing::queuePrintChoice([&offered, file](QPrinter& printer) {
                offered << printer.outputFileName();
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(file);
            });
            choose(f, "printMonth");
        };
        printTo(elsewhere + "/六月.pdf");
        QVERIFY(QFile::exists(elsewhere + "/六月.pdf"));
        choose(f, "printMonth");  // cancelled
        printTo(elsewhere + "/もう一度.pdf");
        QCOMPARE(offered, QStringList({QDir::current().absoluteFilePath("家計簿2026.pdf"),
                                       elsewhere + "/家計簿2026.pdf"}));
        choose(f, "exportPdf");  // cancelled
        const QList<platform::AskedQuestion> asked = platform::testing::takeAskedQuestions();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).suggested, elsewhere + "/家計簿2026_6月.pdf");
    }

    void printRangeIsMonths_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("title");
        QTest::newRow("the shown month, as offered") << 0 << 0 << 1 << "2026年6月"
                                                     << "家計簿2026　6月";
        QTest::newRow("March to May") << 3 << 5 << 3 << "2026年3月"
                                      << "家計簿2026　3月～5月";
        QTest::newRow("the whole year") << -1 << -1 << 12 << "2026年1月"
                                        << "家計簿2026";
    }
    void printRangeIsMonths() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, pages);
        QFETCH(QString, first);
        QFETCH(QString, title);
        MainWindowFixture f(QDate(2026, 6, 15));
        writeSample();
        f.start();
        const QString path = QDir::current().absoluteFilePath("printed.pdf");
        int offeredFrom = 0;
        QString offeredFile;
        platform::testing::queuePrintChoice([&](QPrinter& printer) {
            offeredFrom = printer.fromPage();
            offeredFile = printer.outputFileName();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            if (from < 0) {
                printer.setPrintRange(QPrinter::AllPages);
            } else if (from > 0) {
                printer.setFromTo(from, to);
            }
        });
        choose(f, "printMonth");
        QCOMPARE(platform::testing::takePrintsAsked(), 1);
        QCOMPARE(offeredFrom, 6);
        // The dialog's PDF file is in the ledger folder, named by the ledger, whatever the
        // range; the document's title says which months it holds.
        QCOMPARE(offeredFile, QDir::current().absoluteFilePath("家計簿2026.pdf"));
        QCOMPARE(pdfPages(path), pages);
        QVERIFY(pdfInfo(path).contains("A4"));
        QVERIFY2(pdfInfo(path).contains(QRegularExpression("Title: +" + title + "\n")),
                 qPrintable(pdfInfo(path)));
        const QString text = squeezed(pdfText(path));
        QVERIFY(text.startsWith(QStringLiteral("家計簿2026 ") + first));
        if (pages == 12) {
            QVERIFY(text.contains(QStringLiteral("2026年12月")));
            QVERIFY(text.contains(QStringLiteral("5555円")));
            QVERIFY(text.contains(QStringLiteral("3日 ひなまつり")));
            QCOMPARE(text.count(QStringLiteral("メモはありません")), 10);
        }
    }
};

QTEST_MAIN(TestMonthPrint)
#include "test_monthprint.moc"
