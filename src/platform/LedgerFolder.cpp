#include "platform/LedgerFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/TestHold.h"

// The built-in help file lives in the gui library's resources, which a static library does
// not register by itself.
static void initHelpResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)done;
}

// QLockFile flushes the lock file to the disk before tryLock returns, after the lock is
// taken (the file made, locked and written). Where the lock folder is on a disk (/tmp; the
// runtime folder is in memory) the flush waits for the file system's journal, behind what
// every other program wrote: a start under load waited hundreds of milliseconds for it
// before its first paint. While the lock is taken, the flushes of the taking thread are
// held back here, and made on a thread of their own once the lock is settled.
namespace {
thread_local std::vector<int>* heldBackFlushes = nullptr;
}  // namespace

// Qt calls the C library's fdatasync through the dynamic linker, which finds this one first,
// in the program. Outside the lock's taking it is the system call, as the C library's is.
extern "C" __attribute__((visibility("default"))) int fdatasync(int fd) {
    if (heldBackFlushes != nullptr) {
        const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (copy >= 0) {
            heldBackFlushes->push_back(copy);
            return 0;
        }
    }
    return static_cast<int>(::syscall(SYS_fdatasync, fd));
}

namespace platform {
namespace {

// Lives as long as the process: a flush's thread may still pass it while the program ends.
TestHold& flushHold() {
    static TestHold* instance = new TestHold;
    return *instance;
}

const QString kHelpFile = QStringLiteral("help.txt");

QString notAFolder(const QString& path) {
    return QStringLiteral(
               "「%1」はフォルダではありません。\r\n"
               "家計簿のフォルダには別の場所を指定してください。")
        .arg(path);
}
QString notCreated(const QString& path) {
    return QStringLiteral("家計簿のフォルダ「%1」を作れませんでした。").arg(path);
}
QString notEntered(const QString& path) {
    return QStringLiteral("家計簿のフォルダ「%1」を開けません。").arg(path);
}
QString notWritable(const QString& path) {
    return QStringLiteral("家計簿のフォルダ「%1」に書き込めません。").arg(path);
}
QString inUse(const QString& path, const QString& lock) {
    return QStringLiteral(
               "ミルテ帳はこのフォルダでもう起動しています。\r\n%1\r\n"
               "同じ家計簿を二つ開くと互いの保存を上書きするので、こちらは終了します。\r\n"
               "ほかにミルテ帳が動いていないのにこう出るときは、"
               "%2 を消してください。")
        .arg(path, lock);
}
QString lockFolderUnusable(const QString& path) {
    return QStringLiteral(
               "ミルテ帳の鍵を置くフォルダ「%1」を使えません。\r\n"
               "自分のフォルダで、リンクでなく、自分だけが書き込めるようにしてください。")
        .arg(path);
}

// The help file installed beside the program, or the copy built into it.
QString installedHelpFile() {
    QString beside = QDir(QCoreApplication::applicationDirPath())
                         .filePath(QStringLiteral(MIRUTE_HELP_FROM_BINARY));
    if (QFileInfo(beside).isFile()) return beside;
    return QStringLiteral(":/help.txt");
}

// The folder made absolute against the current directory, with "." and ".." taken out.
QByteArray absolutePath(const QByteArray& folder) {
    QByteArray path = folder;
    if (!path.startsWith('/')) {
        if (char* current = ::getcwd(nullptr, 0)) {
            path = QByteArray(current) + '/' + path;
            std::free(current);
        }
    }
    // cleanPath looks only at '/' and '.': read as Latin-1, every byte stays itself.
    return QDir::cleanPath(QString::fromLatin1(path)).toLatin1();
}

// A folder open for as long as this lives.
struct OpenFolder {
    const int file;
    explicit OpenFolder(const QByteArray& path)
        : file(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~OpenFolder() {
        if (file >= 0) ::close(file);
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
};

// The name of the folder's lock in the lock folder: the SHA-256 of "<device>:<inode>" of the
// folder (decimal, as stat gives them) in lower-case hex. It is the folder's own, however
// it is reached: through a link, a relative path or a bind mount, and after it was moved.
QByteArray lockKey(const struct stat& folder) {
    const QByteArray identity = QByteArray::number(quint64(folder.st_dev)) + ':' +
                                QByteArray::number(quint64(folder.st_ino));
    return QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex();
}

// Creates the folder and the folders above it that are missing.
bool makePath(const QByteArray& path) {
    for (qsizetype slash = path.indexOf('/', 1); slash != -1;
         slash = path.indexOf('/', slash + 1)) {
        if (::mkdir(path.left(slash).constData(), 0777) != 0 && errno != EEXIST) return false;
    }
    if (::mkdir(path.constData(), 0777) != 0 && errno != EEXIST) return false;
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Whether a file can be made in the folder. The trial file has no name where the file
// system allows that; elsewhere it is a hidden file, removed at once.
bool canWriteIn(const QByteArray& path) {
    int file = ::open(path.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (file < 0 && errno != EACCES && errno != EPERM && errno != EROFS) {
        QByteArray name = path + "/.mirutecho-XXXXXX";
        file = ::mkostemp(name.data(), O_CLOEXEC);
        if (file >= 0) ::unlink(name.constData());
    }
    if (file < 0) return false;
    ::close(file);
    return true;
}

// Whether the path is a folder of this user's that nobody else can change: owned by the
// user, writable by the user alone and, unless mayBeLink, not a symbolic link.
bool isOwnFolder(const QByteArray& path, bool mayBeLink) {
    struct stat info {};
    const int got = mayBeLink ? ::stat(path.constData(), &info) : ::lstat(path.constData(), &info);
    return got == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The folder the locks are kept in, created when missing; empty when it is not the user's
// own (see enterLedgerFolder). Every start on this computer must find the same folder:
// a start outside the desktop session, without XDG_RUNTIME_DIR, finds the session's
// folder under /run/user, and the last resort is /tmp, not $TMPDIR, which differs between
// sessions more often. /tmp is this computer's own, as is the runtime folder, where a
// home folder may be shared over the network. /tmp is sticky: once the folder there is
// found to be the user's, nobody else can remove or replace it.
QByteArray lockFolder(QByteArray& tried) {
    const QByteArray uid = QByteArray::number(::geteuid());
    QByteArray base = qgetenv("XDG_RUNTIME_DIR");
    const bool text = QFile::encodeName(QFile::decodeName(base)) == base;
    if (!base.startsWith('/') || !text || !isOwnFolder(base, true)) {
        base = "/run/user/" + uid;
        if (!isOwnFolder(base, true)) base.clear();
    }
    tried = base.isEmpty() ? "/tmp/mirutecho-" + uid : base + "/mirutecho";
    ::mkdir(tried.constData(), 0700);
    return isOwnFolder(tried, false) ? tried : QByteArray();
}

// A lock in the lock folder was taken on this computer even where it names another host:
// the computer's name changed since. Such a lock is taken over once its program is gone.
bool takeOverLockOfEarlierHostName(QLockFile& lock) {
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application)) return false;
    if (host == QSysInfo::machineHostName() || pid <= 0) return false;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) return false;
    return lock.removeStaleLockFile() && lock.tryLock(0);
}

// Takes the lock with its flush held back; the flush follows on a thread of its own.
bool takeLock(QLockFile& lock) {
    std::vector<int> flushes;
    heldBackFlushes = &flushes;
    const bool taken = lock.tryLock(0) || takeOverLockOfEarlierHostName(lock);
    heldBackFlushes = nullptr;
    if (!flushes.empty()) {
        std::thread([flushes] {
            flushHold().waitWhileHeld();
            for (const int fd : flushes) {
                ::syscall(SYS_fdatasync, fd);
                ::close(fd);
            }
        }).detach();
    }
    return taken;
}

// Earlier versions kept their lock in the folder, where sync tools carried it to other
// computers and made it block them. Only a file of that name is removed, never what a
// link of that name points to. The current directory is the folder.
void removeEarlierLockFile() {
    const QByteArray name = QFile::encodeName(kEarlierLockFileName);
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(name.constData());
}

}  // namespace

QString defaultLedgerFolder() {
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    const QString base = QDir::isAbsolutePath(dataHome)
                             ? dataHome
                             : QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/mirutecho"));
}

LedgerFolder enterLedgerFolder(const QString& folder, HelpFile help) {
    return enterLedgerFolder(QFile::encodeName(folder), help);
}

LedgerFolder enterLedgerFolder(const QByteArray& folder, HelpFile help) {
    // The folder is handled as bytes throughout: Qt's file classes take names as text and
    // would write the bytes that are not text in the locale as U+FFFD. The messages show
    // the name as text.
    LedgerFolder result;
    const QByteArray path = absolutePath(folder);
    const QString shown = QFile::decodeName(path);
    struct stat info {};
    const bool exists = ::stat(path.constData(), &info) == 0;
    if (exists && !S_ISDIR(info.st_mode)) {
        result.error = notAFolder(shown);
        return result;
    }
    if (!exists && !makePath(path)) {
        result.error = notCreated(shown);
        return result;
    }
    // The folder is held open from here on, so that the folder locked is the folder entered
    // even if its name is given to another folder meanwhile.
    const OpenFolder opened(path);
    if (opened.file < 0 || ::fstat(opened.file, &info) != 0 || !S_ISDIR(info.st_mode) ||
        ::access(path.constData(), R_OK | X_OK) != 0) {
        result.error = notEntered(shown);
        return result;
    }
    if (!canWriteIn(path)) {
        result.error = notWritable(shown);
        return result;
    }

    QByteArray tried;
    const QByteArray locks = lockFolder(tried);
    if (locks.isEmpty()) {
        result.error = lockFolderUnusable(QFile::decodeName(tried));
        return result;
    }
    FolderLock lock =
        std::make_unique<QLockFile>(QFile::decodeName(locks + '/' + lockKey(info) + ".lock"));
    // A lock is stale once its program is gone, however old or new it is.
    lock->setStaleLockTime(0);
    if (!takeLock(*lock)) {
        result.error = lock->error() == QLockFile::LockFailedError
                           ? inUse(shown, lock->fileName())
                           : lockFolderUnusable(QFile::decodeName(locks));
        return result;
    }
    if (::fchdir(opened.file) != 0) {
        result.error = notEntered(shown);
        return result;
    }
    result.lock = std::move(lock);
    removeEarlierLockFile();
    if (help == HelpFile::Provide) provideHelpFile();
    return result;
}

namespace {
// Copies the installed help file to path when nothing has that name, not even a link.
void provideHelpFileAt(const QString& path) {
    const QFileInfo target(path);
    if (target.exists() || target.isSymLink()) return;
    initHelpResources();
    if (QFile::copy(installedHelpFile(), path)) {
        // A copy of a built-in or installed file is read-only; the user's copy is theirs to edit.
        QFile::setPermissions(
            path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}
}  // namespace

void provideHelpFile() { provideHelpFileAt(kHelpFile); }

namespace testing {
void holdLockFlushes(bool held) { flushHold().set(held); }
int lockFlushesHeld() { return flushHold().waiting(); }
}  // namespace testing

QString helpFileToOpen() {
    const QFileInfo here(QDir::current().absoluteFilePath(kHelpFile));
    if (here.exists() || here.isSymLink()) return here.absoluteFilePath();
    const QString folder = defaultLedgerFolder();
    QString path = QDir(folder).absoluteFilePath(kHelpFile);
    if (makePath(QFile::encodeName(folder))) provideHelpFileAt(path);
    return path;
}

}  // namespace platform
