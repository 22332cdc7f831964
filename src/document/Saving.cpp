// The document's writes: the save (merged with what is on disk, backed up, written,
// remembered), the year as CSV, next year's ledger and the restore of a backup.
//
// A save that fails says which file and why (failedSave), keeps the change flags set and
// leaves the old files as they were; it is never reported as saved. The text of the files
// is made off the window's thread from a copy of the ledger taken first; the conversion,
// the writes and the flushes to disk run there too (runLedgerWork), with busy emitted when
// they take longer than a moment.
#include <QDateTime>
#include <QDir>
#include <QFile>

#include "document/DocumentPrompts.h"
#include "document/DocumentTexts.h"
#include "document/LedgerDocument.h"
#include "ledger/AtomicFile.h"
#include "ledger/BackupContents.h"
#include "ledger/Backups.h"
#include "ledger/LedgerFiles.h"
#include "ledger/NextYear.h"
#include "ledger/YearCsv.h"
#include "platform/Text.h"

using platform::fromUtf8;
using platform::toUtf8;
using Tone = DocumentPrompts::Tone;

namespace {

// Before the first write of a command the ledger's files as they are on disk become a
// dated backup; the save goes on whether or not that worked. Touches no window (any thread).
void backUp(const std::string& ledgerName, LedgerDocument::Saving& saving) {
    if (saving.backedUp) return;
    saving.backedUp = true;
    saving.backupFailure = ledger::backUpLedgerFiles(
        ledgerName, ledger::localBackupTime(QDateTime::currentSecsSinceEpoch()));
}

}  // namespace

bool LedgerDocument::report(const ledger::SaveResult& result, Saving& saving) {
    if (result.ok) {
        saving.replaced = saving.replaced || result.charactersReplaced;
        return true;
    }
    saving.failed = true;
    emit saveFailed(result.error);
    return false;
}

bool LedgerDocument::saveFiles(Saving& saving, bool data, bool settings) {
    if (!data && !settings) return true;
    if (working) {
        saving.failed = true;  // a save under way: this one is not taken for done
        return false;
    }
    switch (mergeWithDisk(false, data)) {
        case DiskMerge::Cancelled:
            saving.failed = true;  // nothing written, nothing lost: the ledger stays unsaved
            saving.cancelled = true;
            return false;
        case DiskMerge::Merged:
            // The merged settings are written; the data only when the caller saves it (a
            // declined save question leaves the merged days unsaved, as the days typed).
            settings = true;
            break;
        case DiskMerge::Unchanged:
            break;
    }
    ledger::PreparedSave prepared;
    ledger::SaveResult saved;
    std::string memory = std::move(fileText);
    runLedgerWork(document::kSavingNotice, [&](const ledger::LedgerState& copy) {
        backUp(copy.ledgerName, saving);  // compares the files on disk with the last backup
        prepared =
            ledger::prepareLedgerSave(copy, copy.categoryNames, data, settings, std::move(memory));
        saved = ledger::writePreparedSave(prepared);
    });
    if (prepared.data) fileText = std::move(prepared.data->bytes);
    ledger::finishLedgerSave(state, saved);
    if (saved.dataBytes || saved.settingsBytes) rememberWritten(saved);
    tellSetAsideJournals();
    return report(saved, saving);
}

// Characters CP932 could not hold, and a backup that could not be written (once a session,
// and only for a save that worked; a failed save says enough).
void LedgerDocument::warnAfterSave(const Saving& saving) {
    if (saving.replaced)
        prompts.tell(document::kCharactersReplaced, document::kCharactersReplacedTitle);
    if (saving.backupFailure.empty() || saving.failed || backupFailureShown) return;
    backupFailureShown = true;
    prompts.tell(document::kBackupFailed.arg(fromUtf8(ledger::backupFolder(state.ledgerName)),
                                             fromUtf8(saving.backupFailure)),
                 document::kBackupFailedTitle);
}

void LedgerDocument::save() {
    if (working) return;  // a save under way
    storeShownDay();      // the amounts and the open memo
    Saving saving;
    const bool saved = saveFiles(saving, true, true);
    if (ending) return;  // the program ends: no more boxes
    if (saved) {
        removeRecoveryCopy();
        prompts.tell(document::kSavedHead + fromUtf8(state.ledgerName) + document::kSavedTail,
                     document::kSavedTitle);
    }
    warnAfterSave(saving);
}

bool LedgerDocument::exportCsv(const QString& path) {
    const std::string file = QFile::encodeName(path).toStdString();
    ledger::SaveResult result;
    std::string text = std::move(fileText);
    runLedgerWork(document::kCsvWriting, [&](const ledger::LedgerState& copy) {
        ledger::formatYearCsv(copy, copy.categoryNames, text);
        result = ledger::saveFileBytes(file, text);
    });
    text.clear();  // its memory stays for the next write
    fileText = std::move(text);
    if (ending) return false;  // the program ends: no more boxes
    if (!result.ok) {
        emit saveFailed(ledger::FileError{toUtf8(path), 0, result.error.reason});
        return false;
    }
    prompts.tell(document::kWrittenTo.arg(QDir::toNativeSeparators(path)), document::kWrittenTitle,
                 Tone::Information);
    return true;
}

bool LedgerDocument::startNextYear(const std::string& newName) {
    ledger::LedgerState next = ledger::nextYearLedger(state, newName);
    const std::vector<std::string>& categories = next.categoryNames;
    // Both files appear as one unit: a data file alone would only be listed and refused.
    const ledger::SaveResult saved = ledger::saveLedgerFiles(next, categories);
    if (!saved.ok) {
        emit saveFailed(saved.error);
        return false;
    }
    // The startup file follows a ledger that opens at start, as the settings dialog's OK does.
    if (next.autoLoad == 1) {
        const ledger::SaveResult startup = ledger::writeStartupFile(1, newName);
        if (!startup.ok) emit saveFailed(startup.error);
    }
    return open(newName);
}

// The chosen backup replaces the ledger after the present state is kept as a backup of its
// own, so that a restore is undone the same way. The restored ledger is saved as any save
// saves it: the files, the title and the message are those of ファイルに保存.
void LedgerDocument::restore(const ledger::BackupPair& pair) {
    // Read before anything is kept: keeping the present state prunes the backups, and a
    // pair that cannot be read leaves everything as it was.
    ledger::LedgerReadResult read = ledger::readBackupPair(pair);
    if (!read.contents) {
        prompts.tell(
            document::kBackupUnreadable.arg(fromUtf8(ledger::backupTimeText(pair.stamp)),
                                            fromUtf8(read.error.file + ": " + read.error.reason)),
            document::kErrorTitle);
        return;
    }

    // The present state, as a save would write it now. When that is what the files hold,
    // the files themselves are kept (and the save below finds them kept already).
    const std::string& name = state.ledgerName;
    const ledger::LedgerState present = snapshot();
    const std::string data = ledger::formatLedgerData(present);
    const std::string settings = ledger::formatLedgerSettings(present, present.categoryNames);
    const ledger::BackupTime now = ledger::localBackupTime(QDateTime::currentSecsSinceEpoch());
    // Compared piece by piece: a file of any size on disk is never read whole.
    const bool saved = ledger::fileHolds(name + ledger::kDataSuffix, data) &&
                       ledger::fileHolds(name + ledger::kSettingsSuffix, settings);
    const std::string failed = saved ? ledger::backUpLedgerFiles(name, now)
                                     : ledger::keepBackupPair(name, data, settings, now, now);
    if (!failed.empty()) {
        prompts.tell(
            document::kPresentNotKept.arg(fromUtf8(ledger::backupFolder(name)), fromUtf8(failed)),
            document::kErrorTitle);
        return;
    }

    if (!replaceContents(read, false)) return;
    save();
}
