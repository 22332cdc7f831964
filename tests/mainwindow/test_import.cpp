// メニュー → 明細を取り込む through the window: the entry and its key, the file dialog, a
// file dropped on the window, and a statement given while no ledger is open; the import
// window answered as a person does, the shown day following what was imported.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "MainWindowFixture.h"
#include "SampleLedgers.h"
#include "import/ImportWindow.h"
#include "ledger/Backups.h"
#include "ledger/YearCsv.h"
#include "mainwindow/MainWindowTexts.h"

using platform::testing::queueDialogAnswer;
using platform::testing::takeAskedQuestions;
using platform::testing::takeShown;

namespace {

const std::vector<std::string> kCategories = {"食費", "①日用品"};

// 家計簿2026, opened at start on 15 June.
void writeLedger() {
    ledger::LedgerState m = samples::ledger("家計簿2026", 5);
    m.currencyUnit = "円";
    MainWindowFixture::writeLedger(m, kCategories);
}

// The year as another ledger wrote it (CSVに書き出す): 300 for 食費 on 15 June, 120 for
// ①日用品 on 2 June; its categories are this ledger's, so no question is left.
QString writeStatement() {
    ledger::LedgerState other = samples::ledger("家計簿2026", 5);
    other.itemCodes[6][15][1] = 1;
    other.itemAmounts[6][15][1] = 300;
    other.itemCodes[6][2][1] = 2;
    other.itemAmounts[6][2][1] = 120;
    QFile file("moved.csv");
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write moved.csv");
    file.write(QByteArray::fromStdString(ledger::formatYearCsv(other, kCategories)));
    return QDir::current().absoluteFilePath("moved.csv");
}

// Once the import window is open (it runs its own loop), act on it; true when it opened.
struct ImportWindowAnswer {
    bool opened = false;
    explicit ImportWindowAnswer(std::function<void(ImportWindow*)> act) {
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [this, timer, act] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<ImportWindow*>(w);
                if (window == nullptr || !window->isVisible()) continue;
                timer->stop();
                timer->deleteLater();
                opened = true;
                act(window);
                return;
            }
        });
        timer->start();
    }
};

void clickImport(ImportWindow* window) {
    QCOMPARE(window->objectName(), QStringLiteral("importWindow"));
    QVERIFY(window->importButton->isEnabled());
    QTest::mouseClick(window->importButton, Qt::LeftButton);
}

QMimeData* filesDragged(const QList<QUrl>& urls) {
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

// A drag over the window and, when it was taken, the drop.
bool dropOn(QWidget* window, const QList<QUrl>& urls) {
    std::unique_ptr<QMimeData> data(filesDragged(urls));
    const QPoint middle = window->rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(middle), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    return true;
}

}  // namespace

class TestImport : public QObject {
    Q_OBJECT

  private slots:
    // Ctrl+I asks for a file (キャンセル does nothing); the chosen file's transactions go
    // to their days, the shown day and its total follow, the ledger is unsaved, and the
    // state before is kept as 取り込み前.
    void keyAndMenuEntryImportAFile() {
        MainWindowFixture f(QDate(2026, 6, 15));
        writeLedger();
        const QString statement = writeStatement();
        f.start();
        QAction* entry = f.action("importStatement");
        QVERIFY(entry->isEnabled());
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier);
        const QList<platform::AskedQuestion> asked = takeAskedQuestions();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.front().title, QStringLiteral("明細を取り込む"));
        for (const char* kind : {"*.csv", "*.tsv", "*.ofx", "*.qfx", "*.qif"})
            QVERIFY2(asked.front().label.contains(kind), kind);
        QVERIFY(!f.state->dataDirty);

        queueDialogAnswer(statement);
        ImportWindowAnswer answer(clickImport);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier);
        QVERIFY(answer.opened);
        QCOMPARE(f.amountBox(1)->text(), QStringLiteral("300"));
        QCOMPARE(f.rowCaption(1)->text(), QStringLiteral("食費"));
        QCOMPARE(f.total(), QStringLiteral("300"));
        QCOMPARE(f.state->itemAmounts[6][2][1], 120.0f);
        QVERIFY(f.state->dataDirty);
        const std::vector<ledger::BackupPair> kept = ledger::listBackupPairs("家計簿2026");
        QCOMPARE(kept.size(), std::size_t{1});
        QCOMPARE(kept.front().note, std::string("取り込み前"));

        // The menu entry: the same file again, everything 取り込み済み; closed unchanged.
        ImportWindowAnswer again([](ImportWindow* window) {
            QVERIFY(!window->importButton->isEnabled());
            window->cancelButton->click();
        });
        queueDialogAnswer(statement);
        entry->trigger();
        QVERIFY(again.opened);
        QCOMPARE(f.amountBox(1)->text(), QStringLiteral("300"));
    }

    // A single local file dropped on the window is imported; several files or a web
    // address are not taken, and nothing is taken while no ledger is open.
    void droppedFileIsImported() {
        MainWindowFixture f(QDate(2026, 6, 15));
        writeLedger();
        const QString statement = writeStatement();
        f.start();
        QVERIFY(!dropOn(f.window.get(), {QUrl("https://example.com/a.csv")}));
        QVERIFY(!dropOn(f.window.get(),
                        {QUrl::fromLocalFile(statement), QUrl::fromLocalFile(statement)}));
        ImportWindowAnswer answer(clickImport);
        QVERIFY(dropOn(f.window.get(), {QUrl::fromLocalFile(statement)}));
        QTRY_VERIFY(answer.opened);
        QTRY_COMPARE(f.amountBox(1)->text(), QStringLiteral("300"));
    }

    void noLedgerOpenIsSaid() {
        MainWindowFixture f;
        const QString statement = writeStatement();
        f.start();
        QVERIFY(!f.action("importStatement")->isEnabled());
        QVERIFY(!dropOn(f.window.get(), {QUrl::fromLocalFile(statement)}));
        takeShown();
        f.window->importStatementFile(statement);  // as --import does after the start
        const QList<platform::ShownMessage> shown = takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.front().text, mainwindow::kImportNoLedger);
    }
};

QTEST_MAIN(TestImport)
#include "test_import.moc"
