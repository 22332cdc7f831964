// Recovery copies of unsaved work: written while typing is idle, removed by a save and by
// いいえ at quit, written at SIGTERM and SIGHUP by a real process that then ends without a
// question, the copy of the last quiet moment left by kill -9, and offered at the next
// start: はい shows it as unsaved and merges what another computer saved since, いいえ keeps
// it among the backups, a damaged copy is kept, one that names another place is set aside;
// what a write of a copy killed half-way leaves is removed at the next start.
#include <private/qguiapplication_p.h>
#include <unistd.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <csignal>
#include <cstring>

#include "SampleLedgers.h"
#include "conflicts/ConflictWindow.h"
#include "document/LedgerDocument.h"
#include "document/RecoveryKeeper.h"
#include "ledger/AtomicFile.h"
#include "ledger/Backups.h"
#include "ledger/Recovery.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/BackgroundWriter.h"
#include "platform/RecoveryFiles.h"

using platform::Answer;
using platform::testing::queueAnswer;
using platform::testing::takeShown;

using samples::fileBytes;

namespace {

const QString kQuestion = QStringLiteral("前回保存されなかった入力があります。\r\n復元しますか？");

// The ledger before any entry.
ledger::LedgerState household() {
    ledger::LedgerState m = samples::ledger("household");
    m.closingDay = 20;
    m.currencyUnit = "円";
    return m;
}

void writeHousehold() {
    ledger::LedgerState m = household();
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

// The window as the program starts it: also following the files on disk.
MainWindow& startAsTheProgram(MainWindowFixture& f) {
    f.window = std::make_unique<MainWindow>(*f.state);
    f.window->keepRecoveryCopies();
    f.window->followDiskChanges();
    f.window->startUp();
    f.window->show();
    QApplication::setActiveWindow(f.window.get());
    (void)QTest::qWaitForWindowActive(f.window.get());
    return *f.window;
}

// A recovery copy in the state folder, at path (this folder's copy of its ledger unless
// given).
void writeCopy(const ledger::RecoveryCopy& copy, QString path = {}) {
    if (path.isEmpty())
        path = platform::recoveryFilePath(platform::ledgerFolderPath(), copy.ledgerName);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write a recovery copy");
    file.write(QByteArray::fromStdString(ledger::formatRecoveryCopy(copy)));
}

// The copy in the state folder as the ledger core reads it; null when there is none.
std::unique_ptr<ledger::LedgerFileContents> copiedLedger() {
    const std::optional<ledger::RecoveryCopy> copy =
        ledger::parseRecoveryCopy(fileBytes(copyPath()).toStdString());
    if (!copy) return nullptr;
    return std::move(ledger::readRecoveryCopy(*copy).contents);
}

QPlainTextEdit* memoBox() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("Form3") && w->isVisible())
            return w->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    }
    return nullptr;
}

std::string folderPath() { return QFile::encodeName(platform::ledgerFolderPath()).toStdString(); }

// Types into the amount box of a row as the keyboard does: into the focus widget.
void typeInto(MainWindowFixture& f, int row, const char* keys) {
    f.amountBox(row)->setFocus();
    f.amountBox(row)->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(keys));
}

// The program in a second process: the same window in the working folder, typing 4321 into
// the first row; with "--wait" it waits for the copy of the quiet moment and types 9 more;
// with "--killed-writing" it is killed while it writes the copy of the quiet moment.
int runTypingChild(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::testing::setTestMode(true);
    platform::testing::setToday(QDate(2023, 6, 15));
    RecoveryKeeper::quietMs = 200;
    ledger::LedgerState state;
    MainWindow window(state);
    window.keepRecoveryCopies();
    window.followDiskChanges();
    window.startUp();
    window.show();
    QApplication::setActiveWindow(&window);
    (void)QTest::qWaitForWindowActive(&window);
    if (argc > 2 && std::strcmp(argv[2], "--killed-writing") == 0)
        ledger::testing::killAfterTemporaries(1);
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
    if (argc > 2 && std::strcmp(argv[2], "--logout") == 0) {
        // The desktop session ends: its session manager asks the program to save, as Qt
        // passes that request on.
        QTimer::singleShot(0, [] { QGuiApplicationPrivate::instance()->commitData(); });
    }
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
    void restoringMergesWhatWasSavedElsewhere_data();
    void restoringMergesWhatWasSavedElsewhere();
    void declinedCopyIsKeptAmongBackups();
    void copyGoneMeanwhileIsNoMessage();
    void damagedCopyIsKeptAndSaidOnce();
    void copyOfAnotherPlaceIsSetAside_data();
    void copyOfAnotherPlaceIsSetAside();
    void firstVersionCopyIsStillOffered();
    void killedCopyWriteIsTidiedAtStart();
    void newLedgerNeverSavedIsOffered();
    void newLedgerCopyMergesFilesMadeMeanwhile();
    void settingsChangeAloneIsKeptAndOffered();
    void lastRowAndOpenMemoAreInTheCopy();
    void steadyTypingIsKeptByTheLongestWait();
    void inputMethodTextStartsTheWait();
    void copyOfASavedLedgerIsNotOfferedAsANewOne();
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
    const QByteArray data = fileBytes(QStringLiteral("household.kzd"));

    typeInto(f, 2, "4321");
    QTRY_VERIFY(QFile::exists(copyPath()));
    const std::optional<ledger::RecoveryCopy> copy =
        ledger::parseRecoveryCopy(fileBytes(copyPath()).toStdString());
    QVERIFY(copy.has_value());
    QCOMPARE(copy->ledgerName, std::string("household"));
    QVERIFY(QByteArray::fromStdString(copy->dataBytes).contains("1,100,0,4321,"));
    QCOMPARE(fileBytes(QStringLiteral("household.kzd")), data);  // the ledger itself waits for 保存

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
    w.document->writeRecoveryCopy(false);
    QTRY_COMPARE(platform::testing::heldJobs(), 1);  // taken; its bytes not made yet
    typeInto(f, 2, "5");
    w.document->writeRecoveryCopy(false);  // waits behind it
    f.click(QStringLiteral("Command5"));
    QCOMPARE(takeShown().size(), 1);
    platform::testing::holdBackgroundWriter(false);
    QCOMPARE(w.document->recoveryKeeper()->writer.waitUntilDone(), std::string());
    QVERIFY(!QFile::exists(copyPath()));
    QVERIFY(fileBytes(QStringLiteral("household.kzd")).contains("1,100,0,5,"));

    typeInto(f, 2, "4321");  // the bytes of the copy made above
    w.document->writeRecoveryCopy(true);
    const std::optional<ledger::RecoveryCopy> copy =
        ledger::parseRecoveryCopy(fileBytes(copyPath()).toStdString());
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
    QTest::newRow("the desktop session's end") << 0 << "--logout";
}

void TestRecovery::endedProcessIsOffered() {
    QFETCH(int, signal);
    QFETCH(QString, then);
    MainWindowFixture f;
    writeHousehold();
    const QByteArray data = fileBytes(QStringLiteral("household.kzd"));
    const QByteArray settings = fileBytes(QStringLiteral("household_L"));

    QProcess child;
    child.setWorkingDirectory(QDir::currentPath());
    QStringList arguments{QStringLiteral("--typing-child")};
    if (!then.isEmpty()) arguments << then;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForReadyRead(20000));
    QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("typed"));
    if (signal != 0) ::kill(static_cast<pid_t>(child.processId()), signal);
    QVERIFY(child.waitForFinished(20000));
    if (signal == SIGKILL) {
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    } else {
        // Ended by itself, without a question, after writing the copy.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
    QCOMPARE(fileBytes(QStringLiteral("household.kzd")), data);
    QCOMPARE(fileBytes(QStringLiteral("household_L")), settings);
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
    QCOMPARE(fileBytes(QStringLiteral("household.kzd")), data);  // unchanged until 保存

    f.click(QStringLiteral("Command5"));
    takeShown();
    QVERIFY(fileBytes(QStringLiteral("household.kzd")).contains("1,4321,"));
    QTRY_VERIFY(!QFile::exists(copyPath()));
}

// The program ended with 4321 typed on June 15; then the files changed on disk as a sync
// tool changes them (a new file renamed over the old one). はい takes back the typed work
// and merges the other computer's save into it, as a save would have: nothing of either
// is lost, and a day changed on both opens the conflict window.
void TestRecovery::restoringMergesWhatWasSavedElsewhere_data() {
    QTest::addColumn<int>("month");  // the day changed elsewhere, row 1
    QTest::addColumn<int>("day");
    QTest::addColumn<float>("amount");
    QTest::addColumn<QString>("category2");  // the second category's name elsewhere
    QTest::addColumn<QString>("choice");     // in the conflict window, where it opens
    QTest::newRow("another day") << 3 << 3 << 333.0f << "光熱費" << QString();
    QTest::newRow("a category renamed") << 0 << 0 << 0.0f << "水道光熱費" << QString();
    QTest::newRow("the typed day, this computer's")
        << 6 << 15 << 888.0f << "光熱費" << QStringLiteral("mine");
    QTest::newRow("the typed day, the other's")
        << 6 << 15 << 888.0f << "光熱費" << QStringLiteral("theirs");
}

void TestRecovery::restoringMergesWhatWasSavedElsewhere() {
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(float, amount);
    QFETCH(QString, category2);
    QFETCH(QString, choice);
    MainWindowFixture f;
    writeHousehold();
    QProcess child;
    child.setWorkingDirectory(QDir::currentPath());
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--typing-child")});
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForReadyRead(20000));
    ::kill(static_cast<pid_t>(child.processId()), SIGTERM);
    QVERIFY(child.waitForFinished(20000));
    QVERIFY(QFile::exists(copyPath()));

    // The other computer's save.
    ledger::LedgerState other = household();
    other.itemCodes[6][15][1] = 1;
    other.itemAmounts[6][15][1] = 100;
    if (month != 0) {
        other.itemCodes[month][day][1] = 1;
        other.itemAmounts[month][day][1] = amount;
    }
    MainWindowFixture::writeLedger(other, {"食費", category2.toStdString()}, false);

    int windows = 0;
    QTimer answer;
    connect(&answer, &QTimer::timeout, [&windows, choice] {
        if (auto* window = qobject_cast<ConflictWindow*>(QApplication::activeModalWidget())) {
            ++windows;
            (choice == QLatin1String("mine") ? window->allMineButton : window->allTheirsButton)
                ->click();
            window->okButton->click();
        }
    });
    answer.start(10);
    queueAnswer(Answer::Yes);
    MainWindow& w = startAsTheProgram(f);
    answer.stop();
    QCOMPARE(takeShown().value(0).text, kQuestion);
    QCOMPARE(windows, choice.isEmpty() ? 0 : 1);
    QVERIFY(w.state.dataDirty);
    const float june15 = choice == QLatin1String("theirs") ? amount : 4321.0f;
    QCOMPARE(w.state.itemAmounts[6][15][1], june15);
    if (month != 0 && choice.isEmpty()) QCOMPARE(w.state.itemAmounts[month][day][1], amount);
    QCOMPARE(w.state.categoryNames[1], category2.toStdString());

    f.click(QStringLiteral("Command5"));
    takeShown();
    ledger::LedgerReadResult saved = ledger::readLedgerFiles("household");
    QVERIFY(saved.contents);
    QCOMPARE(saved.contents->itemAmounts[6][15][1], june15);
    if (month != 0 && choice.isEmpty())
        QCOMPARE(saved.contents->itemAmounts[month][day][1], amount);
    QCOMPARE(saved.contents->categories.at(1), category2.toStdString());
    QTRY_VERIFY(!QFile::exists(copyPath()));
}

void TestRecovery::declinedCopyIsKeptAmongBackups() {
    MainWindowFixture f;
    writeHousehold();
    const QByteArray data = fileBytes(QStringLiteral("household.kzd"));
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
    QCOMPARE(fileBytes(QString::fromStdString(pairs[0].dataPath)),
             QByteArray::fromStdString(copy.dataBytes));
    QCOMPARE(fileBytes(QString::fromStdString(pairs[0].settingsPath)),
             QByteArray::fromStdString(copy.settingsBytes));
    QCOMPARE(fileBytes(QStringLiteral("household.kzd")), data);
}

// いいえ moves the copy among the backups while the start goes on looking for copies of
// ledgers without files: the copy it no longer finds is no damaged copy.
void TestRecovery::copyGoneMeanwhileIsNoMessage() {
    MainWindowFixture f;
    writeHousehold();
    ledger::LedgerState typed = household();
    typed.categoryNames = {"食費", "光熱費"};
    for (int round = 0; round < 30; ++round) {
        typed.itemCodes[3][1][1] = 2;
        typed.itemAmounts[3][1][1] = static_cast<float>(555 + round);
        writeCopy(ledger::recoveryCopyOf(typed, folderPath()));
        queueAnswer(Answer::No);
        startKeeping(f);
        const QList<platform::ShownMessage> shown = takeShown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, kQuestion);
        f.window.reset();
        QTRY_VERIFY(!QFile::exists(copyPath()));
    }
}

void TestRecovery::damagedCopyIsKeptAndSaidOnce() {
    MainWindowFixture f;
    writeHousehold();
    const QByteArray data = fileBytes(QStringLiteral("household.kzd"));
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
    QCOMPARE(fileBytes(QStringLiteral("household.kzd")), data);

    // Opening the ledger again says nothing more.
    w.document->offerRecoveryCopy();
    QVERIFY(takeShown().isEmpty());
}

// A copy whose ledger name would name files elsewhere, or that was made in another folder,
// or that lies where another ledger's copy is kept, is neither offered nor kept among the
// backups: it is set aside in the state folder and said once, and nothing is written
// outside the ledger folder.
void TestRecovery::copyOfAnotherPlaceIsSetAside_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");  // empty: this folder
    QTest::addColumn<QString>("at");      // the ledger whose copy's place it takes; empty: its own
    QTest::newRow("a path as its name") << "../../x/../outside/evil" << QString() << QString();
    QTest::newRow("a folder as its name") << ".." << QString() << QString();
    QTest::newRow("a control character") << "a\tb" << QString() << QString();
    QTest::newRow("made in another folder") << "newbook"
                                            << "/elsewhere" << QString();
    QTest::newRow("in another ledger's place") << "household" << QString() << "newbook";
}

void TestRecovery::copyOfAnotherPlaceIsSetAside() {
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(QString, at);
    MainWindowFixture f;
    writeHousehold();
    QDir().mkpath(QStringLiteral("ledgers"));
    QVERIFY(QDir::setCurrent(QStringLiteral("ledgers")));
    writeHousehold();
    auto back = qScopeGuard([] { QDir::setCurrent(QStringLiteral("..")); });
    ledger::LedgerState typed = household();
    typed.ledgerName = name.toStdString();
    typed.categoryNames = {"食費", "光熱費"};
    typed.itemCodes[3][1][1] = 2;
    typed.itemAmounts[3][1][1] = 555;
    const QString path = platform::recoveryFilePath(platform::ledgerFolderPath(),
                                                    (at.isEmpty() ? name : at).toStdString());
    writeCopy(ledger::recoveryCopyOf(typed, folder.isEmpty() ? folderPath() : folder.toStdString()),
              path);
    const QStringList outside =
        QDir(QStringLiteral("..")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);

    queueAnswer(Answer::No);
    MainWindow& w = startKeeping(f);
    const QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(QStringLiteral("使えません")), qPrintable(shown[0].text));
    QVERIFY2(shown[0].text.contains(QDir::toNativeSeparators(path)), qPrintable(shown[0].text));
    QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳　[household]"));
    QVERIFY(!w.state.dataDirty);
    QVERIFY(!QFile::exists(path));
    QVERIFY(QFile::exists(path + QStringLiteral(".unusable")));
    QCOMPARE(QDir(QStringLiteral("..")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             outside);
    QVERIFY(!QFileInfo::exists(QStringLiteral("backups")));

    w.document->offerRecoveryCopy();  // set aside: not said again
    QVERIFY(takeShown().isEmpty());
}

// A copy the earlier version wrote holds no base: it is still offered, and restoring it
// keeps what the files hold and the copy does not.
void TestRecovery::firstVersionCopyIsStillOffered() {
    MainWindowFixture f;
    writeHousehold();
    ledger::LedgerState typed = household();
    typed.categoryNames = {"食費", "光熱費"};
    typed.itemCodes[3][1][1] = 2;
    typed.itemAmounts[3][1][1] = 555;
    const ledger::RecoveryCopy copy = ledger::recoveryCopyOf(typed, folderPath());
    const std::string first = "mirutecho recovery 1\nfolder " + std::to_string(copy.folder.size()) +
                              "\n" + copy.folder + "\nname 9\nhousehold\ndata " +
                              std::to_string(copy.dataBytes.size()) + "\n" + copy.dataBytes +
                              "\nsettings " + std::to_string(copy.settingsBytes.size()) + "\n" +
                              copy.settingsBytes + "\n";
    const std::optional<ledger::RecoveryCopy> read = ledger::parseRecoveryCopy(first);
    QVERIFY(read.has_value());
    QVERIFY(read->baseDataBytes.empty());
    {
        QDir().mkpath(QFileInfo(copyPath()).path());
        QFile file(copyPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(first));
    }
    queueAnswer(Answer::Yes);
    MainWindow& w = startAsTheProgram(f);
    QCOMPARE(takeShown().value(0).text, kQuestion);
    QCOMPARE(w.state.itemAmounts[3][1][1], 555.0f);
    QCOMPARE(w.state.itemAmounts[6][15][1], 100.0f);  // the files' day, not in the copy
    QVERIFY(w.state.dataDirty);
}

// A write of a copy killed half-way leaves its temporary file in the recovery folder; the
// next start removes it and offers nothing, as no copy was written. The temporary file of
// a write running now, in another program on this computer, stays.
void TestRecovery::killedCopyWriteIsTidiedAtStart() {
    MainWindowFixture f;
    writeHousehold();
    QProcess child;
    child.setWorkingDirectory(QDir::currentPath());
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--typing-child"), QStringLiteral("--killed-writing")});
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForReadyRead(20000));
    QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("typed"));
    QVERIFY(child.waitForFinished(20000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    const QDir folder(platform::recoveryFolder());
    const QStringList temporaries{QStringLiteral(".*.tmp")};
    QCOMPARE(folder.entryList(temporaries, QDir::Files | QDir::Hidden).size(), 1);
    QVERIFY(!QFile::exists(copyPath()));
    const QString running =
        QStringLiteral(".0123456789abcdef-fedcba9876543210.recovery.%1-0.tmp").arg(getppid());
    {
        QFile file(folder.filePath(running));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    startKeeping(f);
    QVERIFY(takeShown().isEmpty());
    QCOMPARE(folder.entryList(temporaries, QDir::Files | QDir::Hidden), QStringList{running});
}

// A new ledger set up in the settings (which writes only M_sys) and typed into, then the
// session ended before its first save: its copy is offered as that new ledger.
void TestRecovery::newLedgerNeverSavedIsOffered() {
    MainWindowFixture f;
    QVERIFY(ledger::writeStartupFile(1, "newbook").ok);
    ledger::LedgerState typed = samples::ledger("newbook");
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
    QVERIFY(fileBytes(QStringLiteral("newbook.kzd")).contains("1,777,"));
}

// The copy of a new ledger is offered while the ledger has no files; another computer's
// save of a ledger of that name may arrive while the question is up. はい then merges those
// files into the copy, as for a saved ledger's copy, so that the save keeps both.
void TestRecovery::newLedgerCopyMergesFilesMadeMeanwhile() {
    MainWindowFixture f;
    QVERIFY(ledger::writeStartupFile(1, "newbook").ok);
    ledger::LedgerState typed = household();
    typed.ledgerName = "newbook";
    typed.categoryNames = {"食費", "光熱費"};
    ledger::LedgerState theirs = typed;
    typed.itemCodes[6][15][1] = 1;
    typed.itemAmounts[6][15][1] = 777;
    writeCopy(ledger::recoveryCopyOf(typed, folderPath()));
    theirs.itemCodes[5][5][1] = 2;
    theirs.itemAmounts[5][5][1] = 5555;
    // The boxes are shown; the question is answered はい once the other computer's files
    // are there, any other box with its first button.
    platform::testing::setShowBoxes(true);
    QTimer answering;
    connect(&answering, &QTimer::timeout, [&theirs] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        if (box->text().contains(QStringLiteral("復元しますか"))) {
            MainWindowFixture::writeLedger(theirs, {"食費", "光熱費"}, false);
            box->button(QMessageBox::Yes)->click();
        } else {
            box->buttons().value(0)->click();
        }
    });
    answering.start(10);
    MainWindow& w = startAsTheProgram(f);
    answering.stop();
    platform::testing::setShowBoxes(false);
    QVERIFY(takeShown().size() >= 2);
    QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳　[newbook]"));
    QCOMPARE(w.state.itemAmounts[6][15][1], 777.0f);
    QCOMPARE(w.state.itemAmounts[5][5][1], 5555.0f);
    f.click(QStringLiteral("Command5"));
    takeShown();
    QVERIFY(fileBytes(QStringLiteral("newbook.kzd")).contains("1,777,"));
    QVERIFY(fileBytes(QStringLiteral("newbook.kzd")).contains("2,5555,"));
}

// Only the settings changed (a category added in 一般の設定): the copy holds the new settings
// file, and the next start offers it although the data file is as saved.
void TestRecovery::settingsChangeAloneIsKeptAndOffered() {
    MainWindowFixture f;
    writeHousehold();
    startKeeping(f);
    f.action(QStringLiteral("menu6"))->trigger();
    auto* dialog = f.window->findChild<QDialog*>(QStringLiteral("Form2"));
    QVERIFY(dialog != nullptr);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("Text4"));
    QTest::keyClicks(MainWindowFixture::focused(name), QStringLiteral("nichiyo"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // 書き込む
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    takeShown();
    QVERIFY(f.state->settingsDirty);
    QVERIFY(!f.state->dataDirty);
    QTRY_VERIFY(copiedLedger() != nullptr);
    QCOMPARE(copiedLedger()->categories, (std::vector<std::string>{"食費", "光熱費", "nichiyo"}));
    f.window.reset();  // ended without a question, as by a crash

    queueAnswer(Answer::Yes);
    MainWindow& w = startKeeping(f);
    QCOMPARE(takeShown().value(0).text, kQuestion);
    QCOMPARE(w.state.categoryNames, (std::vector<std::string>{"食費", "光熱費", "nichiyo"}));
    QVERIFY(w.state.settingsDirty);
}

// What is typed on the shown day and not yet stored with it is in the copy: the last row's
// amount and the memo typed in the open memo window.
void TestRecovery::lastRowAndOpenMemoAreInTheCopy() {
    MainWindowFixture f;
    writeHousehold();
    MainWindow& w = startKeeping(f);
    RecoveryKeeper::quietMs = 600000;  // the copy is asked here alone
    const int last = w.state.rowCount;
    typeInto(f, last, "987");
    f.click(QStringLiteral("Command4"));  // 一口メモ
    QPlainTextEdit* memo = memoBox();
    QVERIFY(memo != nullptr);
    QTest::keyClicks(MainWindowFixture::focused(memo), QStringLiteral("kaimono"));
    w.document->writeRecoveryCopy(true);
    std::unique_ptr<ledger::LedgerFileContents> copied = copiedLedger();
    QVERIFY(copied != nullptr);
    QCOMPARE(copied->itemAmounts[6][15][last], 987.0f);
    QCOMPARE(copied->dayMemos[6][15], std::string("kaimono"));
}

// Typing that never pauses for the quiet wait is still kept once the longest wait is over.
void TestRecovery::steadyTypingIsKeptByTheLongestWait() {
    MainWindowFixture f;
    writeHousehold();
    startKeeping(f);
    RecoveryKeeper::quietMs = 600000;
    RecoveryKeeper::longestMs = 300;
    f.amountBox(2)->setFocus();
    QElapsedTimer typing;
    typing.start();
    while (!QFile::exists(copyPath()) && typing.elapsed() < 10000) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
        QTest::qWait(20);
    }
    QVERIFY(QFile::exists(copyPath()));
}

// Japanese text arrives from the input method as a commit, without key presses.
void TestRecovery::inputMethodTextStartsTheWait() {
    MainWindowFixture f;
    writeHousehold();
    startKeeping(f);
    f.click(QStringLiteral("Command4"));  // 一口メモ
    QPlainTextEdit* memo = memoBox();
    QVERIFY(memo != nullptr);
    MainWindowFixture::focused(memo);
    QTest::qWait(2 * RecoveryKeeper::quietMs);  // the click's wait is over, nothing to keep
    QVERIFY(!QFile::exists(copyPath()));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("買い物"));
    QApplication::sendEvent(QApplication::focusWidget(), &commit);
    QCOMPARE(memo->toPlainText(), QStringLiteral("買い物"));
    QTRY_VERIFY(copiedLedger() != nullptr);
    QCOMPARE(copiedLedger()->dayMemos[6][15], std::string("買い物"));
}

// Started without a ledger (no auto-load): the copy of a ledger that has its files waits
// for that ledger to be opened, and is not offered as a new ledger of that name.
void TestRecovery::copyOfASavedLedgerIsNotOfferedAsANewOne() {
    MainWindowFixture f;
    writeHousehold();
    QVERIFY(QFile::remove(QStringLiteral("M_sys")));
    ledger::LedgerState typed = household();
    typed.categoryNames = {"食費", "光熱費"};
    typed.itemCodes[3][1][1] = 2;
    typed.itemAmounts[3][1][1] = 555;
    writeCopy(ledger::recoveryCopyOf(typed, folderPath()));
    queueAnswer(Answer::Yes);
    MainWindow& w = startKeeping(f);
    QVERIFY(takeShown().isEmpty());
    QVERIFY(!w.state.ledgerLoaded);
    QVERIFY(QFile::exists(copyPath()));

    // ファイルから読み出し, household.kzd, 読み出す.
    f.action(QStringLiteral("menu4"))->trigger();
    auto* list = f.control<QListWidget>(QStringLiteral("File1"));
    const QList<QListWidgetItem*> items =
        list->findItems(QStringLiteral("household.kzd"), Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items.first()).center());
    queueAnswer(Answer::Yes);
    f.click(QStringLiteral("Command3"));
    QCOMPARE(takeShown().value(0).text, kQuestion);
    QCOMPARE(w.state.itemAmounts[3][1][1], 555.0f);
}

void TestRecovery::saveKeepsThePreviousPair() {
    MainWindowFixture f;
    writeHousehold();
    const QByteArray data = fileBytes(QStringLiteral("household.kzd"));
    const QByteArray settings = fileBytes(QStringLiteral("household_L"));
    f.start();
    typeInto(f, 2, "4321");
    f.click(QStringLiteral("Command5"));
    QCOMPARE(takeShown().size(), 1);
    std::vector<ledger::BackupPair> pairs = ledger::listBackupPairs("household");
    QCOMPARE(pairs.size(), std::size_t(1));
    QCOMPARE(fileBytes(QString::fromStdString(pairs[0].dataPath)), data);
    QCOMPARE(fileBytes(QString::fromStdString(pairs[0].settingsPath)), settings);

    // A save with nothing changed keeps no second copy of the same state.
    const QByteArray saved = fileBytes(QStringLiteral("household.kzd"));
    f.click(QStringLiteral("Command5"));
    takeShown();
    f.click(QStringLiteral("Command5"));
    takeShown();
    pairs = ledger::listBackupPairs("household");
    QCOMPARE(pairs.size(), std::size_t(2));
    QCOMPARE(fileBytes(QString::fromStdString(pairs[0].dataPath)), saved);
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
    QVERIFY(fileBytes(QStringLiteral("household.kzd")).contains("1,100,0,4321,"));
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
    ledger::LedgerState m = samples::ledger("household", 10);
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
        ledger::parseRecoveryCopy(fileBytes(copyPath()).toStdString());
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
