#include "platform/RecoveryFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include "ledger/AtomicFile.h"

namespace platform {

namespace {

QString keyOf(const QByteArray& bytes) {
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16));
}

QString folderKey(const QString& ledgerFolder) { return keyOf(QFile::encodeName(ledgerFolder)); }

const QString kRecoverySuffix = QStringLiteral(".recovery");

}  // namespace

QString stateFolder() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // Relative paths are to be ignored, as for every XDG variable.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/mirutecho");
}

QString recoveryFolder() { return stateFolder() + QStringLiteral("/recovery"); }

QString ledgerFolderPath() {
    const QString real = QFileInfo(QDir::currentPath()).canonicalFilePath();
    return real.isEmpty() ? QDir::currentPath() : real;
}

QString recoveryFilePath(const QString& ledgerFolder, const std::string& ledgerName) {
    return recoveryFolder() + QLatin1Char('/') + folderKey(ledgerFolder) + QLatin1Char('-') +
           keyOf(QByteArray::fromStdString(ledgerName)) + kRecoverySuffix;
}

QStringList recoveryFilesOf(const QString& ledgerFolder) {
    QStringList paths;
    const QDir folder(recoveryFolder());
    const QString pattern = folderKey(ledgerFolder) + QStringLiteral("-*") + kRecoverySuffix;
    for (const QString& name : folder.entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name))
        paths.append(folder.filePath(name));
    return paths;
}

void removeRecoveryLeftovers() {
    ledger::removeLeftoverTemporaries(QFile::encodeName(recoveryFolder()).toStdString(),
                                      kRecoverySuffix.toStdString());
}

}  // namespace platform
