// The program's folder: created and entered before any file is read, the help file put in
// once, one program per folder; and the command line around it. The program itself runs
// as a second process where the test needs one.
#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>

#include "SampleLedgers.h"
#include "ledger/LedgerFiles.h"
#include "ledger/LedgerState.h"
#include "ledger/Recovery.h"
#include "platform/CommandLine.h"
#include "platform/LedgerFolder.h"
#include "platform/RecoveryFiles.h"

using samples::fileBytes;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The program, started offscreen on a folder (or with other arguments, or through another
// program that execs it); it runs until killed.
struct RunningProgram {
    QProcess process;
    explicit RunningProgram(const QString& folder)
        : RunningProgram({QStringLiteral("--folder"), folder}) {}
    explicit RunningProgram(
        const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        const QString& program = QStringLiteral(MIRUTE_BINARY)) {
        process.setProgram(program);
        process.setArguments(arguments);
        process.setProcessEnvironment(environment);
        process.start();
    }
    ~RunningProgram() {
        process.kill();
        process.waitForFinished();
    }
};

// Whether a path given as bytes exists, and the names in a folder as bytes: the
// names tested here are not text, which Qt's file classes would change.
bool existsBytes(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0;
}

QByteArray currentPath() {
    char* path = ::getcwd(nullptr, 0);
    QByteArray bytes(path);
    std::free(path);
    return bytes;
}

// Removes a folder and all in it when it goes: QTemporaryDir cannot remove names that are
// not text.
struct RemovedTree {
    QByteArray folder;
    ~RemovedTree() {
        ::nftw(
            folder.constData(),
            [](const char* path, const struct stat*, int, FTW*) { return ::remove(path); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
};

QList<QByteArray> namesIn(const QByteArray& folder) {
    QList<QByteArray> names;
    DIR* dir = ::opendir(folder.constData());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") names << name;
    }
    ::closedir(dir);
    return names;
}

// The lock of a folder in a folder of locks: named by the SHA-256 of the folder's
// "<device>:<inode>", as stat gives them.
QString lockIn(const QString& locks, const QByteArray& folder) {
    struct stat info {};
    if (::stat(folder.constData(), &info) != 0) return {};
    const QByteArray identity =
        QByteArray::number(quint64(info.st_dev)) + ':' + QByteArray::number(quint64(info.st_ino));
    const QByteArray key = QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex();
    return locks + "/" + QString::fromLatin1(key) + ".lock";
}

// Mounts folder onto target with "mount --bind" for as long as it lives, and unmounts it
// when it goes, lazily where a process still works in it. reason says why mounting was
// not possible when mounted is false.
struct BindMount {
    QString target;
    bool mounted = false;
    QString reason;
    BindMount(const QString& folder, const QString& to) : target(to) {
        QProcess mount;
        mount.setProcessChannelMode(QProcess::MergedChannels);
        mount.start(QStringLiteral("mount"), {QStringLiteral("--bind"), folder, target});
        if (!mount.waitForFinished(10000)) {
            reason = QStringLiteral("mount could not be run: ") + mount.errorString();
        } else if (mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0) {
            reason = QStringLiteral(
                         "mount --bind is not permitted here (it needs root or CAP_SYS_ADMIN, "
                         "and a container may forbid it): ") +
                     QString::fromLocal8Bit(mount.readAll()).trimmed();
        } else {
            mounted = true;
        }
    }
    ~BindMount() {
        if (!mounted) return;
        if (QProcess::execute(QStringLiteral("umount"), {target}) != 0) {
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("--lazy"), target});
        }
    }
};

// The pid that a lock file names on its first line.
qint64 pidIn(const QString& lock) { return fileBytes(lock).split('\n').value(0).toLongLong(); }

// The line a second start writes to its standard error about the folder ("mirutecho: "
// and the message), or all it wrote when it ended or wrote none. The start that is
// refused then waits for its message box to be answered, and is killed.
QString folderErrorLine(const QStringList& arguments, const QString& workingDirectory) {
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.setReadChannel(QProcess::StandardError);
    process.start(QStringLiteral(MIRUTE_BINARY), arguments);
    QByteArray error;
    const auto line = [&] {
        const qsizetype start = error.indexOf("mirutecho: ");
        const qsizetype end = start < 0 ? -1 : error.indexOf('\n', start);
        return end < 0 ? QByteArray() : error.mid(start, end - start);
    };
    while (line().isEmpty() && process.waitForReadyRead(10000)) {
        error += process.readAllStandardError();
    }
    process.kill();
    process.waitForFinished();
    return QString::fromUtf8(line().isEmpty() ? error : line());
}

const QString kInUse = QStringLiteral("ミルテ帳はこのフォルダでもう起動しています。");

// A ledger of one category written into folder by the ledger core's writers.
void writeLedgerIn(const QString& folder, const std::string& name) {
    const QString previous = QDir::currentPath();
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir::setCurrent(folder));
    ledger::LedgerState m = samples::ledger(name);
    m.currencyUnit = "円";
    QVERIFY(ledger::saveLedgerData(m).ok);
    QVERIFY(ledger::saveLedgerSettings(m, {"食費"}).ok);
    QVERIFY(QDir::setCurrent(previous));
}

// The current directory of a running process.
QString workingDirectoryOf(const QProcess& process) {
    return QFileInfo(QStringLiteral("/proc/%1/cwd").arg(process.processId())).symLinkTarget();
}

}  // namespace

class TestLedgerFolder : public QObject {
    Q_OBJECT

    QString startDir;
    // Each test has a runtime folder of its own, which the programs it starts inherit.
    std::unique_ptr<QTemporaryDir> runtime;
    QByteArray savedRuntime;

    QString lockOf(const QByteArray& folder) const {
        return lockIn(runtime->filePath("mirutecho"), folder);
    }
    QString lockOf(const QString& folder) const { return lockOf(QFile::encodeName(folder)); }

  private slots:
    void initTestCase() { savedRuntime = qgetenv("XDG_RUNTIME_DIR"); }
    void init() {
        startDir = QDir::currentPath();
        runtime = std::make_unique<QTemporaryDir>();
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime->path()));
    }
    void cleanup() {
        QDir::setCurrent(startDir);
        if (savedRuntime.isNull()) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            qputenv("XDG_RUNTIME_DIR", savedRuntime);
        }
        runtime.reset();
    }

    void defaultFolder_data() {
        QTest::addColumn<QByteArray>("dataHome");
        QTest::addColumn<QString>("expected");
        const QString home = QDir::homePath();
        QTest::newRow("XDG_DATA_HOME") << QByteArray("/srv/data/") << "/srv/data/mirutecho";
        QTest::newRow("unset") << QByteArray() << home + "/.local/share/mirutecho";
        QTest::newRow("relative is ignored")
            << QByteArray("data") << home + "/.local/share/mirutecho";
    }
    void defaultFolder() {
        QFETCH(QByteArray, dataHome);
        QFETCH(QString, expected);
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome);
        QCOMPARE(platform::defaultLedgerFolder(), expected);
        qputenv("XDG_DATA_HOME", saved);
    }

    void freshFolderIsCreatedEnteredAndGivenTheHelpFile() {
        QTemporaryDir top;
        const QString folder = top.filePath(QStringLiteral("a/b"));
        const platform::LedgerFolder result = platform::enterLedgerFolder(folder);
        QVERIFY2(result.lock, qPrintable(result.error));
        QCOMPARE(QDir::currentPath(), folder);
        const QByteArray help = fileBytes(folder + "/help.txt");
        QVERIFY(help.startsWith("ミルテ帳　ヘルプ"));
        QVERIFY(QFileInfo(folder + "/help.txt").permissions() & QFile::WriteOwner);
    }

    // A relative folder is taken from the directory the program starts in; its lock lies in
    // the runtime folder, named by the folder's real path, none is made in the folder, and
    // the lock goes when the program ends although the current directory moved; also where
    // the folder's name is not text.
    void lockLiesOutsideTheFolder_data() {
        QTest::addColumn<QByteArray>("folder");
        QTest::newRow("text") << QByteArray("rel/sub");
        QTest::newRow("not UTF-8") << QByteArray("rel/\xff\xfe-bad");
    }
    void lockLiesOutsideTheFolder() {
        QFETCH(QByteArray, folder);
        QTemporaryDir top;
        const RemovedTree removed{QFile::encodeName(top.path())};
        QVERIFY(QDir::setCurrent(top.path()));
        const QByteArray path = QFile::encodeName(top.path()) + "/" + folder;
        QString lockPath;
        {
            const platform::LedgerFolder result = platform::enterLedgerFolder(folder);
            QVERIFY2(result.lock, qPrintable(result.error));
            QCOMPARE(currentPath(), path);
            lockPath = result.lock->fileName();
            QCOMPARE(lockPath, lockOf(path));
            QVERIFY(QFileInfo::exists(lockPath));
            QCOMPARE(namesIn(path), QList<QByteArray>{"help.txt"});
        }
        QVERIFY(!QFileInfo::exists(lockPath));
        QCOMPARE(namesIn(path), QList<QByteArray>{"help.txt"});
    }

    // The lock is taken without waiting for its flush to the disk, which waits behind every
    // other program's writes on a busy disk: with the flush held, the folder is entered and
    // locked, the lock's file names this program, and the flush follows when let go.
    void lockIsTakenBeforeItsFlush() {
        QTemporaryDir top;
        platform::testing::holdLockFlushes(true);
        const auto release = qScopeGuard([] { platform::testing::holdLockFlushes(false); });
        std::future<platform::LedgerFolder> entering = std::async(
            std::launch::async, [&top] { return platform::enterLedgerFolder(top.filePath("f")); });
        QVERIFY(entering.wait_for(std::chrono::seconds(30)) == std::future_status::ready);
        const platform::LedgerFolder result = entering.get();
        QVERIFY2(result.lock, qPrintable(result.error));
        QVERIFY(fileBytes(result.lock->fileName())
                    .startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
        QTRY_COMPARE(platform::testing::lockFlushesHeld(), 1);
        platform::testing::holdLockFlushes(false);
        QTRY_COMPARE(platform::testing::lockFlushesHeld(), 0);
    }

    // Started as the desktop menu starts it, with no option: the default folder is made and
    // used.
    void startWithoutOptionsUsesTheDefaultFolder_data() {
        QTest::addColumn<bool>("dataHome");  // XDG_DATA_HOME set, or only HOME
        QTest::newRow("XDG_DATA_HOME") << true;
        QTest::newRow("HOME") << false;
    }
    void startWithoutOptionsUsesTheDefaultFolder() {
        QFETCH(bool, dataHome);
        QTemporaryDir top;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", top.filePath("home"));
        if (dataHome) {
            env.insert("XDG_DATA_HOME", top.filePath("data"));
        } else {
            env.remove("XDG_DATA_HOME");
        }
        const QString folder =
            top.filePath(dataHome ? "data/mirutecho" : "home/.local/share/mirutecho");
        RunningProgram program(QStringList{}, env);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(folder + "/help.txt") ||
                                     program.process.state() == QProcess::NotRunning,
                                 10000);
        QVERIFY2(program.process.state() == QProcess::Running,
                 program.process.readAllStandardError().constData());
        QVERIFY(QFileInfo::exists(lockOf(folder)));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"help.txt"});
    }

    // SIGTERM, SIGHUP or SIGINT while a box of the start is open, before any ledger is shown,
    // ends the program at once, with 0 as at any session end: the box that says the
    // folder is in use, the one about a file given that is not a ledger, the one about a
    // ledger the startup file names that cannot be read, and the question whether to
    // restore unsaved work, whose copy stays to be offered again.
    void startBoxEndsAtSignal_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("signal");
        const std::pair<const char*, int> kSignals[] = {
            {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
        for (const char* box :
             {"folder in use", "not a ledger", "unreadable ledger", "recovery question"}) {
            for (const auto& [name, signo] : kSignals)
                QTest::addRow("%s, %s", box, name) << QString::fromLatin1(box) << signo;
        }
    }
    void startBoxEndsAtSignal() {
        QFETCH(QString, box);
        QFETCH(int, signal);
        QTemporaryDir top;
        const QString folder = top.filePath("ledger");
        QVERIFY(QDir().mkdir(folder));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", top.filePath("data"));
        env.insert("XDG_STATE_HOME", top.filePath("state"));
        std::unique_ptr<RunningProgram> first;
        QStringList arguments{"--folder", folder};
        QString said;  // what the program writes to standard error before its box
        QString copy;  // the recovery copy offered
        if (box == "folder in use") {
            first = std::make_unique<RunningProgram>(arguments, env);
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(folder + "/help.txt"), 10000);
            said = kInUse;
        } else if (box == "not a ledger") {
            writeFile(top.filePath("notes.txt"), "notes");
            arguments = QStringList{top.filePath("notes.txt")};
            said = QStringLiteral("は家計簿のファイル");
        } else if (box == "unreadable ledger") {
            writeFile(folder + "/M_sys", "1,\"gone\"\r\n");
        } else {
            writeLedgerIn(folder, "household");
            writeFile(folder + "/M_sys", "1,\"household\"\r\n");
            ledger::LedgerState typed = samples::ledger("household");
            typed.currencyUnit = "円";
            typed.categoryNames = {"食費"};
            typed.itemCodes[3][1][1] = 1;
            typed.itemAmounts[3][1][1] = 555;
            const QString real = QFileInfo(folder).canonicalFilePath();
            const QByteArray savedState = qgetenv("XDG_STATE_HOME");
            qputenv("XDG_STATE_HOME", QFile::encodeName(top.filePath("state")));
            copy = platform::recoveryFilePath(real, "household");
            qputenv("XDG_STATE_HOME", savedState);
            QVERIFY(QDir().mkpath(QFileInfo(copy).path()));
            writeFile(copy,
                      QByteArray::fromStdString(ledger::formatRecoveryCopy(
                          ledger::recoveryCopyOf(typed, QFile::encodeName(real).toStdString()))));
        }
        const QByteArray copyBytes = fileBytes(copy);

        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(MIRUTE_BINARY), arguments);
        QVERIFY(program.waitForStarted());
        if (said.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(folder + "/help.txt"), 10000);
            QTest::qWait(300);  // the box is up
        } else {
            QString err;
            QTRY_VERIFY_WITH_TIMEOUT(
                (err += QString::fromUtf8(program.readAllStandardError())).contains(said), 10000);
        }
        QCOMPARE(program.state(), QProcess::Running);
        ::kill(static_cast<pid_t>(program.processId()), signal);
        QVERIFY2(program.waitForFinished(3000), "still running after the signal");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        if (!copy.isEmpty()) {
            QCOMPARE(fileBytes(copy), copyBytes);
            QVERIFY(!QFileInfo::exists(folder + "/backups/household"));
        }
        if (first) QCOMPARE(first->process.state(), QProcess::Running);
    }

    // A folder name that is not UTF-8 is made and used byte for byte. QProcess hands over
    // its arguments as text, so the shell passes the bytes.
    void folderNameThatIsNotUtf8() {
        QTemporaryDir top;
        const RemovedTree removed{QFile::encodeName(top.path())};  // once the program is gone
        const QByteArray ledgers = QFile::encodeName(top.path()) + "/ledgers";
        const QByteArray folder = ledgers + "/\xff\xfe-bad";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MIRUTE", QStringLiteral(MIRUTE_BINARY));
        RunningProgram program(
            {"-c", "cd \"$1\" && exec \"$MIRUTE\" --folder \"$(printf 'ledgers/\\377\\376-bad')\"",
             "sh", top.path()},
            env, "/bin/sh");
        // Whatever its name, the folder made is the one in ledgers that holds a help file.
        const auto made = [&] {
            const QList<QByteArray> names = namesIn(ledgers);
            return names.size() == 1 && existsBytes(ledgers + "/" + names[0] + "/help.txt");
        };
        QTRY_VERIFY_WITH_TIMEOUT(made() || program.process.state() == QProcess::NotRunning, 10000);
        QVERIFY2(program.process.state() == QProcess::Running,
                 program.process.readAllStandardError().constData());
        QCOMPARE(namesIn(ledgers), QList<QByteArray>{"\xff\xfe-bad"});
        QCOMPARE(pidIn(lockOf(folder)), program.process.processId());
        QCOMPARE(namesIn(folder), QList<QByteArray>{"help.txt"});

        // Its lock holds there as anywhere, and is taken over once the program is killed.
        QVERIFY(!platform::enterLedgerFolder(folder).lock);
        program.process.kill();
        QVERIFY(program.process.waitForFinished());
        const platform::LedgerFolder after = platform::enterLedgerFolder(folder);
        QVERIFY2(after.lock, qPrintable(after.error));
        QCOMPARE(currentPath(), folder);
    }

    void helpFileTheUserHasIsKept() {
        QTemporaryDir folder;
        writeFile(folder.filePath("help.txt"), "my own notes");
        QVERIFY(QFile::link(folder.filePath("nowhere"), folder.filePath("dangling")));
        {
            const platform::LedgerFolder result = platform::enterLedgerFolder(folder.path());
            QVERIFY(result.lock);
        }
        QCOMPARE(fileBytes(folder.filePath("help.txt")), QByteArray("my own notes"));

        // A help.txt that is a link to nowhere is the user's too: nothing is written through it.
        QTemporaryDir other;
        QVERIFY(QFile::link(other.filePath("elsewhere.txt"), other.filePath("help.txt")));
        QVERIFY(platform::enterLedgerFolder(other.path()).lock);
        QVERIFY(!QFileInfo::exists(other.filePath("elsewhere.txt")));
        QVERIFY(QFileInfo(other.filePath("help.txt")).isSymLink());
    }

    void unusableFolderIsRefusedAndNothingChanges_data() {
        QTest::addColumn<QString>("folder");  // relative to a temporary folder holding "file"
        QTest::addColumn<QString>("message");
        QTest::newRow("a file") << "file"
                                << "」はフォルダではありません。";
        QTest::newRow("below a file") << "file/sub"
                                      << "」を作れませんでした。";
        // /proc cannot be written even by root.
        QTest::newRow("not writable") << "/proc"
                                      << "」に書き込めません。";
    }
    void unusableFolderIsRefusedAndNothingChanges() {
        QFETCH(QString, folder);
        QFETCH(QString, message);
        QTemporaryDir top;
        writeFile(top.filePath("file"), "ledger");
        const QString path = QDir(top.path()).filePath(folder);
        const platform::LedgerFolder result = platform::enterLedgerFolder(path);
        QVERIFY(!result.lock);
        QVERIFY2(result.error.contains(message), qPrintable(result.error));
        QVERIFY(result.error.contains(QStringLiteral("「%1」").arg(path)));
        QCOMPARE(QDir::currentPath(), startDir);
        QCOMPARE(fileBytes(top.filePath("file")), QByteArray("ledger"));
    }

    // The program holds the folder on this computer: a second start there is refused
    // without touching a file, however old the lock is and however the folder is spelt;
    // once the program is killed its lock is stale and taken over.
    void secondStartOnThisComputer_data() {
        QTest::addColumn<QString>("folder");            // of the second start
        QTest::addColumn<QString>("workingDirectory");  // of the second start
        // In a temporary folder: "ledger" the folder, "link" a link to it, "top" a link to
        // the temporary folder itself.
        QTest::newRow("same") << "@/ledger"
                              << "@";
        QTest::newRow("symlink") << "@/link"
                                 << "@";
        QTest::newRow("relative") << "ledger"
                                  << "@";
        QTest::newRow("relative with ..") << "../ledger/"
                                          << "@/link";
        QTest::newRow("relative through a linked parent") << "top/ledger"
                                                          << "@";
    }
    void secondStartOnThisComputer() {
        QFETCH(QString, folder);
        QFETCH(QString, workingDirectory);
        QTemporaryDir top;
        const QString ledger = top.filePath("ledger");
        const QString help = top.filePath("ledger/help.txt");
        QVERIFY(QDir().mkdir(ledger));
        QVERIFY(QFile::link(ledger, top.filePath("link")));
        QVERIFY(QFile::link(top.path(), top.filePath("top")));
        folder.replace('@', top.path());
        workingDirectory.replace('@', top.path());
        const QString lockPath = lockOf(ledger);
        {
            RunningProgram program(ledger);
            QTRY_VERIFY_WITH_TIMEOUT(
                QFileInfo::exists(help) || program.process.state() == QProcess::NotRunning, 10000);
            QCOMPARE(pidIn(lockPath), program.process.processId());
            QVERIFY(QFile::remove(help));
            QFile lock(lockPath);
            QVERIFY(lock.open(QIODevice::ReadWrite));
            QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                     QFileDevice::FileModificationTime));
            lock.close();

            const QString second = folderErrorLine({"--folder", folder}, workingDirectory);
            QVERIFY2(second.startsWith("mirutecho: " + kInUse), qPrintable(second));
            QVERIFY2(second.contains(lockPath), qPrintable(second));
            QCOMPARE(pidIn(lockPath), program.process.processId());
            QVERIFY(QDir(ledger).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
            QCOMPARE(program.process.state(), QProcess::Running);
        }                                      // killed with SIGKILL
        QVERIFY(QFileInfo::exists(lockPath));  // left behind by the killed program

        QProcess after;
        after.setWorkingDirectory(workingDirectory);
        after.start(QStringLiteral(MIRUTE_BINARY), {"--folder", folder});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(help) || after.state() == QProcess::NotRunning,
                                 10000);
        QVERIFY2(after.state() == QProcess::Running, after.readAllStandardError().constData());
        QCOMPARE(pidIn(lockPath), after.processId());
        after.kill();
        after.waitForFinished();
    }

    // A folder bind-mounted onto another is one folder under two names that no link
    // resolution joins: a second start through the mount is refused like any other.
    void secondStartThroughABindMount() {
        QTemporaryDir top;
        const QString ledger = top.filePath("ledger");
        const QString mounted = top.filePath("mounted");
        QVERIFY(QDir().mkdir(ledger));
        QVERIFY(QDir().mkdir(mounted));
        const BindMount mount(ledger, mounted);
        if (!mount.mounted) QSKIP(qPrintable(mount.reason));
        RunningProgram program(ledger);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(ledger + "/help.txt") ||
                                     program.process.state() == QProcess::NotRunning,
                                 10000);
        QVERIFY2(program.process.state() == QProcess::Running,
                 program.process.readAllStandardError().constData());
        QVERIFY(QFile::remove(ledger + "/help.txt"));

        const QString second = folderErrorLine({"--folder", mounted}, top.path());
        QVERIFY2(second.startsWith("mirutecho: " + kInUse), qPrintable(second));
        QVERIFY2(second.contains(lockOf(ledger)), qPrintable(second));
        QCOMPARE(pidIn(lockOf(ledger)), program.process.processId());
        QVERIFY(QDir(ledger).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        QCOMPARE(program.process.state(), QProcess::Running);
    }

    // The lock is the folder's, not its name's: every spelling of the folder finds the one
    // lock, also the name the folder was moved to while it was held; another folder, also
    // one made under the held folder's earlier name, has a lock of its own.
    void lockBelongsToTheFolderNotItsName_data() {
        QTest::addColumn<QString>("second");  // in a temporary folder "@" holding "ledger"
        QTest::addColumn<bool>("moved");      // "ledger" moved to "moved" once held
        QTest::addColumn<bool>("same");
        QTest::newRow("same name") << "@/ledger" << false << true;
        QTest::newRow("link") << "@/link" << false << true;
        QTest::newRow("//./ and ..") << "@//./link/../ledger/" << false << true;
        QTest::newRow("moved away") << "@/moved" << true << true;
        QTest::newRow("made under the moved one's name") << "@/ledger" << true << false;
        QTest::newRow("another folder") << "@/other" << false << false;
    }
    void lockBelongsToTheFolderNotItsName() {
        QFETCH(QString, second);
        QFETCH(bool, moved);
        QFETCH(bool, same);
        QTemporaryDir top;
        second.replace('@', top.path());
        QVERIFY(QDir().mkdir(top.filePath("ledger")));
        QVERIFY(QDir().mkdir(top.filePath("other")));
        QVERIFY(QFile::link(top.filePath("ledger"), top.filePath("link")));
        const platform::LedgerFolder held = platform::enterLedgerFolder(top.filePath("ledger"));
        QVERIFY2(held.lock, qPrintable(held.error));
        if (moved) {
            QVERIFY(QDir().rename(top.filePath("ledger"), top.filePath("moved")));
            QVERIFY(QDir().mkdir(top.filePath("ledger")));
        }
        const platform::LedgerFolder result = platform::enterLedgerFolder(second);
        if (same) {
            QVERIFY(!result.lock);
            QVERIFY2(result.error.startsWith(kInUse), qPrintable(result.error));
            QVERIFY2(result.error.contains(held.lock->fileName()), qPrintable(result.error));
        } else {
            QVERIFY2(result.lock, qPrintable(result.error));
            QVERIFY(result.lock->fileName() != held.lock->fileName());
        }
    }

    // The lock file that earlier versions kept in the folder no longer blocks a start, even
    // one of another computer that a sync tool brought; the program removes it. Only a file
    // of that name goes: a link of that name and what it points to are left alone, as is a
    // folder.
    void earlierLockFileInTheFolder_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("removed");
        QTest::newRow("another computer's lock") << "file" << true;
        QTest::newRow("link to a file") << "link" << false;
        QTest::newRow("folder") << "folder" << false;
    }
    void earlierLockFileInTheFolder() {
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        QTemporaryDir top;
        const QString folder = top.filePath("ledger");
        const QString earlier = folder + "/" + platform::kEarlierLockFileName;
        const QString target = top.filePath("elsewhere");
        const QByteArray lockText = "4242\nmirutecho\nelsewhere.invalid\n";
        QVERIFY(QDir().mkdir(folder));
        if (kind == "folder") {
            QVERIFY(QDir().mkdir(earlier));
        } else {
            writeFile(kind == "file" ? earlier : target, lockText);
            if (kind == "link") QVERIFY(QFile::link(target, earlier));
            QFile lock(kind == "file" ? earlier : target);
            QVERIFY(lock.open(QIODevice::ReadWrite));
            QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addDays(-30),
                                     QFileDevice::FileModificationTime));
        }

        RunningProgram program(folder);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(folder + "/help.txt") ||
                                     program.process.state() == QProcess::NotRunning,
                                 10000);
        QVERIFY2(program.process.state() == QProcess::Running,
                 program.process.readAllStandardError().constData());
        QCOMPARE(pidIn(lockOf(folder)), program.process.processId());
        QCOMPARE(QFileInfo::exists(earlier) || QFileInfo(earlier).isSymLink(), !removed);
        if (kind == "link") {
            QVERIFY(QFileInfo(earlier).isSymLink());
            QCOMPARE(fileBytes(target), lockText);
        }
        if (kind == "folder") QVERIFY(QFileInfo(earlier).isDir());
    }

    // Every lock in the runtime folder was taken on this computer, also one naming another
    // host: the computer was renamed while its program ran. It holds while that program
    // runs and is taken over once it is gone.
    void lockUnderAnEarlierHostName_data() {
        QTest::addColumn<bool>("running");
        QTest::newRow("program gone") << false;
        QTest::newRow("program running") << true;
    }
    void lockUnderAnEarlierHostName() {
        QFETCH(bool, running);
        QTemporaryDir folder;
        qint64 pid = QCoreApplication::applicationPid();
        if (!running) {
            QProcess gone;
            gone.start("/bin/true");
            QVERIFY(gone.waitForStarted());
            pid = gone.processId();
            QVERIFY(gone.waitForFinished());
        }
        const QString lockPath = lockOf(folder.path());
        QVERIFY(QDir().mkpath(QFileInfo(lockPath).path()));
        writeFile(lockPath, QByteArray::number(pid) + "\nmirutecho\nold-name.invalid\n");
        const platform::LedgerFolder result = platform::enterLedgerFolder(folder.path());
        QCOMPARE(bool(result.lock), !running);
        if (running) {
            QVERIFY2(result.error.startsWith(kInUse), qPrintable(result.error));
            QCOMPARE(pidIn(lockPath), pid);
        } else {
            QCOMPARE(pidIn(lockPath), QCoreApplication::applicationPid());
        }
    }

    // The folder of the locks is the user's alone: a link, a folder others may write in or
    // another user's folder is refused before anything is made, in the ledger folder or
    // where the link points.
    void lockFolderMustBeTheUsersOwn_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link") << "link";
        QTest::newRow("writable by others") << "shared";
        QTest::newRow("another user's") << "foreign";
    }
    void lockFolderMustBeTheUsersOwn() {
        QFETCH(QString, kind);
        const QString locks = runtime->filePath("mirutecho");
        const QString target = runtime->filePath("elsewhere");
        if (kind == "link") {
            QVERIFY(QDir().mkdir(target));
            QVERIFY(QFile::link(target, locks));
        } else {
            QVERIFY(QDir().mkdir(locks));
            if (kind == "shared") {
                QVERIFY(::chmod(QFile::encodeName(locks).constData(), 0777) == 0);
            } else if (::geteuid() != 0 ||
                       ::chown(QFile::encodeName(locks).constData(), 65534, 65534) != 0) {
                QSKIP("only root can give a folder to another user");
            }
        }
        QTemporaryDir folder;
        const platform::LedgerFolder result = platform::enterLedgerFolder(folder.path());
        QVERIFY(!result.lock);
        QVERIFY2(result.error.startsWith(
                     QStringLiteral("ミルテ帳の鍵を置くフォルダ「%1」を使えません。").arg(locks)),
                 qPrintable(result.error));
        QCOMPARE(QDir::currentPath(), startDir);
        QVERIFY(
            QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        if (kind == "link") QVERIFY(QDir(target).isEmpty());
    }

    // Without a usable XDG_RUNTIME_DIR the lock goes to the login session's runtime folder
    // where there is one, else to a folder of the user's own in /tmp.
    void lockFolderWithoutXdgRuntimeDir_data() {
        QTest::addColumn<QString>("runtimeDir");  // "-": unset
        QTest::newRow("unset") << "-";
        QTest::newRow("empty") << "";
        QTest::newRow("relative") << "run";
        QTest::newRow("missing") << "/nonexistent/run";
        QTest::newRow("a file") << "file";
    }
    void lockFolderWithoutXdgRuntimeDir() {
        QFETCH(QString, runtimeDir);
        if (runtimeDir == "-") {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            if (runtimeDir == "file") {
                runtimeDir = runtime->filePath("file");
                writeFile(runtimeDir, "");
            }
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir));
        }
        const QString uid = QString::number(::geteuid());
        const QFileInfo session("/run/user/" + uid);
        const bool hasSession = session.isDir() && session.ownerId() == ::geteuid() &&
                                !(session.permissions() & (QFile::WriteGroup | QFile::WriteOther));
        const QString expected =
            hasSession ? session.filePath() + "/mirutecho" : "/tmp/mirutecho-" + uid;
        QTemporaryDir folder;
        QString lockPath;
        {
            const platform::LedgerFolder result = platform::enterLedgerFolder(folder.path());
            QVERIFY2(result.lock, qPrintable(result.error));
            lockPath = result.lock->fileName();
            QCOMPARE(lockPath, lockIn(expected, QFile::encodeName(folder.path())));
            struct stat info {};
            QVERIFY(::lstat(QFile::encodeName(expected).constData(), &info) == 0);
            QVERIFY(S_ISDIR(info.st_mode));
            QCOMPARE(info.st_uid, ::geteuid());
            QCOMPARE(info.st_mode & 022, 0u);
            QVERIFY(QFileInfo::exists(lockPath));
        }
        QVERIFY(!QFileInfo::exists(lockPath));
    }

    // Either kind of desktop session, or a platform chosen for Qt, is a display.
    void displayFromTheEnvironment_data() {
        QTest::addColumn<QByteArray>("variable");  // the only one set, to "x"; empty: none
        QTest::addColumn<QByteArray>("argument");  // after the program name
        QTest::addColumn<bool>("display");
        QTest::newRow("X11") << QByteArray("DISPLAY") << QByteArray() << true;
        QTest::newRow("Wayland") << QByteArray("WAYLAND_DISPLAY") << QByteArray() << true;
        QTest::newRow("Qt platform") << QByteArray("QT_QPA_PLATFORM") << QByteArray() << true;
        QTest::newRow("-platform") << QByteArray() << QByteArray("-platform") << true;
        QTest::newRow("--platform") << QByteArray() << QByteArray("--platform") << true;
        QTest::newRow("none") << QByteArray() << QByteArray("--folder") << false;
    }
    void displayFromTheEnvironment() {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, argument);
        QFETCH(bool, display);
        const QList<QByteArray> names = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
        QList<QByteArray> saved;
        for (const QByteArray& name : names) {
            saved << qgetenv(name);
            qputenv(name, name == variable ? "x" : "");
        }
        QByteArray program("mirutecho");
        char* argv[] = {program.data(), argument.data(), nullptr};
        const bool got = platform::hasDisplay(argument.isEmpty() ? 1 : 2, argv);
        for (int i = 0; i < names.size(); ++i) {
            if (saved.at(i).isNull()) {
                qunsetenv(names.at(i));
            } else {
                qputenv(names.at(i), saved.at(i));
            }
        }
        QCOMPARE(got, display);
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("display");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");  // expected in standard output
        QTest::addColumn<QString>("err");  // expected in standard error
        const QStringList folder{QStringLiteral("--folder"), QStringLiteral("new")};
        QTest::newRow("--help") << QStringList{"--help"} << true << 0 << "--folder <DIR>"
                                << "";
        QTest::newRow("--version") << QStringList{"--version"} << true << 0 << "ミルテ帳 4.02\n"
                                   << "";
        QTest::newRow("unknown option") << (folder + QStringList{"--fodler=x"}) << true << 2 << ""
                                        << "'fodler' は未知のオプションです";
        QTest::newRow("second file") << QStringList{"a.kzd", "b.kzd"} << true << 2 << ""
                                     << "余分な引数があります: b.kzd";
        QTest::newRow("file and --folder") << (folder + QStringList{"a.kzd"}) << true << 2 << ""
                                           << "家計簿のファイルと --folder は一緒に指定できません";
        QTest::newRow("--help names the file") << QStringList{"--help"} << true << 0 << "[FILE.kzd]"
                                               << "";
        QTest::newRow("--import without a file") << QStringList{"--import="} << true << 2 << ""
                                                 << "--import に明細のファイルを指定してください";
        QTest::newRow("--help names --import")
            << QStringList{"--help"} << true << 0 << "--import <FILE>"
            << "";
        QTest::newRow("empty folder") << QStringList{"--folder="} << true << 2 << ""
                                      << "--folder にフォルダを指定してください";
        QTest::newRow("no display") << folder << false << 1 << ""
                                    << "mirutecho: 画面がありません（DISPLAY も WAYLAND_DISPLAY も";
        QTest::newRow("--help without display") << QStringList{"--help"} << false << 0 << "使い方:"
                                                << "";
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, display);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir dir;
        QProcess program;
        program.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!display) {
            for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
                env.remove(QString::fromLatin1(name));
        }
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(MIRUTE_BINARY), arguments);
        QVERIFY(program.waitForFinished(10000));
        const QString stdOut = QString::fromUtf8(program.readAllStandardOutput());
        const QString stdErr = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
        if (exitCode == 2) QVERIFY2(stdErr.contains(QStringLiteral("使い方:")), qPrintable(stdErr));
        if (!display && exitCode == 1) QCOMPARE(stdErr.count(QLatin1Char('\n')), 1);
        QVERIFY(!QFileInfo::exists(dir.filePath("new")));  // nothing made before it stops
    }
    // --help and --version print and end without a display, also where the desktop's
    // QT_QPA_PLATFORM names one that cannot be reached (a terminal over ssh), and with Qt's
    // own options among the arguments.
    // --import with no ledger opened by the start (no automatic load, no file given): the
    // program says so on standard error and in its box, and imports nothing.
    void importWithoutALedgerIsSaid() {
        QTemporaryDir top;
        const QString folder = top.filePath("ledgers");
        QFile statement(top.filePath("card.csv"));
        QVERIFY(statement.open(QIODevice::WriteOnly));
        statement.write("2026/03/05,cafe,450\n");
        statement.close();
        // Relative to the folder the program is started in, not the ledger folder.
        const QString said =
            folderErrorLine({"--folder", folder, "--import", "card.csv"}, top.path());
        QCOMPARE(said, QStringLiteral("mirutecho: 明細を取り込む家計簿が開かれていません。"
                                      "先に家計簿を開いてください。"));
        QVERIFY(!QFileInfo::exists(folder + "/_I"));
    }

    void textWithoutAReachableDisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("out");
        QTest::newRow("--help") << QStringList{"--help"} << "使い方:";
        QTest::newRow("-h") << QStringList{"-h"} << "--folder <DIR>";
        QTest::newRow("--version") << QStringList{"--version"} << "ミルテ帳 4.02\n";
        QTest::newRow("-v after --folder's value")
            << QStringList{"--folder", "x", "-v"} << "ミルテ帳 4.02\n";
        QTest::newRow("with Qt's own options")
            << QStringList{"-platform", "xcb", "-reverse", "--style=fusion", "--help"} << "使い方:";
    }
    void textWithoutAReachableDisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, out);
        QTemporaryDir dir;
        QProcess program;
        program.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(MIRUTE_BINARY), arguments);
        QVERIFY(program.waitForFinished(10000));
        const QString stdOut = QString::fromUtf8(program.readAllStandardOutput());
        const QString stdErr = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
        QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
        QVERIFY(!QFileInfo::exists(dir.filePath("x")));
    }
    // Which arguments ask only for text: read as the parser reads them.
    void onlyTextAsked_data() {
        QTest::addColumn<QByteArrayList>("arguments");  // after the program's name
        QTest::addColumn<bool>("text");
        QTest::newRow("--help") << QByteArrayList{"--help"} << true;
        QTest::newRow("-v after a file") << QByteArrayList{"a.kzd", "-v"} << true;
        QTest::newRow("a folder named -h") << QByteArrayList{"--folder", "-h"} << false;
        QTest::newRow("after --") << QByteArrayList{"--", "--help"} << false;
        QTest::newRow("a platform named -h") << QByteArrayList{"-platform", "-h"} << false;
        QTest::newRow("none") << QByteArrayList{"--folder=-v"} << false;
    }
    void onlyTextAsked() {
        QFETCH(QByteArrayList, arguments);
        QFETCH(bool, text);
        QByteArray program("mirutecho");
        std::vector<char*> argv{program.data()};
        for (QByteArray& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        QCOMPARE(platform::asksOnlyForText(int(argv.size()) - 1, argv.data()), text);
    }
    // A file given on the command line, read as the parser reads it: PATH/NAME.kzd gives the
    // folder PATH and the ledger NAME, bytes as given; anything else is said and leaves the
    // default folder.
    void ledgerFileGiven_data() {
        QTest::addColumn<QByteArrayList>("arguments");  // after the program's name
        QTest::addColumn<QByteArray>("folder");         // empty: the default folder
        QTest::addColumn<QByteArray>("ledger");         // null: none
        QTest::addColumn<QString>("problem");
        const QByteArray none;
        QTest::newRow("in a folder") << QByteArrayList{"sub/家計簿2026.kzd"} << QByteArray("sub")
                                     << QByteArray("家計簿2026") << "";
        QTest::newRow("here") << QByteArrayList{"a.kzd"} << QByteArray(".") << QByteArray("a")
                              << "";
        QTest::newRow("at the root")
            << QByteArrayList{"/x.kzd"} << QByteArray("/") << QByteArray("x") << "";
        QTest::newRow("the ledger with an empty name")
            << QByteArrayList{"sub/.kzd"} << QByteArray("sub") << QByteArray("") << "";
        QTest::newRow("a name that is not UTF-8")
            << QByteArrayList{"sub/\xff\xfe.kzd"} << QByteArray("sub") << QByteArray("\xff\xfe")
            << "";
        QTest::newRow("after --") << QByteArrayList{"--", "-x.kzd"} << QByteArray(".")
                                  << QByteArray("-x") << "";
        QTest::newRow("missing file in a folder")
            << QByteArrayList{"sub/none.kzd"} << QByteArray("sub") << QByteArray("none") << "";
        QTest::newRow("not a ledger") << QByteArrayList{"sub/notes.txt"} << QByteArray() << none
                                      << "「sub/notes.txt」は家計簿のファイル（名前が .kzd "
                                         "で終わるファイル）ではありません。";
        QTest::newRow("upper-case extension")
            << QByteArrayList{"sub/A.KZD"} << QByteArray() << none << "「sub/A.KZD」は家計簿の";
        QTest::newRow("a folder") << QByteArrayList{"sub/"} << QByteArray() << none
                                  << "「sub/」は家計簿の";
        QTest::newRow("its folder missing") << QByteArrayList{"gone/a.kzd"} << QByteArray() << none
                                            << "「gone/a.kzd」が見つかりません。";
        QTest::newRow("its folder a file") << QByteArrayList{"file/a.kzd"} << QByteArray() << none
                                           << "「file/a.kzd」が見つかりません。";
    }
    void ledgerFileGiven() {
        QFETCH(QByteArrayList, arguments);
        QFETCH(QByteArray, folder);
        QFETCH(QByteArray, ledger);
        QFETCH(QString, problem);
        QTemporaryDir top;
        QVERIFY(QDir(top.path()).mkdir(QStringLiteral("sub")));
        writeFile(top.filePath("file"), "x");
        QVERIFY(QDir::setCurrent(top.path()));
        QByteArray program("mirutecho");
        std::vector<char*> argv{program.data()};
        for (QByteArray& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        const platform::CommandLine got =
            platform::parseCommandLine(int(argv.size()) - 1, argv.data());
        QCOMPARE(got.exitCode, -1);
        QCOMPARE(got.folder,
                 folder.isEmpty() ? QFile::encodeName(platform::defaultLedgerFolder()) : folder);
        QCOMPARE(got.ledgerName.has_value(), !ledger.isNull());
        if (got.ledgerName) QCOMPARE(*got.ledgerName, ledger);
        QVERIFY2(
            problem.isEmpty() ? got.fileProblem.isEmpty() : got.fileProblem.startsWith(problem),
            qPrintable(got.fileProblem));
    }

    // The program started on a file, as a file manager starts it, from another directory: a
    // ledger's folder becomes the program's folder, locked, and the default folder is not
    // made; a file that cannot be a ledger is said, and the program starts in the default
    // folder. The ledger folder's startup file names another ledger, and is left as it is.
    // The help file goes only into the program's own folder, never into a folder of the
    // user's documents.
    void startedOnAFile_data() {
        QTest::addColumn<QString>("file");    // relative to the temporary folder
        QTest::addColumn<QString>("folder");  // where the program works
        QTest::addColumn<QString>("said");    // on standard error
        QTest::addColumn<bool>("help");       // whether the folder gets help.txt
        QTest::newRow("a ledger") << "ledgers/家計簿2026.kzd"
                                  << "ledgers"
                                  << "" << false;
        QTest::newRow("a missing ledger in a folder") << "ledgers/なし.kzd"
                                                      << "ledgers"
                                                      << "" << false;
        QTest::newRow("not a ledger")
            << "ledgers/notes.txt"
            << "data/mirutecho"
            << "」は家計簿のファイル（名前が .kzd で終わるファイル）ではありません。" << true;
        QTest::newRow("its folder missing") << "gone/家計簿2026.kzd"
                                            << "data/mirutecho"
                                            << "/gone/家計簿2026.kzd」が見つかりません。" << true;
        QTest::newRow("a ledger in the default folder") << "data/mirutecho/家計簿2026.kzd"
                                                        << "data/mirutecho"
                                                        << "" << true;
    }
    void startedOnAFile() {
        QFETCH(QString, file);
        QFETCH(QString, folder);
        QFETCH(QString, said);
        QFETCH(bool, help);
        QTemporaryDir top;
        const QString ledgers = top.filePath(QStringLiteral("ledgers"));
        const bool inDefaultFolder = file.startsWith(QStringLiteral("data/"));
        if (inDefaultFolder)
            writeLedgerIn(top.filePath(QStringLiteral("data/mirutecho")), "家計簿2026");
        writeLedgerIn(ledgers, "家計簿2026");
        writeLedgerIn(ledgers, "other");
        QVERIFY(QDir::setCurrent(ledgers));
        QVERIFY(ledger::writeStartupFile(1, "other").ok);
        QVERIFY(QDir::setCurrent(startDir));
        const QByteArray startup = fileBytes(ledgers + "/M_sys");
        writeFile(top.filePath("ledgers/notes.txt"), "notes");
        QVERIFY(QDir(top.path()).mkdir(QStringLiteral("elsewhere")));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", top.filePath("data"));
        env.insert("XDG_STATE_HOME", top.filePath("state"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(top.filePath("elsewhere"));
        program.start(QStringLiteral(MIRUTE_BINARY), {top.filePath(file)});
        // The folder's lock, once the program has made the folder, and the program in it
        // (which it enters after taking the lock).
        const auto locked = [&] {
            return QFileInfo::exists(top.filePath(folder)) &&
                   QFileInfo::exists(lockOf(QFile::encodeName(top.filePath(folder)))) &&
                   workingDirectoryOf(program) == top.filePath(folder);
        };
        QString err;
        QTRY_VERIFY_WITH_TIMEOUT((err += QString::fromUtf8(program.readAllStandardError()),
                                  locked() && err.contains(said)) ||
                                     program.state() == QProcess::NotRunning,
                                 10000);
        QVERIFY2(program.state() == QProcess::Running, qPrintable(err));
        QCOMPARE(workingDirectoryOf(program), top.filePath(folder));
        if (said.isEmpty()) {
            QVERIFY2(!err.contains(QStringLiteral("mirutecho:")), qPrintable(err));
            if (!inDefaultFolder) QVERIFY(!QFileInfo::exists(top.filePath("data")));
        } else {
            QVERIFY(!QFileInfo::exists(lockOf(QFile::encodeName(ledgers))));
        }
        const QString helpFile = top.filePath(folder + QStringLiteral("/help.txt"));
        if (help) QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(helpFile), 10000);
        program.kill();
        QVERIFY(program.waitForFinished());
        QCOMPARE(QFileInfo::exists(helpFile), help);
        QVERIFY(!QFileInfo::exists(top.filePath("elsewhere/help.txt")));
        QVERIFY(!QFileInfo::exists(ledgers + "/help.txt"));
        QCOMPARE(fileBytes(ledgers + "/M_sys"), startup);
    }
    // The window of a program started on a ledger file shows that ledger's name, on a real
    // X server: the ledger folder's startup file names another ledger.
    void titleOfAProgramStartedOnALedger() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString xwininfo = QStandardPaths::findExecutable(QStringLiteral("xwininfo"));
        if (xvfb.isEmpty() || xwininfo.isEmpty()) {
            QSKIP("Xvfb or xwininfo missing (bash scripts/setup.sh installs them)");
        }
        QTemporaryDir top;
        const QString ledgers = top.filePath(QStringLiteral("ledgers"));
        writeLedgerIn(ledgers, "家計簿2026");
        writeLedgerIn(ledgers, "other");
        QVERIFY(QDir::setCurrent(ledgers));
        QVERIFY(ledger::writeStartupFile(1, "other").ok);
        QVERIFY(QDir::setCurrent(startDir));

        QProcess server;
        server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
        QVERIFY(server.waitForReadyRead(10000));
        const QString display = QLatin1Char(':') + QString::fromLatin1(server.readLine().trimmed());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("WAYLAND_DISPLAY");
        env.insert("XDG_DATA_HOME", top.filePath("data"));
        env.insert("XDG_STATE_HOME", top.filePath("state"));
        RunningProgram program({top.filePath("ledgers/家計簿2026.kzd")}, env);
        const auto windowNames = [&] {
            QProcess list;
            list.start(xwininfo, {"-root", "-tree", "-display", display});
            list.waitForFinished(5000);
            return QString::fromUtf8(list.readAllStandardOutput());
        };
        QString names;
        QTRY_VERIFY_WITH_TIMEOUT(
            (names = windowNames()).contains(QStringLiteral("\"ミルテ帳　[")) ||
                program.process.state() == QProcess::NotRunning,
            10000);
        QVERIFY2(program.process.state() == QProcess::Running,
                 program.process.readAllStandardError().constData());
        QVERIFY2(names.contains(QStringLiteral("\"ミルテ帳　[家計簿2026]\"")), qPrintable(names));
        program.process.kill();
        program.process.waitForFinished();
        server.kill();
        server.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestLedgerFolder)
#include "test_ledgerfolder.moc"
