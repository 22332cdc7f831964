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
#include "ledger/BackupContents.h"
#include "ledger/Backups.h"
#include "ledger/Cp932.h"
#include "ledger/LedgerFiles.h"
#include "ledger/Recovery.h"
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
    // The import window: what the test's function chooses; every readable transaction to
    // import, to its category or else the first, when the test gives none.
    std::function<std::optional<ImportChoice>(const ImportRequest&)> importChoice =
        [](const ImportRequest& request) {
            ImportChoice choice;
            choice.rules = request.memory.rules;
            choice.mappings = request.memory.mappings;
            for (const statements::Transaction& t : request.statement.transactions) {
                if (t.state != statements::RowState::Import) continue;
                choice.transactions.push_back(
                    {t.date, t.category > 0 ? t.category : 1, t.amount, t.fingerprint});
            }
            return std::optional<ImportChoice>(choice);
        };
    std::optional<ImportChoice> chooseImport(const ImportRequest& request) override {
        asked.append(QStringLiteral("import %1").arg(request.statement.transactions.size()));
        return importChoice(request);
    }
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

// A card statement of these lines ("2026/03/05,カフェ,450"), in Shift-JIS as cards write it.
QString writeStatement(const QString& name, const std::vector<std::string>& lines) {
    std::string text = "利用日,利用店名・商品名,利用者,支払方法,利用金額\r\n";
    for (const std::string& line : lines) {
        const std::size_t first = line.find(','), second = line.find(',', first + 1);
        text += line.substr(0, second) + ",本人,1回払い," + line.substr(second + 1) + "\r\n";
    }
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(name));
    file.write(QByteArray::fromStdString(ledger::utf8ToCp932(text)));
    return QDir::current().absoluteFilePath(name);
}

const std::vector<std::string> kMarch = {"2026/03/05,カフェ,450", "2026/03/05,カフェ,450",
                                         "2026/03/06,書店,\"1,980\""};

statements::ImportMemory memoryOf(const std::string& text) {
    statements::ImportMemory memory;
    std::string problem;
    if (!statements::parseImportMemory(text, memory, problem)) qFatal("%s", problem.c_str());
    return memory;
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
        document.ledgerYear = [] { return 2026; };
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
    void importAddsKeepsTheStateBeforeAndRemembers();
    void unreadableStatementOrMemoryChangesNothing();
    void importIsInTheRecoveryCopy();
    void importsAndTypingOfTwoComputersMerge();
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

// An import adds to the days, keeps the state before it as a backup that says 取り込み前,
// and remembers the fingerprints; the same file again imports nothing; restoring the backup
// undoes it, and the memory saved then remembers nothing.
void TestDocument::importAddsKeepsTheStateBeforeAndRemembers() {
    Opened o;
    o.type(3, 5, 100);  // typed before, unsaved: kept in the backup, summed into
    const QString card = writeStatement("card.csv", kMarch);
    QSignalSpy replaced(&o.document, &LedgerDocument::contentsReplaced);
    QVERIFY(o.document.importStatement(card));
    QCOMPARE(o.prompts.asked, QStringList{"import 3"});
    QCOMPARE(replaced.size(), 1);
    QCOMPARE(replaced.front().at(1).toBool(), true);  // shown again in the same view
    QCOMPARE(o.state.itemAmounts[3][5][1], 1000.0f);  // 100 + 450 + 450 into 食費
    QCOMPARE(o.state.itemAmounts[3][6][1], 1980.0f);
    QVERIFY(o.state.dataDirty);
    QCOMPARE(memoryOf(o.state.importMemory).fingerprints.items.size(), std::size_t{3});

    const std::vector<ledger::BackupPair> kept = ledger::listBackupPairs("household");
    QCOMPARE(kept.size(), std::size_t{1});
    QCOMPARE(kept.front().note, std::string("取り込み前"));
    QVERIFY(kept.front().importPath.empty());  // nothing was imported before
    ledger::LedgerReadResult before = ledger::readBackupPair(kept.front());
    QVERIFY(before.contents);
    QCOMPARE(before.contents->itemAmounts[3][5][1], 100.0f);

    o.document.save();
    QVERIFY(QFile::exists("household_I"));
    QCOMPARE(ledger::readLedgerFiles("household").importBytes, o.state.importMemory);

    // Again: every line is 取り込み済み, nothing is added, no backup kept.
    o.prompts.asked.clear();
    const std::size_t backups = ledger::listBackupPairs("household").size();
    QVERIFY(!o.document.importStatement(card));
    QCOMPARE(o.prompts.asked, QStringList{"import 3"});
    QCOMPARE(o.state.itemAmounts[3][5][1], 1000.0f);
    QVERIFY(!o.state.dataDirty);
    QCOMPARE(ledger::listBackupPairs("household").size(), backups);

    // 以前の状態に戻す undoes it; the present state is kept with its memory first.
    const std::vector<ledger::BackupPair> all = ledger::listBackupPairs("household");
    const auto noted = std::find_if(all.begin(), all.end(),
                                    [](const ledger::BackupPair& p) { return !p.note.empty(); });
    QVERIFY(noted != all.end());
    o.document.restore(*noted);
    QCOMPARE(o.state.itemAmounts[3][5][1], 100.0f);
    QCOMPARE(amountOnDisk(3, 5), 100.0f);
    QVERIFY(memoryOf(ledger::readLedgerFiles("household").importBytes).empty());
    const std::vector<ledger::BackupPair> after = ledger::listBackupPairs("household");
    QVERIFY(!after.front().importPath.empty());  // the imported state, with its memory
    QVERIFY(o.document.importStatement(card));   // and the file imports again
    QCOMPARE(o.state.itemAmounts[3][5][1], 1000.0f);
}

// A statement that cannot be read, or one above the size limit, is said and changes
// nothing; a damaged import memory beside a ledger keeps the ledger from replacing the one
// in memory, with its message.
void TestDocument::unreadableStatementOrMemoryChangesNothing() {
    Opened o;
    QFile bad("bad.ofx");
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("OFXHEADER:100\nDATA:OFXSGML\n\n<OFX><BANKMSGSRSV1></BANKMSGSRSV1></OFX>\n");
    bad.close();
    QVERIFY(!o.document.importStatement(QDir::current().absoluteFilePath("bad.ofx")));
    QVERIFY(!o.document.importStatement(QDir::current().absoluteFilePath("missing.csv")));
    QFile large("large.csv");
    QVERIFY(large.open(QIODevice::WriteOnly));
    QVERIFY(large.resize(qint64{51} << 20));
    large.close();
    QVERIFY(!o.document.importStatement(QDir::current().absoluteFilePath("large.csv")));
    QCOMPARE(o.prompts.asked, QStringList());
    QCOMPARE(o.prompts.told.size(), 3);
    for (const QString& told : o.prompts.told)
        QVERIFY2(told.contains("を取り込めませんでした"), qPrintable(told));
    QVERIFY(o.prompts.told.at(2).contains("上限は50MB"));
    QVERIFY(!o.state.dataDirty);
    QVERIFY(ledger::listBackupPairs("household").empty());

    // A damaged name_I: the ledger on disk is not taken.
    o.type(2, 2, 22);
    QFile memory("household_I");
    QVERIFY(memory.open(QIODevice::WriteOnly));
    memory.write("mirutecho imports 1\nfingerprints x\n");
    memory.close();
    o.prompts.told.clear();
    QVERIFY(!o.document.open("household"));
    QCOMPARE(o.prompts.told.size(), 1);
    QVERIFY2(o.prompts.told.front().contains("household_I"), qPrintable(o.prompts.told.front()));
    QCOMPARE(o.state.itemAmounts[2][2][1], 22.0f);
    // A link in its place is not followed.
    QVERIFY(QFile::remove("household_I"));
    QVERIFY(QFile::link("bad.ofx", "household_I"));
    QVERIFY(!o.document.open("household"));
}

// An import and then a crash: the recovery copy holds the days and the memory, and brings
// both back.
void TestDocument::importIsInTheRecoveryCopy() {
    Opened o;
    o.document.keepRecoveryCopies();
    QVERIFY(o.document.importStatement(writeStatement("card.csv", kMarch)));
    o.document.writeRecoveryCopy(true);
    const QString path = platform::recoveryFilePath(platform::ledgerFolderPath(), "household");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const std::optional<ledger::RecoveryCopy> copy =
        ledger::parseRecoveryCopy(file.readAll().toStdString());
    QVERIFY(copy);
    QCOMPARE(copy->importBytes, o.state.importMemory);
    QVERIFY(copy->baseImportBytes.empty());

    ledger::LedgerState again = household();
    ScriptedPrompts prompts;
    prompts.answers.push_back(true);
    LedgerDocument second(again, prompts);
    second.keepRecoveryCopies();
    second.followDiskChanges();
    QVERIFY(second.open("household"));
    QCOMPARE(prompts.asked, QStringList{"recovery"});
    QCOMPARE(again.itemAmounts[3][6][1], 1980.0f);
    QCOMPARE(again.importMemory, o.state.importMemory);
    second.save();
    QCOMPARE(memoryOf(ledger::readLedgerFiles("household").importBytes).fingerprints.items.size(),
             std::size_t{3});
}

// Two computers on one folder: one imports March and saves; the other, which imported
// April and typed a day, saves after it: both imports, the typing and the union of the
// fingerprints are on disk; and either file imports nothing new on it afterwards.
void TestDocument::importsAndTypingOfTwoComputersMerge() {
    Opened o;
    ledger::LedgerState other = household();
    ScriptedPrompts prompts;
    LedgerDocument second(other, prompts);
    second.followDiskChanges();
    QVERIFY(second.open("household"));
    second.ledgerYear = [] { return 2026; };

    const QString march = writeStatement("march.csv", kMarch);
    const QString april = writeStatement("april.csv", {"2026/04/02,電気,3000"});
    QVERIFY(o.document.importStatement(march));
    o.document.save();
    QVERIFY(second.importStatement(april));
    other.itemCodes[5][1][1] = 2;  // typed there
    other.itemAmounts[5][1][1] = 77;
    second.save();
    QCOMPARE(amountOnDisk(3, 6), 1980.0f);
    QCOMPARE(amountOnDisk(4, 2), 3000.0f);
    QCOMPARE(amountOnDisk(5, 1), 77.0f);
    const statements::ImportMemory merged =
        memoryOf(ledger::readLedgerFiles("household").importBytes);
    QCOMPARE(merged.fingerprints.items.size(), std::size_t{4});
    QCOMPARE(memoryOf(other.importMemory), merged);

    // The first computer takes it in when it looks again (nothing unsaved there).
    o.document.checkDisk();
    QCOMPARE(o.state.itemAmounts[4][2][1], 3000.0f);
    QCOMPARE(memoryOf(o.state.importMemory), merged);
    o.prompts.asked.clear();
    QVERIFY(!o.document.importStatement(april));
    QCOMPARE(o.state.itemAmounts[4][2][1], 3000.0f);
}

QTEST_GUILESS_MAIN(TestDocument)
#include "test_document.moc"
