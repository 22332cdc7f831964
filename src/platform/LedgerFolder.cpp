#include "platform/LedgerFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// The built-in help file lives in the gui library's resources, which a static library does
// not register by itself.
static void initHelpResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)done;
}

namespace platform {
namespace {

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
QString inUse(const QString& path) {
    return QStringLiteral(
               "ミルテ帳はこのフォルダでもう起動しています。\r\n%1\r\n"
               "同じ家計簿を二つ開くと互いの保存を上書きするので、こちらは終了します。\r\n"
               "ほかにミルテ帳が動いていないのにこう出るときは、"
               "フォルダの %2 を消してください。")
        .arg(path, kLockFileName);
}

// The help file installed beside the program, or the copy built into it.
QString installedHelpFile() {
    const QString beside = QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral(MIRUTE_HELP_FROM_BINARY));
    if (QFileInfo(beside).isFile()) return beside;
    return QStringLiteral(":/help.txt");
}

}  // namespace

QString defaultLedgerFolder() {
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    const QString base = QDir::isAbsolutePath(dataHome)
                             ? dataHome
                             : QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/mirutecho"));
}

LedgerFolder enterLedgerFolder(const QString& folder) {
    LedgerFolder result;
    const QString path = QFileInfo(folder).absoluteFilePath();
    const QFileInfo info(path);
    if (info.exists() && !info.isDir()) {
        result.error = notAFolder(path);
        return result;
    }
    if (!info.exists() && !QDir().mkpath(path)) {
        result.error = notCreated(path);
        return result;
    }
    if (!QFileInfo(path).isExecutable() || !QFileInfo(path).isReadable()) {
        result.error = notEntered(path);
        return result;
    }

    auto lock = std::make_unique<QLockFile>(QDir(path).filePath(kLockFileName));
    // A lock is stale when its program is gone from this computer. One taken on another
    // computer that shares the folder is kept however old it is: the message says how to
    // remove it by hand.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        result.error =
            lock->error() == QLockFile::LockFailedError ? inUse(path) : notWritable(path);
        return result;
    }
    if (!QDir::setCurrent(path)) {
        result.error = notEntered(path);
        return result;
    }
    result.lock = std::move(lock);
    provideHelpFile();
    return result;
}

void provideHelpFile() {
    const QFileInfo target(kHelpFile);
    if (target.exists() || target.isSymLink()) return;
    initHelpResources();
    if (QFile::copy(installedHelpFile(), kHelpFile)) {
        // A copy of a built-in or installed file is read-only; the user's copy is theirs to edit.
        QFile::setPermissions(
            kHelpFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
}

}  // namespace platform
