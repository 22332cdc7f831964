// Recovery copies of unsaved work: while the ledger has unsaved changes a copy of what a
// save would write is kept outside the ledger folder (platform/RecoveryFiles.h), made of a
// snapshot and written off the window's thread a short while after the last change. A
// save removes it, as does discarding the changes; the end of the session writes it at
// once and ends the program without a question. The next start, or the next opening of
// that ledger, offers it back.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "document/DocumentPrompts.h"
#include "document/DocumentTexts.h"
#include "document/LedgerDocument.h"
#include "document/RecoveryKeeper.h"
#include "ledger/AtomicFile.h"
#include "ledger/Backups.h"
#include "ledger/LedgerFiles.h"
#include "ledger/LedgerNames.h"
#include "ledger/Recovery.h"
#include "platform/RecoveryFiles.h"
#include "platform/Text.h"

using platform::fromUtf8;

namespace {

const QString kUnusableSuffix = QStringLiteral(".unusable");

std::string pathOf(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The copy's time for its place among the backups: when it was last written.
QDateTime writtenAt(const QString& path) {
    const QDateTime at = QFileInfo(path).lastModified();
    return at.isValid() ? at : QDateTime::currentDateTime();
}

ledger::BackupTime backupTimeOf(const QDateTime& at) {
    return ledger::localBackupTime(at.toSecsSinceEpoch());
}

// A copy read whole within its limit; empty, with the reason, when it cannot be.
std::optional<ledger::RecoveryCopy> readCopy(const QString& path, std::string& bytes,
                                             ledger::ReadFailure& failure) {
    std::optional<std::string> read =
        ledger::readWholeFile(pathOf(path), ledger::kMaxRecoveryCopyBytes, &failure);
    if (!read) return std::nullopt;
    bytes = std::move(*read);
    return ledger::parseRecoveryCopy(bytes);
}

// A copy belongs to this folder when it names it, its ledger name is one a ledger of this
// folder can have, and it lies where this folder's copy of that ledger is kept: anything
// else was put there by hand or carried from elsewhere, and must not name files.
// (An empty name is a ledger's too: its files are ".kzd" and "_L".)
bool belongsHere(const ledger::RecoveryCopy& copy, const QString& path, const QString& folder) {
    const ledger::LedgerNameProblem problem = ledger::ledgerNameProblem(copy.ledgerName, false);
    return copy.folder == pathOf(folder) &&
           (problem == ledger::LedgerNameProblem::None ||
            problem == ledger::LedgerNameProblem::Empty) &&
           copy.ledgerName != "." && copy.ledgerName != ".." &&
           platform::recoveryFilePath(folder, copy.ledgerName) == path;
}

bool sameAsFiles(const ledger::RecoveryCopy& copy) {
    const std::string& name = copy.ledgerName;
    return ledger::fileHolds(name + ledger::kDataSuffix, copy.dataBytes) &&
           ledger::fileHolds(name + ledger::kSettingsSuffix, copy.settingsBytes);
}

}  // namespace

void LedgerDocument::keepRecoveryCopies() {
    if (recovery != nullptr) return;
    recovery = new RecoveryKeeper(this, [this] { writeRecoveryCopy(false); });
    // Each change of a ledger with unsaved work starts the quiet wait again.
    connect(this, &LedgerDocument::changed, recovery, [this] {
        if (state.dataDirty || state.settingsDirty) recovery->noteChange();
    });
}

void LedgerDocument::writeRecoveryCopy(bool waitForDisk) {
    if (recovery == nullptr || !state.ledgerLoaded) return;
    if (state.dataDirty || state.settingsDirty) {
        // The window's thread takes the snapshot, as it alone may read the ledger and the
        // boxes; the writer's thread makes the copy's bytes of it (converting every memo)
        // and writes them unless they are what it wrote last.
        // The files' bytes it was made from go with it, so that restoring it merges what
        // another computer saved meanwhile.
        const QString folder = platform::ledgerFolderPath();
        auto saved = std::make_shared<const ledger::LedgerState>(snapshot());
        std::string baseData = onDisk.known ? onDisk.data : std::string();
        std::string baseSettings = onDisk.known ? onDisk.settings : std::string();
        recovery->writer.write(pathOf(platform::recoveryFilePath(folder, state.ledgerName)),
                               [saved, folder = pathOf(folder), baseData = std::move(baseData),
                                baseSettings = std::move(baseSettings)] {
                                   return ledger::formatRecoveryCopy(ledger::recoveryCopyOf(
                                       *saved, folder, baseData, baseSettings));
                               });
    }
    if (waitForDisk) recovery->writer.waitUntilDone();
}

void LedgerDocument::removeRecoveryCopy() {
    // At the end of the session the copy is all there is of what is unsaved.
    if (recovery == nullptr || ending) return;
    recovery->stopWaiting();
    recovery->writer.remove(
        pathOf(platform::recoveryFilePath(platform::ledgerFolderPath(), state.ledgerName)));
}

void LedgerDocument::endForSession() {
    writeRecoveryCopy(true);
    ending = true;
    emit sessionEnded();
    QCoreApplication::exit(0);  // also the loops of boxes still open, and before the main one
}

void LedgerDocument::offerRecoveryCopy() {
    if (recovery == nullptr) return;
    const QString folder = platform::ledgerFolderPath();
    if (state.ledgerLoaded)
        offerRecoveryCopy(platform::recoveryFilePath(folder, state.ledgerName), false);
    // A copy of a ledger that has no files (a new ledger never saved) is offered as that
    // new ledger, unless the ledger shown has unsaved work; one that cannot be read is kept
    // and said once, one that is gone meanwhile (taken by the offer above) is nothing.
    for (const QString& path : platform::recoveryFilesOf(folder)) {
        if (recovery->reportedDamaged.contains(path)) continue;
        std::string bytes;
        ledger::ReadFailure failure = ledger::ReadFailure::None;
        const std::optional<ledger::RecoveryCopy> copy = readCopy(path, bytes, failure);
        if (failure == ledger::ReadFailure::Missing) continue;
        if (!copy) {
            reportDamagedRecoveryCopy(path);
        } else if (!belongsHere(*copy, path, folder)) {
            setAsideRecoveryCopy(path);
        } else if (!ledger::ledgerFilesExist(copy->ledgerName) &&
                   !(state.ledgerLoaded && (state.dataDirty || state.settingsDirty))) {
            offerRecoveryCopy(path, true);
        }
    }
}

void LedgerDocument::reportDamagedRecoveryCopy(const QString& path) {
    if (recovery->reportedDamaged.contains(path)) return;
    recovery->reportedDamaged.insert(path);
    prompts.tell(document::kRecoveryDamaged.arg(QDir::toNativeSeparators(path)),
                 document::kProductName);
}

void LedgerDocument::setAsideRecoveryCopy(const QString& path) {
    QString aside = path + kUnusableSuffix;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = path + kUnusableSuffix + QStringLiteral("-%1").arg(n);
    if (!QFile::rename(path, aside)) {
        // Kept where it is, and said once.
        if (recovery->reportedDamaged.contains(path)) return;
        recovery->reportedDamaged.insert(path);
        prompts.tell(document::kRecoveryUnusableKept.arg(QDir::toNativeSeparators(path)),
                     document::kProductName);
        return;
    }
    prompts.tell(document::kRecoveryUnusable.arg(QDir::toNativeSeparators(path),
                                                 QDir::toNativeSeparators(aside)),
                 document::kProductName);
}

void LedgerDocument::offerRecoveryCopy(const QString& path, bool unsavedLedger) {
    std::string bytes;
    ledger::ReadFailure failure = ledger::ReadFailure::None;
    const std::optional<ledger::RecoveryCopy> copy = readCopy(path, bytes, failure);
    if (failure == ledger::ReadFailure::Missing) return;
    if (!copy || (!unsavedLedger && copy->ledgerName != state.ledgerName)) {
        reportDamagedRecoveryCopy(path);
        return;
    }
    if (!belongsHere(*copy, path, platform::ledgerFolderPath())) {
        setAsideRecoveryCopy(path);
        return;
    }
    // Nothing was lost when the files hold the same bytes.
    if (!unsavedLedger && sameAsFiles(*copy)) {
        recovery->writer.remove(pathOf(path));
        return;
    }
    ledger::LedgerReadResult read = ledger::readRecoveryCopy(*copy);
    if (!read.contents) {
        reportDamagedRecoveryCopy(path);
        return;
    }
    const std::string& name = copy->ledgerName;
    if (prompts.restoreRecoveryCopy()) {
        // The new ledger comes back under its name, still without files, unless another
        // computer's save of that name arrived while the question was up: those files are
        // then the files the copy is merged with, as a saved ledger's copy is.
        bool merge = !unsavedLedger;
        if (unsavedLedger) {
            state.ledgerName = name;
            merge = ledger::ledgerFilesExist(name);
            if (merge) {
                ledger::LedgerReadResult files = ledger::readLedgerFiles(name);
                rememberRead(files);
            } else {
                forgetDiskFiles();
            }
        }
        if (!replaceContents(read, false)) return;
        state.dataDirty = true;
        state.settingsDirty = true;
        recovery->writer.holds(pathOf(path), std::string(bytes));
        // What the files received since the copy's base (another computer's save) is
        // merged into it as at a save, with the conflicts chosen for days changed on both.
        if (merge) mergeChangesSince(copy->baseDataBytes, copy->baseSettingsBytes);
        return;
    }
    if (ending) return;  // nobody answered: the copy is offered at the next start
    // Declined: kept among the ledger's backups, so that nothing typed is ever deleted.
    const std::string failed = ledger::keepBackupPair(name, copy->dataBytes, copy->settingsBytes,
                                                      backupTimeOf(writtenAt(path)),
                                                      backupTimeOf(QDateTime::currentDateTime()));
    if (failed.empty()) {
        recovery->writer.remove(pathOf(path));
    } else {
        prompts.tell(
            document::kRecoveryNotKept.arg(QDir::toNativeSeparators(path), fromUtf8(failed)),
            document::kErrorTitle);
    }
}
