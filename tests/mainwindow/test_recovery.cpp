// Recovery copies of unsaved work: written while typing is idle, removed by a save and by
// いいえ at quit, written at SIGTERM and SIGHUP by a real process that then ends without a
// question, the copy of the last quiet moment left by kill -9, and offered at the next
// start: はい shows it as unsaved, いいえ keeps it among the backups, a damaged copy is kept.
#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <csignal>
#include <cstring>

#include "ledger/Backups.h"
#include "ledger/Recovery.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/RecoveryKeeper.h"
#include "platform/BackgroundWriter.h"
#include "platform/RecoveryFiles.h"

using platform::Answer;
using platform::testing::queueAnswer;
using platform::testing::takeShown;

namespace {

const QString kQuestion = QStringLiteral("前回保存されなかった入力があります。\r\n復元しますか？");

QByteArray bytes(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void writeHousehold() {
    ledger::LedgerState m;
    ledger::fillDaysInMonth(m);
    m.ledgerName = "household";
    m.startRowCount = 5;
    m.closingDay = 20;
    m.currencyUnit = "円";
    m.itemCodes[6][15][1] = 1;
    m.itemAmounts[6][15][1] = 100;
    MainWindowFixture::writeLedger(m, {"食費", "光熱費"});
}

QString copyPath() { return platform::recoveryFilePath(platform::ledgerFolderPath(), "household"); }

// The window as the program starts it: keeping recovery copies, then its start-up.
MainWindow& startKeeping(MainWindowFixture& f) {
    f.window = std::make_unique<MainWindow>(*f.state);
    f.window->keepRecoveryCopies();
    f.window->startUp();
    f.window->show();
    QApplication::setActiveWindow(f.window.get());
    (void)QTest::qWaitForWindowActive(f.window.get());
    return *f.window;
}

// Types into the amount box of a row as the keyboard does: into the focus widget.
void typeInto(MainWindowFixture& f, int row, const char* keys) {
    f.amountBox(row)->setFocus();
    f.amountBox(row)->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(keys));
}

// The program in a second process: the same window in the working folder, typing 4321 into
// the first row; with "--wait" it waits for the copy of the quiet moment and types 9 more.
int runTypingChild(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::testing::setTestMode(true);
    platform::testing::setToday(QDate(2023, 6, 15));
    RecoveryKeeper::quietMs = 200;
    ledger::LedgerState state;
    MainWindow window(state);
    window.keepRecoveryCopies();
    window.startUp();
    window.show();
    QApplication::setActiveWindow(&window);
    (void)QTest::qWaitForWindowActive(&window);
    window.amountBoxes[1]->setFocus();
    window.amountBoxes[1]->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4321"));
    if (argc > 2 && std::strcmp(argv[2], "--open") == 0) {
        // ファイルから読み出し: the real save question is up when the session ends.
        platform::testing::setShowBoxes(true);
        QTimer::singleShot(0, &window, [&window] { window.openAction->trigger(); });
        QTimer::singleShot(1000, [] {
            std::puts("typed");
            std::fflush(stdout);
        });
        return QApplication::exec();
    }
    if (argc > 2 && std::strcmp(argv[2], "--wait") == 0) {
        while (!QFile::exists(copyPath())) QTest::qWait(20);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9"));
    }
    std::puts("typed");
    std::fflush(stdout);
    return QApplication::exec();
}

}  // namespace

class TestRecovery : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void writtenWhenIdleRemovedBySaveAndByNo();
    void removalRightAfterAWriteLeavesNoFile();
    void endedProcessIsOffered_data();
    void endedProcessIsOffered();
    void declinedCopyIsKeptAmongBackups();
    void damagedCopyIsKeptAndSaidOnce();
    void newLedgerNeverSavedIsOffered();
    void saveKeepsThePreviousPair();
    void unwritableBackupIsSaidOnceAndTheSaveGoesOn();
    void fullYearEndsQuicklyAtSigterm_data();
    void fullYearEndsQuicklyAtSigterm();

  private:
    QTemporaryDir stateHome;
};

void TestRecovery::init() {
    qputenv("XDG_STATE_HOME", stateHome.path().toLocal8Bit());
    RecoveryKeeper::quietMs = 50;
    RecoveryKeeper::longestMs = 30000;
}

void TestRecovery::writtenWhenIdleRemovedBySaveAndByNo() {
    MainWindowFixture f;
    writeHousehold();
    startKeeping(f);
    QVERIFY(takeShown().isEmpty());  // nothing to offer
    const QByteArray data = bytes(QStringLiteral("household.kzd"));

    typeInto(f, 2, "4321");
    QTRY_VERIFY(QFile::exists(copyPath()));
    const std::optional<ledger::RecoveryCopy> copy =
        ledger::parseRecoveryCopy(bytes(copyPath()).toStdString());
    QVERIFY(copy.has_value());
    QCOMPARE(copy->ledgerName, std::string("household"));
    QVERIFY(QByteArray::fromStdString(copy->dataBytes).contains("1,100,0,4321,"));
    QCOMPARE(bytes(QStringLiteral("household.kzd")), data);  // the ledger itself waits for 保存

    f.click(QStringLiteral("Command5"));
    takeShown();
    QTRY_VERIFY(!QFile::exists(copyPath()));

    typeInto(f, 3, "7");
    QTRY_VERIFY(QFile::exists(copyPath()));
    queueAnswer(Answer::No);  // the save question at closing: discard
    QVERIFY(f.window->close());
    f.window.reset();
    QVERIFY(!QFile::exists(copyPath()));
}

// A save while a copy is being made and a newer one waits: the writer makes and writes the
// first, drops the second for the removal, and removes the file after the write. What it
// knew of the file goes with it: the same bytes asked again are written again.
void TestRecovery::removalRightAfterAWriteLeavesNoFile() {
    MainWindowFixture f;
    writeHousehold();
    MainWindow& w = startKeeping(f);
    RecoveryKeeper::quietMs = 600000;  // the copies are asked here alone
    platform::testing::holdBackgroundWriter(true);
    auto release = qScopeGuard([] { platform::testing::holdBackgroundWriter(false); });

    typeInto(f, 2, "4321");
    w.writeRecoveryCopy(false);
    QTRY_COMPARE(platform::testing::heldJobs(), 1);  // taken; its bytes not made yet
    typeInto(f, 2, "5");
    w.writeRecoveryCopy(false);  // waits behind it
    f.click(QStringLiteral("Command5"));
    QCOMPARE(takeShown().size(), 1);
    platform::testing::holdBackgroundWriter(false);
    QCOMPARE(w.recovery->writer.waitUntilDone(), std::string());
    QVERIFY(!QFile::exists(copyPath()));
    QVERIFY(bytes(QStringLiteral("household.kzd")).contains("1,100,0,5,"));

    typeInto(f, 2, "4321");  // the bytes of the copy made above
    w.writeRecoveryCopy(true);
    const std::optional<ledger::RecoveryCopy> copy =
        ledger::parseRecoveryCopy(bytes(copyPath()).toStdString());
    QVERIFY(copy.has_value());
    QVERIFY(QByteArray::fromStdString(copy->dataBytes).contains("1,100,0,4321,"));
}

void TestRecovery::endedProcessIsOffered_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("then");  // what the child does after typing
    QTest::newRow("SIGTERM") << int(SIGTERM) << QString();
    QTest::newRow("SIGHUP") << int(SIGHUP) << QString();
    QTest::newRow("SIGTERM during the save question") << int(SIGTERM) << "--open";
    QTest::newRow("kill -9 after a quiet moment") << int(SIGKILL) << "--wait";
}

void TestRecovery::endedProcessIsOffered() {
    QFETCH(int, signal);
    QFETCH(QString, then);
    MainWindowFixture f;
    writeHousehold();
    const QByteArray data = bytes(QStringLiteral("household.kzd"));
    const QByteArray settings = bytes(QStringLiteral("household_L"));

    QProcess child;
    child.setWorkingDirectory(QDir::currentPath());
    QStringList arguments{QStringLiteral("--typing-child")};
    if (!then.isEmpty()) arguments << then;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForReadyRead(20000));
    QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("typed"));
    ::kill(static_cast<pid_t>(child.processId()), signal);
    QVERIFY(child.waitForFinished(20000));
    if (signal == SIGKILL) {
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    } else {
        // Ended by itself, without a question, after writing the copy.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
    QCOMPARE(bytes(QStringLiteral("household.kzd")), data);
    QCOMPARE(bytes(QStringLiteral("household_L")), settings);
    QVERIFY(QFile::exists(copyPath()));

    queueAnswer(Answer::Yes);
    MainWindow& w = startKeeping(f);
    const QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, kQuestion);
    QCOMPARE(shown[0].buttons, platform::Buttons::YesNo);
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("4321"));  // the 9 after it was not kept
    QCOMPARE(f.total(), QStringLiteral("4321"));
    QVERIFY(w.state.dataDirty);
    QCOMPARE(bytes(QStringLiteral("household.kzd")), data);  // unchanged until 保存

    f.click(QStringLiteral("Command5"));
    takeShown();
    QVERIFY(bytes(QStringLiteral("household.kzd")).contains("1,4321,"));
    QTRY_VERIFY(!QFile::exists(copyPath()));
}

void TestRecovery::declinedCopyIsKeptAmongBackups() {
    MainWindowFixture f;
    writeHousehold();
    const QByteArray data = bytes(QStringLiteral("household.kzd"));
    ledger::LedgerState typed;
    ledger::fillDaysInMonth(typed);
    typed.ledgerName = "household";
    typed.categoryNames = {"食費", "光熱費"};
    typed.itemCodes[3][1][1] = 2;
    typed.itemAmounts[3][1][1] = 555;
    const ledger::RecoveryCopy copy = ledger::recoveryCopyOf(
        typed, QFile::encodeName(platform::ledgerFolderPath()).toStdString());
    QDir().mkpath(QFileInfo(copyPath()).path());
    {
        QFile file(copyPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(ledger::formatRecoveryCopy(copy)));
    }

    queueAnswer(Answer::No);
    MainWindow& w = startKeeping(f);
    QCOMPARE(takeShown().value(0).text, kQuestion);
    QVERIFY(!w.state.dataDirty);
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("100"));
    QTRY_VERIFY(!QFile::exists(copyPath()));
    const std::vector<ledger::BackupPair> pairs = ledger::listBackupPairs("household");
    QCOMPARE(pairs.size(), std::size_t(1));
    QCOMPARE(bytes(QString::fromStdString(pairs[0].dataPath)),
             QByteArray::fromStdString(copy.dataBytes));
    QCOMPARE(bytes(QString::fromStdString(pairs[0].settingsPath)),
             QByteArray::fromStdString(copy.settingsBytes));
    QCOMPARE(bytes(QStringLiteral("household.kzd")), data);
}

void TestRecovery::damagedCopyIsKeptAndSaidOnce() {
    MainWindowFixture f;
    writeHousehold();
    const QByteArray data = bytes(QStringLiteral("household.kzd"));
    QDir().mkpath(QFileInfo(copyPath()).path());
    {
        QFile file(copyPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("mirutecho recovery 1\nfolder 3\nabc\n");  // cut short
    }
    MainWindow& w = startKeeping(f);
    const QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(QDir::toNativeSeparators(copyPath())),
             qPrintable(shown[0].text));
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("100"));  // the good files stay shown
    QVERIFY(!w.state.dataDirty);
    QVERIFY(QFile::exists(copyPath()));
    QCOMPARE(bytes(QStringLiteral("household.kzd")), data);

    // Opening the ledger again says nothing more.
    w.offerRecoveryCopy();
    QVERIFY(takeShown().isEmpty());
}

// A new ledger set up in the settings (which writes only M_sys) and typed into, then the
// session ended before its first save: its copy is offered as that new ledger.
void TestRecovery::newLedgerNeverSavedIsOffered() {
    MainWindowFixture f;
    QVERIFY(ledger::writeStartupFile(1, "newbook").ok);
    ledger::LedgerState typed;
    ledger::fillDaysInMonth(typed);
    typed.ledgerName = "newbook";
    typed.startRowCount = 5;
    typed.closingDay = 20;
    typed.currencyUnit = "円";
    typed.categoryNames = {"食費", "光熱費"};
    typed.itemCodes[6][15][1] = 1;
    typed.itemAmounts[6][15][1] = 777;
    const ledger::RecoveryCopy copy = ledger::recoveryCopyOf(
        typed, QFile::encodeName(platform::ledgerFolderPath()).toStdString());
    QDir().mkpath(
        QFileInfo(platform::recoveryFilePath(platform::ledgerFolderPath(), "newbook")).path());
    {
        QFile file(platform::recoveryFilePath(platform::ledgerFolderPath(), "newbook"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(ledger::formatRecoveryCopy(copy)));
    }
    queueAnswer(Answer::OK);   // newbook's files are missing
    queueAnswer(Answer::Yes);  // the copy is restored
    MainWindow& w = startKeeping(f);
    const QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].text, kQuestion);
    QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳　[newbook]"));
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("777"));
    QVERIFY(w.state.dataDirty);
    f.click(QStringLiteral("Command5"));
    takeShown();
    QVERIFY(bytes(QStringLiteral("newbook.kzd")).contains("1,777,"));
}

void TestRecovery::saveKeepsThePreviousPair() {
    MainWindowFixture f;
    writeHousehold();
    const QByteArray data = bytes(QStringLiteral("household.kzd"));
    const QByteArray settings = bytes(QStringLiteral("household_L"));
    f.start();
    typeInto(f, 2, "4321");
    f.click(QStringLiteral("Command5"));
    QCOMPARE(takeShown().size(), 1);
    std::vector<ledger::BackupPair> pairs = ledger::listBackupPairs("household");
    QCOMPARE(pairs.size(), std::size_t(1));
    QCOMPARE(bytes(QString::fromStdString(pairs[0].dataPath)), data);
    QCOMPARE(bytes(QString::fromStdString(pairs[0].settingsPath)), settings);

    // A save with nothing changed keeps no second copy of the same state.
    const QByteArray saved = bytes(QStringLiteral("household.kzd"));
    f.click(QStringLiteral("Command5"));
    takeShown();
    f.click(QStringLiteral("Command5"));
    takeShown();
    pairs = ledger::listBackupPairs("household");
    QCOMPARE(pairs.size(), std::size_t(2));
    QCOMPARE(bytes(QString::fromStdString(pairs[0].dataPath)), saved);
}

// Where backups/ cannot be made (here a file is in its way) the save still goes on, and
// that no backup could be kept is said once, after the first save.
void TestRecovery::unwritableBackupIsSaidOnceAndTheSaveGoesOn() {
    MainWindowFixture f;
    writeHousehold();
    {
        QFile inTheWay(QStringLiteral("backups"));
        QVERIFY(inTheWay.open(QIODevice::WriteOnly));
    }
    f.start();
    typeInto(f, 2, "4321");
    f.click(QStringLiteral("Command5"));
    QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].text, QStringLiteral("ファイル名「household」で保存しました"));
    QVERIFY2(shown[1].text.startsWith(
                 QStringLiteral("以前の状態を「backups/household」に残せませんでした。")),
             qPrintable(shown[1].text));
    QVERIFY(bytes(QStringLiteral("household.kzd")).contains("1,100,0,4321,"));
    QVERIFY(!f.state->dataDirty);

    typeInto(f, 2, "5");
    f.click(QStringLiteral("Command5"));
    shown = takeShown();
    QCOMPARE(shown.size(), 1);  // said once
    QCOMPARE(shown[0].text, QStringLiteral("ファイル名「household」で保存しました"));
}

// A full year, 366 days of ten rows with a memo on each, typed into and ended by SIGTERM,
// also while the save question is open: the copy is written and the program gone well
// within what a session manager waits (about 10 ms here; 500 ms leaves room for a loaded
// machine).
void TestRecovery::fullYearEndsQuicklyAtSigterm_data() {
    QTest::addColumn<QString>("then");  // what the child does after typing
    QTest::newRow("typed") << QString();
    QTest::newRow("during the save question") << "--open";
}

void TestRecovery::fullYearEndsQuicklyAtSigterm() {
    QFETCH(QString, then);
    MainWindowFixture f;
    ledger::LedgerState m;
    ledger::fillDaysInMonth(m);
    m.ledgerName = "household";
    m.startRowCount = 10;
    m.currencyUnit = "円";
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= ledger::kDaysInMonth[month]; ++day) {
            for (int row = 1; row <= 10; ++row) {
                m.itemCodes[month][day][row] = 1 + row % 2;
                m.itemAmounts[month][day][row] = static_cast<float>(month * 1000 + day * 10 + row);
            }
            m.dayMemos[month][day] = "スーパーで買い物、ポイント2倍。\r\n夕方に電気代 12,800円";
        }
    MainWindowFixture::writeLedger(m, {"食費", "光熱費"});

    QProcess child;
    child.setWorkingDirectory(QDir::currentPath());
    QStringList arguments{QStringLiteral("--typing-child")};
    if (!then.isEmpty()) arguments << then;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForReadyRead(20000));
    QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("typed"));
    QElapsedTimer ending;
    ending.start();
    ::kill(static_cast<pid_t>(child.processId()), SIGTERM);
    QVERIFY(child.waitForFinished(20000));
    const qint64 ms = ending.elapsed();
    qInfo("ended %lld ms after SIGTERM", ms);
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QVERIFY2(ms < 500, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    const std::optional<ledger::RecoveryCopy> copy =
        ledger::parseRecoveryCopy(bytes(copyPath()).toStdString());
    QVERIFY(copy);
    const ledger::LedgerReadResult read = ledger::readRecoveryCopy(*copy);
    QVERIFY(read.contents);
    QCOMPARE(read.contents->itemAmounts[6][15][1], 4321.0f);
    QCOMPARE(read.contents->itemAmounts[12][31][10], m.itemAmounts[12][31][10]);
    QCOMPARE(read.contents->dayMemos[12][31], m.dayMemos[12][31]);
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--typing-child") == 0) return runTypingChild(argc, argv);
    QApplication app(argc, argv);
    TestRecovery test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_recovery.moc"
