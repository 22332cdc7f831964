// The two files of a ledger saved as one unit: processes killed at every step of a save
// and at random moments, then the files read back (never one old and one new), journals
// cut short, blocked or crafted, flushes and renames that fail, and a folder that cannot be
// flushed after the renames.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtTest>
#include <memory>
#include <random>

#include "ledger/AtomicFile.h"
#include "ledger/LedgerFiles.h"
#include "ledger/WorkingFolder.h"

using namespace ledger;

namespace {

const std::vector<std::string> kCategories = {"食費", "光熱費"};

QStringList hiddenFiles() {
    return QDir()
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)
        .filter(QRegularExpression("^\\."));
}

std::unique_ptr<LedgerState> freshLedger() {
    auto m = std::make_unique<LedgerState>();
    fillDaysInMonth(*m);
    m->ledgerName = "household";
    return m;
}

// Generation g of the ledger: the memo of 1 January in the data file and the currency word
// in the settings file both say "g<g>", and the category list grows by one name.
void setGeneration(LedgerState& m, int g, std::vector<std::string>& categories) {
    m.dayMemos[1][1] = "g" + std::to_string(g);
    m.itemCodes[1][1][1] = static_cast<uint8_t>(1 + g % 2);
    m.itemAmounts[1][1][1] = static_cast<float>(g);
    m.currencyUnit = "g" + std::to_string(g);
    categories = kCategories;
    categories.push_back("項目" + std::to_string(g % 8));
}

// The generation the two files on disk hold, read as the program reads them; -1 when they
// cannot be read, -2 when the data file and the settings file are of different saves.
int generationOnDisk() {
    const LedgerReadResult read = readLedgerFiles("household");
    if (!read.contents) return -1;
    const std::string& memo = read.contents->dayMemos[1][1];
    if (memo != read.contents->currencyUnit || memo.size() < 2) return -2;
    return std::stoi(memo.substr(1));
}

void saveGeneration(int g) {
    auto m = freshLedger();
    std::vector<std::string> categories;
    setGeneration(*m, g, categories);
    QVERIFY(saveLedgerFiles(*m, categories).ok);
}

// Runs a save of generation 2 in a child process that kills itself after `renames` files
// are in place; the files on disk hold generation 1 before.
void killSaveAfterRenames(int renames) {
    saveGeneration(1);
    const pid_t child = fork();
    if (child == 0) {
        auto m = freshLedger();
        std::vector<std::string> categories;
        setGeneration(*m, 2, categories);
        testing::killAfterRenames(renames);
        saveLedgerFiles(*m, categories);
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// A whole journal, with its checksum, naming these "temporary/target" lines.
QByteArray journalOf(const QStringList& lines) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const QString& line : lines) {
        const qsizetype slash = line.indexOf('/');
        entries.emplace_back(line.left(slash).toStdString(), line.mid(slash + 1).toStdString());
    }
    return QByteArray::fromStdString(testing::journalText(entries));
}

// The names the household's journal can have been set aside under.
QStringList setAsideJournals() {
    return QDir().entryList({".household.kzd.unusable-*.journal"},
                            QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
}

// Every regular file below folder, by its path, with its bytes.
QMap<QString, QByteArray> filesBelow(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, fileBytes(path));
    }
    return files;
}

// The ledger's files saved as generation g and their bytes.
QPair<QByteArray, QByteArray> bytesOfGeneration(int g) {
    saveGeneration(g);
    return {fileBytes("household.kzd"), fileBytes("household_L")};
}

}  // namespace

class TestSaveUnit : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<WorkingFolder> folder;

  private slots:
    void init() {
        folder = std::make_unique<WorkingFolder>();
        QVERIFY(folder->dir.isValid());
        QCOMPARE(QDir::currentPath(), folder->dir.path());
    }
    void cleanup() { folder.reset(); }

    // A save killed after its journal is on disk is finished by whatever comes next: the
    // ledger opened, the program started, or the next save into the folder (of the data
    // file alone here, which keeps the settings of the killed save).
    void killedSaveIsFinishedByWhatComesNext_data() {
        QTest::addColumn<int>("renames");
        QTest::addColumn<QString>("next");
        for (int renames : {0, 1, 2}) {
            for (const char* next : {"open", "start", "save"}) {
                QTest::newRow(qPrintable(QString("%1 renamed, %2").arg(renames).arg(next)))
                    << renames << QString(next);
            }
        }
    }
    void killedSaveIsFinishedByWhatComesNext() {
        QFETCH(int, renames);
        QFETCH(QString, next);
        killSaveAfterRenames(renames);
        QVERIFY(QFile::exists(".household.kzd.journal"));
        // The settings file is renamed first: after one rename a listing of *.kzd still
        // shows the old data file, and a new ledger would not be listed yet.
        if (next == "start") {
            QVERIFY(readStartupFile().missing);
            QVERIFY(!QFile::exists(".household.kzd.journal"));
        } else if (next == "save") {
            auto m = freshLedger();
            m->dayMemos[1][1] = "g2";
            QVERIFY(saveLedgerData(*m).ok);
        }
        QCOMPARE(generationOnDisk(), 2);
        QCOMPARE(hiddenFiles(), QStringList());  // no journal, no temporary file
    }

    // A ledger with an import memory saves three files as one unit: a save killed before or
    // after its journal leaves the three of one generation, never the days of one save and
    // the fingerprints of another; the journal of the unit may name name_I.
    void importMemoryIsPartOfTheUnit_data() {
        QTest::addColumn<int>("temporaries");  // killed before the journal, or
        QTest::addColumn<int>("renames");      // after it, with this many files in place
        QTest::newRow("two of three written") << 2 << -1;
        QTest::newRow("journal, none renamed") << -1 << 0;
        QTest::newRow("import memory renamed") << -1 << 1;
        QTest::newRow("two renamed") << -1 << 2;
    }
    void importMemoryIsPartOfTheUnit() {
        QFETCH(int, temporaries);
        QFETCH(int, renames);
        const auto save = [](int g) {
            auto m = freshLedger();
            std::vector<std::string> categories;
            setGeneration(*m, g, categories);
            m->importMemory = "imports g" + std::to_string(g) + "\n";
            return saveLedgerFiles(*m, categories);
        };
        QVERIFY(save(1).ok);
        QCOMPARE(fileBytes("household_I"), QByteArray("imports g1\n"));
        const pid_t child = fork();
        if (child == 0) {
            if (temporaries >= 0) testing::killAfterTemporaries(temporaries);
            if (renames >= 0) testing::killAfterRenames(renames);
            save(2);
            _exit(0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        const int expected = renames >= 0 ? 2 : 1;  // decided once the journal is on disk
        QCOMPARE(generationOnDisk(), expected);
        const LedgerReadResult read = readLedgerFiles("household");
        QCOMPARE(read.importBytes, "imports g" + std::to_string(expected) + "\n");
        QCOMPARE(read.contents->importMemory, read.importBytes);
        QCOMPARE(setAsideJournals(), QStringList());
        if (renames >= 0) QCOMPARE(hiddenFiles(), QStringList());  // the journal finished
    }

    // Saves killed at random moments, again and again: what the next start reads is always
    // one whole save, never the data of one and the settings of another.
    void randomKillsNeverLeaveAMixedPair() {
        std::mt19937 random(20260229);
        saveGeneration(0);
        int lastSeen = 0;
        for (int run = 1; run <= 150; ++run) {
            int ready[2];
            QCOMPARE(pipe2(ready, O_CLOEXEC), 0);
            const pid_t child = fork();
            if (child == 0) {
                close(ready[0]);
                auto m = freshLedger();
                std::vector<std::string> categories;
                for (int g = run * 1000;; ++g) {
                    setGeneration(*m, g, categories);
                    saveLedgerFiles(*m, categories);
                    if (g == run * 1000) (void)!write(ready[1], "r", 1);  // one save done
                }
            }
            close(ready[1]);
            char byte;
            // Half of the kills land in the first save, before it has said anything.
            if (run % 2 == 0) QCOMPARE(read(ready[0], &byte, 1), ssize_t(1));
            close(ready[0]);
            usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
            kill(child, SIGKILL);
            QCOMPARE(waitpid(child, nullptr, 0), child);

            readStartupFile();  // what the next start does first
            const int seen = generationOnDisk();
            QVERIFY2(seen >= 0, qPrintable(QString("run %1: %2").arg(run).arg(seen)));
            QVERIFY(seen == lastSeen || seen >= run * 1000);
            lastSeen = seen;
        }
        saveGeneration(1);
        QCOMPARE(hiddenFiles(), QStringList());  // the next save leaves nothing behind
    }

    // Either file refused or failing, or a flush failing before the journal is on disk:
    // neither is replaced, both flags stay set, and the next read finds the old files.
    void failureBeforeTheJournalReplacesNothing_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("file");
        QTest::newRow("data file's write fails") << "write"
                                                 << "household.kzd";
        QTest::newRow("settings file is a folder") << "folder"
                                                   << "household_L";
        QTest::newRow("too many categories") << "categories"
                                             << "household_L";
        QTest::newRow("data file's flush fails") << "data flush"
                                                 << "household.kzd";
        QTest::newRow("settings file's flush fails") << "settings flush"
                                                     << "household_L";
        QTest::newRow("journal's flush fails") << "journal flush"
                                               << "household.kzd";
        QTest::newRow("flush of the journal's name fails") << "journal name"
                                                           << "household.kzd";
    }
    void failureBeforeTheJournalReplacesNothing() {
        QFETCH(QString, fault);
        QFETCH(QString, file);
        saveGeneration(1);
        const QByteArray data = fileBytes("household.kzd");
        const QByteArray settings = fileBytes("household_L");
        auto m = freshLedger();
        std::vector<std::string> categories;
        setGeneration(*m, 2, categories);
        if (fault == "write") testing::failNextWriteAfter(10);
        if (fault == "folder") {
            QVERIFY(QFile::remove("household_L"));
            QVERIFY(QDir().mkdir("household_L"));
        }
        if (fault == "categories") categories.resize(11, "c");
        // The data file's temporary file is written first.
        if (fault == "data flush") testing::failNextFileSync(testing::FileSync::Temporary, EIO);
        if (fault == "settings flush")
            testing::failNextFileSync(testing::FileSync::Temporary, EIO, 2);
        if (fault == "journal flush") testing::failNextFileSync(testing::FileSync::Journal, EIO);
        if (fault == "journal name")
            testing::failNextFileSync(testing::FileSync::JournalFolderEntry, EIO);
        m->dataDirty = m->settingsDirty = true;
        const SaveResult result = saveLedgerFiles(*m, categories);
        QVERIFY(!result.ok);
        QCOMPARE(QString::fromStdString(result.error.file), file);
        QVERIFY(m->dataDirty && m->settingsDirty);
        QCOMPARE(fileBytes("household.kzd"), data);
        if (fault != "folder") QCOMPARE(fileBytes("household_L"), settings);
        QCOMPARE(hiddenFiles(), QStringList());
        if (fault != "folder") QCOMPARE(generationOnDisk(), 1);
    }

    // A rename into place that fails: when it is the first, nothing was replaced, and the
    // save reported as failed leaves no journal that the next read would finish; when one
    // file is in place already, the journal stays and the next read finishes the save.
    void failedRename_data() {
        QTest::addColumn<int>("nth");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("nextRead");
        // The settings file is renamed first.
        QTest::newRow("first rename: nothing replaced") << 1 << "household_L" << 1;
        QTest::newRow("second rename: the journal finishes it") << 2 << "household.kzd" << 2;
    }
    void failedRename() {
        QFETCH(int, nth);
        QFETCH(QString, file);
        QFETCH(int, nextRead);
        saveGeneration(1);
        auto m = freshLedger();
        std::vector<std::string> categories;
        setGeneration(*m, 2, categories);
        m->dataDirty = m->settingsDirty = true;
        testing::failNextRename(nth, EIO);
        const SaveResult result = saveLedgerFiles(*m, categories);
        QVERIFY(!result.ok);
        QCOMPARE(QString::fromStdString(result.error.file), file);
        QCOMPARE(QString::fromStdString(result.error.reason),
                 QString("ファイルを置き換えられません"));
        QVERIFY(m->dataDirty && m->settingsDirty);
        QCOMPARE(QFile::exists(".household.kzd.journal"), nth > 1);
        QCOMPARE(generationOnDisk(), nextRead);
        QCOMPARE(hiddenFiles(), QStringList());
    }

    // A journal cut short was never decided: the old files stay and it goes, whatever a
    // power cut left in it. A journal of a file the program does not write stays untouched.
    void journalsCutShortOrForeign_data() {
        QTest::addColumn<QByteArray>("journal");
        const QByteArray temporaries =
            ".household.kzd.1-0.tmp/household.kzd\n.household_L.1-1.tmp/household_L\n";
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header cut") << QByteArray("mirutecho repl");
        QTest::newRow("no end line") << "mirutecho replacement 1\n" + temporaries;
        QTest::newRow("wrong checksum")
            << "mirutecho replacement 1\n" + temporaries + "end 0000000000000000\n";
        QTest::newRow("blocks of nothing") << QByteArray(4096, '\0');
        QTest::newRow("larger than any journal") << QByteArray(1 << 20, 'x');
    }
    void journalsCutShortOrForeign() {
        QFETCH(QByteArray, journal);
        saveGeneration(1);
        // Temporary files of a running process (pid 1), which nothing removes.
        writeBytes(".household.kzd.1-0.tmp", "new data");
        writeBytes(".household_L.1-1.tmp", "new settings");
        writeBytes(".household.kzd.journal", journal);
        writeBytes(".notes.journal", journal);  // another program's
        QCOMPARE(generationOnDisk(), 1);
        QVERIFY(!QFile::exists(".household.kzd.journal"));
        QCOMPARE(fileBytes(".household_L.1-1.tmp"), QByteArray("new settings"));
        readStartupFile();
        saveGeneration(2);
        QCOMPARE(fileBytes(".notes.journal"), journal);
    }

    // A journal whose files cannot be put in place blocks reading and saving the ledger,
    // with a reason, until they can.
    void journalWhoseFilesCannotBePutInPlaceBlocks() {
        // A decided save, killed before its renames; then its settings file becomes a
        // folder with something in it, which no rename can replace.
        killSaveAfterRenames(0);
        // Its temporary files stay while the journal names them, however old they are.
        for (const QString& name : QDir().entryList({".*.tmp"}, QDir::Files | QDir::Hidden))
            makeOlder(name, 2 * kLeftoverTemporarySeconds);
        QVERIFY(QFile::remove("household_L"));
        QVERIFY(QDir().mkpath("household_L/inside"));
        const LedgerReadResult read = readLedgerFiles("household");
        QVERIFY(!read.contents);
        QCOMPARE(QString::fromStdString(read.error.file), QString("household.kzd"));
        QCOMPARE(QString::fromStdString(read.error.reason),
                 QString("前回の保存が途中で止まったままです"));
        QVERIFY(ledgerFilesExist("household"));
        auto m = freshLedger();
        const SaveResult data = saveLedgerData(*m);
        QVERIFY(!data.ok);
        QCOMPARE(QString::fromStdString(data.error.reason),
                 QString("前回の保存が途中で止まったままです"));
        // Once the way is clear, the decided save is finished.
        QVERIFY(QDir("household_L").removeRecursively());
        QCOMPARE(generationOnDisk(), 2);
    }

    // A journal may name only the ledger's own two files and their temporary files: one that
    // names anything else, however whole, is set aside beside them (never followed, never
    // removed) and said once; the ledger then opens and saves as usual. The first row is a
    // journal the program wrote, finished as ever.
    void craftedJournalsAreSetAside_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("next");
        const QList<QPair<const char*, QStringList>> journals = {
            {"the ledger's own",
             {".household.kzd.1-0.tmp/household.kzd", ".household_L.1-1.tmp/household_L"}},
            {"the folder above", {"....1-0.tmp/.."}},
            {"the backups folder", {".backups.1-0.tmp/backups"}},
            {"help.txt", {".help.txt.1-0.tmp/help.txt"}},
            {"an absolute path", {".household.kzd.1-0.tmp/OUTSIDE/household.kzd"}},
            {"another ledger's data file", {".other.kzd.1-0.tmp/other.kzd"}},
            {"another ledger's settings file beside its own",
             {".household.kzd.1-0.tmp/household.kzd", ".other_L.1-1.tmp/other_L"}},
            {"another file's temporary file", {".other.kzd.1-0.tmp/household.kzd"}},
        };
        for (const auto& [name, lines] : journals) {
            for (const char* next : {"open", "save"})
                QTest::newRow(qPrintable(QString("%1, %2").arg(name, next))) << lines << next;
        }
    }
    void craftedJournalsAreSetAside() {
        QFETCH(QStringList, lines);
        QFETCH(QString, next);
        const bool ownJournal = QTest::currentDataTag() == QString("the ledger's own, ") + next;
        QTemporaryDir outside;
        writeBytes(outside.filePath("household.kzd"), "outside");
        lines.replaceInStrings("OUTSIDE", outside.path());
        const auto [newData, newSettings] = bytesOfGeneration(2);
        saveGeneration(1);
        writeBytes("help.txt", "help");
        writeBytes("other.kzd", "other data");
        writeBytes("other_L", "other settings");
        QVERIFY(QDir().mkpath("backups/household"));
        writeBytes("backups/household/kept", "kept");
        // The temporary files named, of a running process (pid 1): nothing else removes them.
        for (const QString& line : lines) {
            const QString temporary = line.left(line.indexOf('/'));
            writeBytes(temporary, !ownJournal                         ? "planted"
                                  : temporary.contains("household_L") ? newSettings
                                                                      : newData);
        }
        const QByteArray journal = journalOf(lines);
        writeBytes(".household.kzd.journal", journal);
        QMap<QString, QByteArray> before = filesBelow(".");
        before.insert(outside.filePath("household.kzd"), "outside");

        int generation = 2;
        if (next == "save") {
            saveGeneration(3);
            generation = 3;
        } else if (!ownJournal) {
            generation = 1;
        }
        QCOMPARE(generationOnDisk(), generation);
        QVERIFY(!QFile::exists(".household.kzd.journal"));
        const std::vector<SetAsideJournal> told = takeSetAsideJournals();
        QMap<QString, QByteArray> after = filesBelow(".");
        after.insert(outside.filePath("household.kzd"),
                     fileBytes(outside.filePath("household.kzd")));
        for (const char* file : {"./household.kzd", "./household_L", "./.household.kzd.journal"})
            before.remove(file), after.remove(file);
        if (ownJournal) {
            QCOMPARE(told.size(), std::size_t(0));
            QVERIFY(setAsideJournals().isEmpty());
            for (const QString& line : lines) before.remove("./" + line.left(line.indexOf('/')));
            QCOMPARE(after, before);
            return;
        }
        const QStringList aside = setAsideJournals();
        QCOMPARE(aside.size(), 1);
        QCOMPARE(fileBytes(aside[0]), journal);
        QCOMPARE(told.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(told[0].journal), QString(".household.kzd.journal"));
        QCOMPARE(QString::fromStdString(told[0].movedTo), aside[0]);
        // Nothing but the ledger's two files changed: every planted file is where it was.
        after.remove("./" + aside[0]);
        QCOMPARE(after, before);
        QVERIFY(QFileInfo("backups").isDir());
        // Once set aside, the journal is not looked at again.
        saveGeneration(4);
        QCOMPARE(generationOnDisk(), 4);
        QCOMPARE(takeSetAsideJournals().size(), std::size_t(0));
        QCOMPARE(setAsideJournals(), aside);
    }

    // A journal that is not a regular file is set aside unopened, as it is: a FIFO is not
    // waited for, a folder does not block every save, a link is not followed (to a journal
    // elsewhere naming the ledger's temporary files, or nowhere).
    void journalsThatAreNoFilesAreSetAside_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("next");
        for (const char* kind : {"FIFO", "folder", "link to a journal", "link to nowhere"}) {
            for (const char* next : {"open", "start", "save"})
                QTest::newRow(qPrintable(QString("%1, %2").arg(kind, next))) << kind << next;
        }
    }
    void journalsThatAreNoFilesAreSetAside() {
        QFETCH(QString, kind);
        QFETCH(QString, next);
        const auto [newData, newSettings] = bytesOfGeneration(2);
        saveGeneration(1);
        writeBytes(".household.kzd.1-0.tmp", newData);
        writeBytes(".household_L.1-1.tmp", newSettings);
        QTemporaryDir outside;
        const QString elsewhere = outside.filePath("journal");
        writeBytes(elsewhere, journalOf({".household.kzd.1-0.tmp/household.kzd",
                                         ".household_L.1-1.tmp/household_L"}));
        const char* journal = ".household.kzd.journal";
        if (kind == "FIFO") QCOMPARE(mkfifo(journal, 0600), 0);
        if (kind == "folder") QVERIFY(QDir().mkpath(QString(journal) + "/inside"));
        if (kind == "link to a journal") QCOMPARE(symlink(qPrintable(elsewhere), journal), 0);
        if (kind == "link to nowhere") QCOMPARE(symlink("gone", journal), 0);
        struct stat planted {};
        QCOMPARE(lstat(journal, &planted), 0);

        if (next == "start") QVERIFY(readStartupFile().missing);
        if (next == "save") saveGeneration(3);
        QCOMPARE(generationOnDisk(), next == "save" ? 3 : 1);
        const QStringList aside = setAsideJournals();
        QCOMPARE(aside.size(), 1);
        struct stat moved {};
        QCOMPARE(lstat(qPrintable(aside[0]), &moved), 0);
        QCOMPARE(moved.st_ino, planted.st_ino);  // the very same, renamed
        QCOMPARE(moved.st_mode & S_IFMT, planted.st_mode & S_IFMT);
        QVERIFY(!pathExists(journal));
        const std::vector<SetAsideJournal> told = takeSetAsideJournals();
        QCOMPARE(told.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(told[0].movedTo), aside[0]);
        // Nothing it leads to was read or renamed.
        QCOMPARE(fileBytes(".household.kzd.1-0.tmp"), newData);
        QCOMPARE(fileBytes(".household_L.1-1.tmp"), newSettings);
        QCOMPARE(fileBytes(elsewhere), journalOf({".household.kzd.1-0.tmp/household.kzd",
                                                  ".household_L.1-1.tmp/household_L"}));
    }

    // Links that lead to files of other names in one folder are saved each on its own, so
    // that no journal names files that are not one ledger's pair: a save killed half-way
    // leaves nothing the next read would have to set aside.
    void savedThroughLinksOfOtherNamesLeavesNoJournal() {
        saveGeneration(1);
        QVERIFY(QFile::rename("household.kzd", "a.kzd"));
        QVERIFY(QFile::rename("household_L", "b_L"));
        QCOMPARE(symlink("a.kzd", "household.kzd"), 0);
        QCOMPARE(symlink("b_L", "household_L"), 0);
        const pid_t child = fork();
        if (child == 0) {
            auto m = freshLedger();
            std::vector<std::string> categories;
            setGeneration(*m, 2, categories);
            testing::killAfterRenames(1);
            _exit(saveLedgerFiles(*m, categories).ok ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QCOMPARE(generationOnDisk(), 2);
        QCOMPARE(takeSetAsideJournals().size(), std::size_t(0));
        QCOMPARE(hiddenFiles(), QStringList());
        QVERIFY(QFileInfo("household.kzd").isSymLink() && QFileInfo("household_L").isSymLink());
    }

    // When the folder cannot be flushed after the renames, the new files are in place but
    // the save is no success: it says so, and the flags stay set.
    void folderThatCannotBeFlushedIsNoSuccess_data() {
        QTest::addColumn<bool>("data");
        QTest::addColumn<bool>("settings");
        QTest::newRow("both files") << true << true;
        QTest::newRow("data file") << true << false;
        QTest::newRow("settings file") << false << true;
    }
    void folderThatCannotBeFlushedIsNoSuccess() {
        QFETCH(bool, data);
        QFETCH(bool, settings);
        saveGeneration(1);
        auto m = freshLedger();
        std::vector<std::string> categories;
        setGeneration(*m, 2, categories);
        m->dataDirty = m->settingsDirty = true;
        testing::failNextFolderSync(EIO);
        const SaveResult result = saveLedgerFiles(*m, categories, data, settings);
        QVERIFY(!result.ok);
        QCOMPARE(QString::fromStdString(result.error.file), data ? "household.kzd" : "household_L");
        QCOMPARE(
            QString::fromStdString(result.error.reason),
            QString("新しいファイルに置き換えましたが、まだディスクに書き込まれていないかもしれ"
                    "ません"));
        QVERIFY(m->dataDirty && m->settingsDirty);
        const LedgerReadResult read = readLedgerFiles("household");
        QVERIFY(read.contents);
        QCOMPARE(read.contents->dayMemos[1][1], std::string(data ? "g2" : "g1"));
        QCOMPARE(read.contents->currencyUnit, std::string(settings ? "g2" : "g1"));
        QCOMPARE(hiddenFiles(), QStringList());
        // The next save goes through.
        QVERIFY(saveLedgerFiles(*m, categories, data, settings).ok);
    }
};

QTEST_GUILESS_MAIN(TestSaveUnit)
#include "test_saveunit.moc"
