// The largest ledger the reader accepts in the window: it opens at the start, and its save
// and its CSV export run while the window goes on with its events, telling that it is
// busy, and write exactly the bytes of the ledger; its recovery copy is made and written
// while the window goes on, keys included.
#include <QCursor>
#include <QFile>
#include <QMenu>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "SampleLedgers.h"
#include "document/LedgerDocument.h"
#include "document/RecoveryKeeper.h"
#include "ledger/AtomicFile.h"
#include "ledger/Cp932.h"
#include "ledger/Recovery.h"
#include "ledger/YearCsv.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/BackgroundWriter.h"
#include "platform/RecoveryFiles.h"
#include "platform/WorkAside.h"

using platform::testing::queueDialogAnswer;
using platform::testing::takeShown;

using samples::fileBytes;

namespace {

const std::vector<std::string> kCategories = {"食費", "光熱費"};

// Memos that fill the data file up to the reader's limit.
void writeLargestLedger() {
    ledger::LedgerState m = samples::ledger("家計簿2026");
    m.autoLoad = 1;
    m.currencyUnit = "円";
    const std::string line = "スーパーで買い物、ポイント2倍。夕方に電気代 12,800円\r\n";
    const std::size_t lineBytes = ledger::utf8ToCp932(line).size();
    const std::size_t room = ledger::kMaxDataFileBytes / ledger::kDataRecords - 64;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= ledger::kDaysInMonth[month]; ++day) {
            m.itemCodes[month][day][1] = 1;
            m.itemAmounts[month][day][1] = static_cast<float>(day * 10);
            std::string& memo = m.dayMemos[month][day];
            memo = std::to_string(month) + "月" + std::to_string(day) + "日\r\n";
            for (std::size_t used = memo.size(); used + lineBytes < room; used += lineBytes)
                memo += line;
        }
    MainWindowFixture::writeLedger(m, kCategories);
}

// What the window went through while a command ran: a timer that ticks as often as the
// event loop lets it, holding the command's writing until the busy notice has been seen.
struct Watch {
    int ticksWhileWorking = 0;
    int paintsWhileWorking = 0;
    QString notice;  // what busyNotice said
    bool waitCursor = false;
    bool noticeGone = false;
};

class PaintCounter : public QObject {
  public:
    MainWindow* window = nullptr;
    int* paints = nullptr;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && window->document->workingAside()) ++*paints;
        return QObject::eventFilter(watched, event);
    }
};

Watch watchWhile(MainWindow& w, const std::function<void()>& command) {
    Watch watch;
    PaintCounter painted;
    painted.window = &w;
    painted.paints = &watch.paintsWhileWorking;
    qApp->installEventFilter(&painted);
    QTimer ticker;
    ticker.setInterval(0);
    int ticks = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!w.document->workingAside()) return;
        ++watch.ticksWhileWorking;
        // The window's look at its files waits for the writing instead of reading
        // files being replaced.
        w.document->checkDisk();
        auto* notice = w.findChild<QLabel*>(QStringLiteral("busyNotice"));
        if (notice != nullptr && notice->isVisible()) {
            watch.notice = notice->text();
            watch.waitCursor = QApplication::overrideCursor() != nullptr &&
                               QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            platform::testing::holdWorkAside(false);
        }
        if (++ticks > 2000000) platform::testing::holdWorkAside(false);  // never hangs
    });
    ticker.start();
    platform::testing::holdWorkAside(true);
    command();
    platform::testing::holdWorkAside(false);
    ticker.stop();
    qApp->removeEventFilter(&painted);
    auto* notice = w.findChild<QLabel*>(QStringLiteral("busyNotice"));
    watch.noticeGone = notice != nullptr && !notice->isVisible() &&
                       QApplication::overrideCursor() == nullptr && !w.document->workingAside();
    return watch;
}

}  // namespace

class TestLargeLedger : public QObject {
    Q_OBJECT

  private slots:
    void saveKeepsTheWindowResponsive() {
        MainWindowFixture f;
        writeLargestLedger();
        const QByteArray before = fileBytes(QStringLiteral("家計簿2026.kzd"));
        QVERIFY(before.size() > static_cast<qsizetype>(ledger::kMaxDataFileBytes) - (64 << 10));
        // Following its files: the save compares them first, and the window looks at them
        // while the writing runs.
        f.window = std::make_unique<MainWindow>(*f.state);
        f.window->followDiskChanges();
        f.window->startUp();
        f.window->show();
        MainWindow& w = *f.window;
        QVERIFY(takeShown().isEmpty());
        QCOMPARE(QByteArray::fromStdString(w.document->knownData()), before);
        QVERIFY(f.state->dayMemos[6][15].starts_with("6月15日\r\nスーパー"));
        f.type(2, QStringLiteral("480"));  // 15 June

        const Watch watch = watchWhile(w, [&] { f.click(QStringLiteral("Command5")); });
        QVERIFY(watch.ticksWhileWorking > 0);
        QVERIFY(watch.paintsWhileWorking > 0);
        QCOMPARE(watch.notice, QStringLiteral("保存中…"));
        QVERIFY(watch.waitCursor);
        QVERIFY(watch.noticeGone);

        const QList<platform::ShownMessage> shown = takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).text, QStringLiteral("ファイル名「家計簿2026」で保存しました"));
        QVERIFY(!f.state->dataDirty);
        QCOMPARE(fileBytes(QStringLiteral("家計簿2026.kzd")),
                 QByteArray::fromStdString(ledger::formatLedgerData(*f.state)));
        QCOMPARE(f.state->itemAmounts[6][15][2], 480.0f);
        QCOMPARE(QByteArray::fromStdString(w.document->knownData()),
                 fileBytes(QStringLiteral("家計簿2026.kzd")));
        QVERIFY(!w.findChild<QLabel*>(QStringLiteral("diskChangeNotice"))->isVisible());

        // Saved again from the same memory, to the same bytes.
        const Watch again = watchWhile(w, [&] { f.click(QStringLiteral("Command5")); });
        QCOMPARE(again.notice, QStringLiteral("保存中…"));
        QCOMPARE(takeShown().size(), 1);
        QCOMPARE(fileBytes(QStringLiteral("家計簿2026.kzd")),
                 QByteArray::fromStdString(ledger::formatLedgerData(*f.state)));
    }

    // The window takes the snapshot and goes on: while the copy waits on the writer's
    // thread to be made, a timer fires and keys change the boxes; a newer copy asked
    // meanwhile replaces none being made, and the file ends as the newest state's copy.
    void recoveryCopyIsMadeBesideTheWindow() {
        QTemporaryDir stateHome;
        qputenv("XDG_STATE_HOME", stateHome.path().toLocal8Bit());
        RecoveryKeeper::quietMs = 600000;  // the copies are asked here alone
        MainWindowFixture f;
        writeLargestLedger();
        f.window = std::make_unique<MainWindow>(*f.state);
        f.window->keepRecoveryCopies();
        f.window->startUp();
        f.window->show();
        MainWindow& w = *f.window;
        QVERIFY(takeShown().isEmpty());
        const QString copyPath =
            platform::recoveryFilePath(platform::ledgerFolderPath(), f.state->ledgerName);
        f.type(2, QStringLiteral("480"));

        platform::testing::holdBackgroundWriter(true);
        auto release = qScopeGuard([] { platform::testing::holdBackgroundWriter(false); });
        w.document->writeRecoveryCopy(false);
        QTRY_COMPARE(platform::testing::heldJobs(), 1);
        bool fired = false;
        QTimer::singleShot(0, &w, [&fired] { fired = true; });
        QTRY_VERIFY(fired);
        f.type(3, QStringLiteral("7"));
        QCOMPARE(f.amountBox(3)->text(), QStringLiteral("7"));
        w.document->writeRecoveryCopy(false);
        QVERIFY(!QFile::exists(copyPath));

        platform::testing::holdBackgroundWriter(false);
        QCOMPARE(w.document->recoveryKeeper()->writer.waitUntilDone(), std::string());
        const std::string folder = QFile::encodeName(platform::ledgerFolderPath()).toStdString();
        const std::string expected =
            ledger::formatRecoveryCopy(ledger::recoveryCopyOf(w.ledgerAsSaved(), folder));
        QVERIFY(QByteArray::fromStdString(expected).contains("\n1,150,0,480,0,7,"));
        QCOMPARE(fileBytes(copyPath), QByteArray::fromStdString(expected));
        w.state.dataDirty = false;  // closes without the save question
    }

    // A write that fails on the other thread is never taken for a save.
    void failedWriteIsNotSaved() {
        MainWindowFixture f;
        writeLargestLedger();
        const QByteArray before = fileBytes(QStringLiteral("家計簿2026.kzd"));
        MainWindow& w = f.start();
        takeShown();
        f.type(2, QStringLiteral("480"));
        ledger::testing::failNextWriteAfter(1 << 20);
        const Watch watch = watchWhile(w, [&] { f.click(QStringLiteral("Command5")); });
        QCOMPARE(watch.notice, QStringLiteral("保存中…"));
        QVERIFY(watch.noticeGone);
        const QList<platform::ShownMessage> shown = takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.at(0).text.startsWith(
                     QStringLiteral("ファイル「家計簿2026.kzd」に保存できませんでした")),
                 qPrintable(shown.at(0).text));
        QVERIFY(f.state->dataDirty);
        QCOMPARE(fileBytes(QStringLiteral("家計簿2026.kzd")), before);
    }

    void csvExportKeepsTheWindowResponsive() {
        MainWindowFixture f;
        writeLargestLedger();
        MainWindow& w = f.start();
        takeShown();
        const QString out = QDir::current().absoluteFilePath(QStringLiteral("year.csv"));
        queueDialogAnswer(out);
        const Watch watch = watchWhile(w, [&] {
            emit f.control<QMenu>(QStringLiteral("menu00"))->aboutToShow();
            f.action(QStringLiteral("exportCsv"))->trigger();
        });
        QVERIFY(watch.ticksWhileWorking > 0);
        QCOMPARE(watch.notice, QStringLiteral("書き出し中…"));
        QVERIFY(watch.waitCursor);
        QVERIFY(watch.noticeGone);
        QCOMPARE(takeShown().value(0).text, QStringLiteral("「%1」に書き出しました").arg(out));
        QCOMPARE(fileBytes(out),
                 QByteArray::fromStdString(ledger::formatYearCsv(*f.state, kCategories)));
    }
};

QTEST_MAIN(TestLargeLedger)
#include "test_largeledger.moc"
