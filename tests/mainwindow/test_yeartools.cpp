// メニュー → CSVに書き出す and 次の年の家計簿 through the window: the files written, the
// questions asked, the refusals, and the ledger left as it was when anything fails.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QListWidget>

#include "MainWindowFixture.h"
#include "SampleLedgers.h"
#include "ledger/AtomicFile.h"
#include "ledger/NextYear.h"
#include "ledger/YearCsv.h"
#include "settings/SettingsDialog.h"

using platform::testing::queueAnswer;
using platform::testing::queueDialogAnswer;
using platform::testing::takeAskedQuestions;
using platform::testing::takeShown;

using samples::fileBytes;

namespace {

const std::vector<std::string> kCategories = {"食費", "①日用品"};

// 家計簿2026 loaded at start on 15 June: an entry on 2 June, a memo on 3 June, settings
// that next year keeps.
ledger::LedgerState writeSample(const std::string& name = "家計簿2026") {
    ledger::LedgerState m = samples::ledger(name, 6);
    m.closingDay = 25;
    m.currencyUnit = "円";
    m.autoLoad = 1;
    m.targetPeriod = ledger::TargetPeriod::Month;
    m.targetItem = 2;  // all spending
    m.targetAmount = 80000;
    m.favoriteCodes[1] = 1;
    m.lastCategoryIndex = 1;
    m.itemCodes[6][2][1] = 2;
    m.itemAmounts[6][2][1] = 480;
    m.dayMemos[6][3] = "雨";
    MainWindowFixture::writeLedger(m, kCategories);
    return m;
}

// The pid of a process that has ended.
pid_t endedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

void choose(const MainWindowFixture& f, const QString& entry) {
    emit f.control<QMenu>("menu00")->aboutToShow();
    QAction* action = f.action(entry);
    QVERIFY(action->isEnabled());
    action->trigger();
}

}  // namespace

class TestYearTools : public QObject {
    Q_OBJECT

  private slots:
    void entriesAfterASeparatorAtTheEnd() {
        MainWindowFixture f;
        f.start();
        const QList<QAction*> actions = f.control<QMenu>("menu00")->actions();
        QCOMPARE(actions.size(), 14);  // the month's printing and the restore entry follow
        QCOMPARE(actions.at(5)->objectName(), QStringLiteral("end"));
        QVERIFY(actions.at(6)->isSeparator());
        QCOMPARE(actions.at(7)->text(), QStringLiteral("CSVに書き出す"));
        QCOMPARE(actions.at(8)->text(), QStringLiteral("次の年の家計簿"));
        QVERIFY(!actions.at(7)->isEnabled());  // until a ledger is loaded
        QVERIFY(!actions.at(8)->isEnabled());
    }

    void csvOfTheYearWithWhatIsTyped() {
        MainWindowFixture f;
        writeSample();
        f.start();
        f.type(1, "250");  // 15 June, not saved yet
        const QString out = QDir::current().absoluteFilePath("year");
        queueDialogAnswer(out);
        choose(f, "exportCsv");
        const QList<platform::AskedQuestion> asked = takeAskedQuestions();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.at(0).suggested, QDir::current().absoluteFilePath("家計簿2026.csv"));

        ledger::LedgerState expected = *f.state;
        QCOMPARE(expected.itemAmounts[6][15][1], 250.0f);
        QCOMPARE(fileBytes("year.csv"),
                 QByteArray::fromStdString(ledger::formatYearCsv(expected, kCategories)));
        QVERIFY(fileBytes("year.csv").contains("2026-06-02,①日用品,480,\r\n2026-06-03,,,雨\r\n"));
        const QList<platform::ShownMessage> shown = takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).text, QStringLiteral("「%1.csv」に書き出しました").arg(out));
    }

    void csvCancelledOrFailing() {
        MainWindowFixture f;
        writeSample();
        f.start();
        choose(f, "exportCsv");  // no answer queued: cancelled
        QVERIFY(takeShown().isEmpty());
        QCOMPARE(QDir().entryList({"*.csv"}), QStringList());

        QDir().mkdir("taken.csv");  // a folder where the file should go
        queueDialogAnswer(QDir::current().absoluteFilePath("taken.csv"));
        choose(f, "exportCsv");
        const QList<platform::ShownMessage> shown = takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(
            shown.at(0).text.startsWith(QStringLiteral("ファイル「%1」に保存できませんでした。\r\n")
                                            .arg(QDir::current().absoluteFilePath("taken.csv"))));
        QCOMPARE(shown.at(0).title, QStringLiteral("エラー"));
    }

    void nextYearLedger() {
        MainWindowFixture f;
        const ledger::LedgerState written = writeSample();
        const QByteArray oldData = fileBytes("家計簿2026.kzd");
        const QByteArray oldSettings = fileBytes("家計簿2026_L");
        // What a save to another name, killed half-way, left behind goes too.
        const QString leftover = QStringLiteral(".家計簿2030_L.%1-0.tmp").arg(endedProcess());
        QVERIFY(QFile(leftover).open(QIODevice::WriteOnly));
        MainWindow& w = f.start();
        f.control<QComboBox>("Combo1")->setFocus();
        queueDialogAnswer("家計簿2027");
        choose(f, "nextYearLedger");
        QVERIFY(!QFileInfo::exists(leftover));
        QCOMPARE(takeAskedQuestions().at(0).suggested, QStringLiteral("家計簿2027"));

        ledger::LedgerState next = ledger::nextYearLedger(written, "家計簿2027");
        QCOMPARE(fileBytes("家計簿2027.kzd"),
                 QByteArray::fromStdString(ledger::formatLedgerData(next)));
        QCOMPARE(fileBytes("家計簿2027_L"),
                 QByteArray::fromStdString(ledger::formatLedgerSettings(next, kCategories)));
        QCOMPARE(fileBytes("家計簿2026.kzd"), oldData);
        QCOMPARE(fileBytes("家計簿2026_L"), oldSettings);
        QCOMPARE(fileBytes("M_sys"),
                 QByteArray::fromStdString(ledger::formatStartupFile(1, "家計簿2027")));

        // The new ledger is the loaded one.
        QCOMPARE(f.state->ledgerName, std::string("家計簿2027"));
        QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳　[家計簿2027]"));
        QCOMPARE(f.state->itemAmounts[6][2][1], 0.0f);
        QCOMPARE(int(f.state->rowCount), 6);
        QCOMPARE(f.rowCaption(1)->text(), QStringLiteral("食費"));  // favourite row 1
        QVERIFY(!f.state->dataDirty);
        QCOMPARE(QApplication::focusWidget(), f.amountBox(1));
        const QList<platform::ShownMessage> shown = takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).text, QStringLiteral("「家計簿2027」を作りました"));
    }

    // A data file alone is no ledger: when the settings file cannot be written, the data
    // file written just before it goes again. Every temporary name of the settings file's
    // save is taken, so that only that save fails.
    void nextYearWhoseSettingsCannotBeWritten() {
        MainWindowFixture f;
        writeSample();
        f.start();
        const QString pid = QString::number(QCoreApplication::applicationPid());
        for (int n = 0; n < 1000; ++n) {
            QFile taken(QStringLiteral(".家計簿2027_L.%1-%2.tmp").arg(pid).arg(n));
            QVERIFY(taken.open(QIODevice::WriteOnly));
        }
        queueDialogAnswer("家計簿2027");
        choose(f, "nextYearLedger");
        const QList<platform::ShownMessage> shown = takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.at(0).text.startsWith(QStringLiteral("ファイル「家計簿2027_L」に")),
                 qPrintable(shown.at(0).text));
        QVERIFY(!QFileInfo::exists("家計簿2027.kzd"));
        QVERIFY(!QFileInfo::exists("家計簿2027_L"));
        QCOMPARE(f.state->ledgerName, std::string("家計簿2026"));
    }

    // The program killed while it writes next year's ledger: the new ledger's data file,
    // which the file list shows, appears only with its settings file beside it, and the
    // next start finishes what the killed one had decided, so the new ledger opens.
    void nextYearKilledHalfWayAppearsWhole_data() {
        QTest::addColumn<int>("renames");
        QTest::newRow("both new files written") << 0;
        QTest::newRow("settings file in place") << 1;
        QTest::newRow("both in place") << 2;
    }
    void nextYearKilledHalfWayAppearsWhole() {
        QFETCH(int, renames);
        MainWindowFixture f;
        writeSample();
        f.start();
        const pid_t child = fork();
        if (child == 0) {
            ledger::testing::killAfterRenames(renames);
            queueDialogAnswer("家計簿2027");
            choose(f, "nextYearLedger");
            _exit(0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        QCOMPARE(QFileInfo::exists("家計簿2027.kzd"), renames == 2);

        f.window.reset();
        f.state = std::make_unique<ledger::LedgerState>();
        f.start();
        QCOMPARE(f.state->ledgerName, std::string("家計簿2026"));  // M_sys was not changed yet
        choose(f, "menu4");                                        // ファイルから読み出し
        auto* list = f.control<QListWidget>("File1");
        const QList<QListWidgetItem*> listed = list->findItems("家計簿2027.kzd", Qt::MatchExactly);
        QCOMPARE(listed.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(listed.first()).center());
        f.click("Command3");  // 読み出す
        QCOMPARE(f.state->ledgerName, std::string("家計簿2027"));
        QVERIFY(takeShown().isEmpty());  // no message: nothing failed to read
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\.")),
                 QStringList());
    }

    // The new files are in place, but the folder could not be flushed after them: that is
    // said as the failure it is, with no 作りました, and this year's ledger stays open.
    void nextYearWhoseFolderCannotBeFlushed() {
        MainWindowFixture f;
        writeSample();
        f.start();
        ledger::testing::failNextFolderSync(EIO);
        queueDialogAnswer("家計簿2027");
        choose(f, "nextYearLedger");
        const QList<platform::ShownMessage> shown = takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).text,
                 QStringLiteral("ファイル「家計簿2027.kzd」に保存できませんでした。\r\n"
                                "新しいファイルに置き換えましたが、まだディスクに書き込まれていない"
                                "かもしれません"));
        QCOMPARE(f.state->ledgerName, std::string("家計簿2026"));
    }

    // The new ledger is made and opened; the startup file that could not follow it is named.
    void nextYearWhoseStartupFileCannotBeWritten() {
        MainWindowFixture f;
        writeSample();
        f.start();
        QVERIFY(QFile::remove("M_sys"));
        QVERIFY(QDir().mkdir("M_sys"));
        queueDialogAnswer("家計簿2027");
        choose(f, "nextYearLedger");
        QStringList texts;
        for (const auto& box : takeShown()) texts << box.text;
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts.at(0).startsWith(QStringLiteral("ファイル「M_sys」に")),
                 qPrintable(texts.at(0)));
        QCOMPARE(texts.at(1), QStringLiteral("「家計簿2027」を作りました"));
        QCOMPARE(f.state->ledgerName, std::string("家計簿2027"));
    }

    // This year's entries that could not be saved stay in the window: next year's ledger
    // is not started over them.
    void nextYearStopsWhenThisYearCannotBeSaved() {
        MainWindowFixture f;
        writeSample();
        MainWindow& w = f.start();
        f.type(1, "5");
        QVERIFY(QFile::remove("家計簿2026.kzd"));
        QVERIFY(QDir().mkdir("家計簿2026.kzd"));  // the data file cannot be replaced
        queueAnswer(platform::Answer::Yes);
        queueDialogAnswer("家計簿2027");
        choose(f, "nextYearLedger");
        const QList<platform::ShownMessage> shown = takeShown();
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown.at(1).text.startsWith(QStringLiteral("ファイル「家計簿2026.kzd」に")),
                 qPrintable(shown.at(1).text));
        QVERIFY(takeAskedQuestions().isEmpty());
        QVERIFY(!QFileInfo::exists("家計簿2027.kzd"));
        QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳　[家計簿2026]"));
        QCOMPARE(f.amountBox(1)->text(), QStringLiteral("5"));
        QCOMPARE(f.state->itemAmounts[6][15][1], 5.0f);
        QVERIFY(f.state->dataDirty);
    }

    void nextYearRefusesATakenName() {
        MainWindowFixture f;
        writeSample("taken");
        writeSample("家計簿2026");  // M_sys names this one
        f.start();
        f.type(1, "5");
        queueAnswer(platform::Answer::No);  // unsaved entries: not saved
        queueDialogAnswer("taken");
        queueDialogAnswer("a/b");
        queueDialogAnswer(QString(120, QChar(0x5BB6)));  // 家 × 120: too long for a file name
        queueDialogAnswer("");
        choose(f, "nextYearLedger");  // the fifth question is cancelled
        QStringList texts;
        for (const auto& box : takeShown()) texts << box.text;
        QCOMPARE(texts,
                 QStringList({"内容が変更されています\r\n保存しますか？",
                              "「taken」という家計簿はもうあります\r\n別のファイル名を入れて下さい",
                              "それはファイル名に使えない文字です", settings::kNameTooLong,
                              "ファイル名を入れて下さい"}));
        const QList<platform::AskedQuestion> asked = takeAskedQuestions();
        QCOMPARE(asked.size(), 5);
        QCOMPARE(asked.at(1).suggested, QStringLiteral("taken"));  // the name typed stays
        QCOMPARE(f.state->ledgerName, std::string("家計簿2026"));
        QVERIFY(!QFileInfo::exists("家計簿2027.kzd"));
        QVERIFY(f.state->dataDirty);
    }
};

QTEST_MAIN(TestYearTools)
#include "test_yeartools.moc"
