// The open ledger without any window: opening, the save pipeline, the merge with what
// changed on disk, and recovery copies, each question answered from a script.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <deque>

#include "SampleLedgers.h"
#include "document/DocumentPrompts.h"
#include "document/DocumentTexts.h"
#include "document/LedgerDocument.h"
#include "document/RecoveryKeeper.h"
#include "ledger/AtomicFile.h"
#include "ledger/Backups.h"
#include "ledger/LedgerFiles.h"
#include "ledger/WorkingFolder.h"
#include "platform/RecoveryFiles.h"

namespace {

// Answers every question from its script, in order, and records what was asked and told.
struct ScriptedPrompts : DocumentPrompts {
    std::deque<bool> answers;  // yes or no, for every yes/no question
    std::deque<std::optional<std::vector<ledger::Choice>>> choices;  // for the conflicts
    QStringList asked;
    QStringList told;

    bool answer(const QString& question) {
        asked.append(question);
        if (answers.empty()) qFatal("unexpected question: %s", qPrintable(question));
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    bool rewriteGoneLedger(const std::string&) override { return answer("gone"); }
    bool saveOverUnreadable(const ledger::FileError&) override { return answer("unreadable"); }
    std::optional<std::vector<ledger::Choice>> chooseConflicts(
        const ledger::MergeResult& result, const ledger::LedgerFileContents&,
        const ledger::LedgerFileContents&) override {
        asked.append(QStringLiteral("conflicts %1").arg(result.conflicts.size()));
        if (choices.empty()) qFatal("unexpected conflicts");
        auto chosen = choices.front();
        choices.pop_front();
        return chosen;
    }
    bool mergeConflictCopy(const std::string&, const QString&) override { return answer("copy"); }
    bool restoreRecoveryCopy() override { return answer("recovery"); }
    void tell(const QString& text, const QString&, Tone) override { told.append(text); }
};

ledger::LedgerState household() {
    ledger::LedgerState m = samples::ledger("household");
    m.closingDay = 20;
    m.currencyUnit = "円";
    m.categoryNames = {"食費", "光熱費"};
    return m;
}

void writeLedger(ledger::LedgerState m) {
    QVERIFY(ledger::saveLedgerData(m).ok);
    QVERIFY(ledger::saveLedgerSettings(m, m.categoryNames).ok);
}

// The ledger's files with one day's first row set, as another computer saves them.
void saveElsewhere(int month, int day, float amount) {
    ledger::LedgerState other = household();
    ledger::LedgerReadResult read = ledger::readLedgerFiles("household");
    QVERIFY(read.contents);
    ledger::applyLedgerFiles(other, std::move(*read.contents));
    other.itemCodes[month][day][1] = 1;
    other.itemAmounts[month][day][1] = amount;
    writeLedger(other);
}

float amountOnDisk(int month, int day) {
    ledger::LedgerState read = household();
    ledger::LedgerReadResult files = ledger::readLedgerFiles("household");
    if (!files.contents) return -1;
    ledger::applyLedgerFiles(read, std::move(*files.contents));
    return read.itemAmounts[month][day][1];
}

// A document on the ledger "household" in a fresh folder, following its files.
struct Opened {
    WorkingFolder folder;
    QTemporaryDir stateHome;
    ledger::LedgerState state = household();
    ScriptedPrompts prompts;
    LedgerDocument document{state, prompts};

    Opened() {
        qputenv("XDG_STATE_HOME", stateHome.path().toLocal8Bit());
        writeLedger(household());
        document.followDiskChanges();
        if (!document.open("household")) qFatal("household did not open");
    }
    void type(int month, int day, float amount) {
        state.itemCodes[month][day][1] = 1;
        state.itemAmounts[month][day][1] = amount;
        state.dataDirty = true;
    }
};

}  // namespace

class TestDocument : public QObject {
    Q_OBJECT

  private slots:
    void saveWritesBacksUpAndRemembers();
    void saveMergesChangesMadeElsewhere();
    void conflictsChosenOrCancelled_data();
    void conflictsChosenOrCancelled();
    void goneOrUnreadableFilesAreAskedAbout_data();
    void goneOrUnreadableFilesAreAskedAbout();
    void failedSaveIsSaidAndKeepsChanges();
    void changeWhileNothingUnsavedIsReadInPlace();
    void recoveryCopyWaitsForQuietAndComesBack();
};

void TestDocument::saveWritesBacksUpAndRemembers() {
    Opened o;
    QCOMPARE(QByteArray::fromStdString(o.document.knownData()), fileBytes("household.kzd"));
    o.type(3, 4, 1200);
    LedgerDocument::Saving saving;
    QVERIFY(o.document.saveFiles(saving, true, true));
    QVERIFY(!saving.failed);
    QCOMPARE(amountOnDisk(3, 4), 1200.0f);
    QVERIFY(!o.state.dataDirty);
    // The files as they were are kept, and what was written is the new known state.
    QCOMPARE(ledger::listBackupPairs("household").size(), std::size_t(1));
    QCOMPARE(QByteArray::fromStdString(o.document.knownData()), fileBytes("household.kzd"));
    QCOMPARE(QByteArray::fromStdString(o.document.knownSettings()), fileBytes("household_L"));
    QVERIFY(o.prompts.asked.isEmpty());
}

void TestDocument::saveMergesChangesMadeElsewhere() {
    Opened o;
    QSignalSpy replaced(&o.document, &LedgerDocument::contentsReplaced);
    saveElsewhere(3, 3, 300);
    o.type(3, 5, 500);
    LedgerDocument::Saving saving;
    QVERIFY(o.document.saveFiles(saving, true, true));
    QCOMPARE(amountOnDisk(3, 3), 300.0f);
    QCOMPARE(amountOnDisk(3, 5), 500.0f);
    QCOMPARE(o.state.itemAmounts[3][3][1], 300.0f);
    QVERIFY(o.prompts.asked.isEmpty());  // nothing changed on both sides
    QCOMPARE(replaced.size(), 1);
    QCOMPARE(replaced[0][1].toBool(), true);  // the same ledger, newer: the view stays
}

void TestDocument::conflictsChosenOrCancelled_data() {
    QTest::addColumn<int>("choice");  // -1 cancels
    QTest::addColumn<bool>("saved");
    QTest::addColumn<float>("onDisk");
    QTest::newRow("mine") << int(ledger::Choice::Mine) << true << 700.0f;
    QTest::newRow("theirs") << int(ledger::Choice::Theirs) << true << 300.0f;
    QTest::newRow("cancelled") << -1 << false << 300.0f;
}

void TestDocument::conflictsChosenOrCancelled() {
    QFETCH(int, choice);
    QFETCH(bool, saved);
    QFETCH(float, onDisk);
    Opened o;
    saveElsewhere(3, 3, 300);
    o.type(3, 3, 700);
    if (choice < 0) {
        o.prompts.choices.push_back(std::nullopt);
    } else {
        o.prompts.choices.push_back(std::vector{static_cast<ledger::Choice>(choice)});
    }
    LedgerDocument::Saving saving;
    QCOMPARE(o.document.saveFiles(saving, true, true), saved);
    QCOMPARE(o.prompts.asked, QStringList{QStringLiteral("conflicts 1")});
    QCOMPARE(saving.cancelled, !saved);
    QCOMPARE(amountOnDisk(3, 3), onDisk);
    // Cancelled, the typing stays unsaved in memory and nothing is lost.
    if (!saved) {
        QVERIFY(o.state.dataDirty);
        QCOMPARE(o.state.itemAmounts[3][3][1], 700.0f);
    }
}

void TestDocument::goneOrUnreadableFilesAreAskedAbout_data() {
    QTest::addColumn<bool>("gone");
    QTest::addColumn<bool>("yes");
    QTest::newRow("gone, written again") << true << true;
    QTest::newRow("gone, left") << true << false;
    QTest::newRow("unreadable, saved over") << false << true;
    QTest::newRow("unreadable, left") << false << false;
}

void TestDocument::goneOrUnreadableFilesAreAskedAbout() {
    QFETCH(bool, gone);
    QFETCH(bool, yes);
    Opened o;
    if (gone) {
        QVERIFY(QFile::remove("household.kzd"));
    } else {
        writeBytes("household.kzd", "not a ledger\r\n");
    }
    const QByteArray before = fileBytes("household.kzd");
    o.type(3, 4, 40);
    o.prompts.answers.push_back(yes);
    // Watching, nothing is asked; the save asks.
    o.document.checkDisk();
    QVERIFY(o.prompts.asked.isEmpty());
    LedgerDocument::Saving saving;
    QCOMPARE(o.document.saveFiles(saving, true, true), yes);
    QCOMPARE(o.prompts.asked, QStringList{gone ? QStringLiteral("gone") : "unreadable"});
    if (yes) {
        QCOMPARE(amountOnDisk(3, 4), 40.0f);
    } else {
        QCOMPARE(fileBytes("household.kzd"), before);
        QVERIFY(o.state.dataDirty);
    }
}

void TestDocument::failedSaveIsSaidAndKeepsChanges() {
    Opened o;
    QSignalSpy failed(&o.document, &LedgerDocument::saveFailed);
    const QByteArray before = fileBytes("household.kzd");
    o.type(3, 4, 40);
    ledger::testing::failNextRename(1, EACCES);
    LedgerDocument::Saving saving;
    QVERIFY(!o.document.saveFiles(saving, true, true));
    QVERIFY(saving.failed);
    QCOMPARE(failed.size(), 1);
    QVERIFY(o.state.dataDirty);
    QCOMPARE(fileBytes("household.kzd"), before);
    // The bytes known stay those on disk: the next save merges nothing that is not there.
    QCOMPARE(QByteArray::fromStdString(o.document.knownData()), before);
    QVERIFY(o.document.saveFiles(saving = {}, true, true));
    QCOMPARE(amountOnDisk(3, 4), 40.0f);
}

void TestDocument::changeWhileNothingUnsavedIsReadInPlace() {
    Opened o;
    QSignalSpy notices(&o.document, &LedgerDocument::notice);
    saveElsewhere(3, 3, 300);
    o.document.checkDisk();
    QCOMPARE(o.state.itemAmounts[3][3][1], 300.0f);
    QVERIFY(!o.state.dataDirty && !o.state.settingsDirty);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices[0][0].toString(), document::kReadChanges);
    QCOMPARE(QByteArray::fromStdString(o.document.knownData()), fileBytes("household.kzd"));

    // With unsaved work the change is merged and stays unsaved.
    saveElsewhere(3, 6, 600);
    o.type(3, 5, 500);
    o.document.checkDisk();
    QCOMPARE(o.state.itemAmounts[3][6][1], 600.0f);
    QCOMPARE(o.state.itemAmounts[3][5][1], 500.0f);
    QVERIFY(o.state.dataDirty);
    QCOMPARE(notices.size(), 2);
    QCOMPARE(notices[1][0].toString(), document::kMergedChanges);
    QCOMPARE(amountOnDisk(3, 5), 0.0f);
}

void TestDocument::recoveryCopyWaitsForQuietAndComesBack() {
    RecoveryKeeper::quietMs = 200;
    RecoveryKeeper::longestMs = 30000;
    QString path;
    {
        Opened o;
        o.document.keepRecoveryCopies();
        path = platform::recoveryFilePath(platform::ledgerFolderPath(), "household");
        // A change with nothing unsaved (a day shown) starts no wait.
        o.document.noteChange();
        o.type(3, 4, 40);
        QTest::qWait(2 * RecoveryKeeper::quietMs);
        QVERIFY(!QFile::exists(path));
        o.document.noteChange();
        QTest::qWait(50);
        QVERIFY(!QFile::exists(path));  // not before the quiet wait is over
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 2000);

        // A second document on the same folder offers it; yes brings the typing back unsaved.
        ledger::LedgerState again = household();
        ScriptedPrompts prompts;
        prompts.answers.push_back(true);
        LedgerDocument second(again, prompts);
        second.keepRecoveryCopies();
        second.followDiskChanges();
        QVERIFY(second.open("household"));
        QCOMPARE(prompts.asked, QStringList{QStringLiteral("recovery")});
        QCOMPARE(again.itemAmounts[3][4][1], 40.0f);
        QVERIFY(again.dataDirty);

        // A save removes it.
        second.save();
        QCOMPARE(second.recoveryKeeper()->writer.waitUntilDone(), std::string());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(amountOnDisk(3, 4), 40.0f);
    }
    RecoveryKeeper::quietMs = 2000;
}

QTEST_GUILESS_MAIN(TestDocument)
#include "test_document.moc"
