// The ledger's files changed elsewhere: another computer through a sync tool, or another
// program. The document knows the bytes it last read or wrote for each file. Before
// anything writes them it compares them with the disk; changed files are merged day by day
// into the ledger in memory (src/ledger/Merge.h), the days changed on both sides chosen by
// the person, so that nothing made elsewhere is overwritten unasked. While the ledger is
// open its files and folder are watched (and looked at whenever the window is activated,
// as network and FUSE file systems do not always report changes): a change while nothing
// is unsaved is read in place, one with unsaved changes is merged and kept unsaved. Sync
// tools' conflict copies beside the ledger are offered for merging and then kept among the
// ledger's backups.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <memory>

#include "document/DocumentPrompts.h"
#include "document/DocumentTexts.h"
#include "document/LedgerDocument.h"
#include "ledger/AtomicFile.h"
#include "ledger/Backups.h"
#include "ledger/ConflictCopies.h"
#include "ledger/LedgerFiles.h"
#include "ledger/Merge.h"
#include "platform/Text.h"

using platform::fromUtf8;

namespace {

constexpr int kSettleMs = 300;  // sync tools write in steps: the change is looked at after
constexpr int kPostponedMs = 2000;

// One of the ledger's own files, which may be a symbolic link the user made.
std::optional<std::string> readFile(const std::string& file, ledger::LedgerFileKind kind,
                                    ledger::ReadFailure* failure) {
    return ledger::readWholeFile(file, ledger::maxFileBytes(kind), failure);
}

// The contents of two files' bytes; null when either is no valid ledger file.
// The file a failure is about is named by dataFile and settingsFile.
std::unique_ptr<ledger::LedgerFileContents> parseFiles(const std::string& data,
                                                       const std::string& settings,
                                                       ledger::FileError& error,
                                                       const std::string& dataFile = {},
                                                       const std::string& settingsFile = {}) {
    auto contents = std::make_unique<ledger::LedgerFileContents>();
    if (!ledger::parseLedgerData(data, *contents, error)) {
        error.file = dataFile;
        return nullptr;
    }
    if (!ledger::parseLedgerSettings(settings, *contents, error)) {
        error.file = settingsFile;
        return nullptr;
    }
    return contents;
}

}  // namespace

void LedgerDocument::followDiskChanges() {
    if (watcher != nullptr) return;
    watcher = new QFileSystemWatcher(this);
    checkDelay = new QTimer(this);
    checkDelay->setSingleShot(true);
    checkDelay->setInterval(kSettleMs);
    connect(checkDelay, &QTimer::timeout, this, &LedgerDocument::checkDisk);
    // Sync tools replace a file by renaming a new one over it: the folder tells of that,
    // and the files are watched afresh after each change.
    connect(watcher, &QFileSystemWatcher::directoryChanged, checkDelay,
            qOverload<>(&QTimer::start));
    connect(watcher, &QFileSystemWatcher::fileChanged, checkDelay, qOverload<>(&QTimer::start));
}

void LedgerDocument::lookAgainSoon() {
    if (checkDelay != nullptr) checkDelay->start();
}

void LedgerDocument::watchLedgerFiles() {
    if (watcher == nullptr) return;
    const QStringList watched = watcher->files() + watcher->directories();
    if (!watched.isEmpty()) watcher->removePaths(watched);
    if (!onDisk.known) return;
    watcher->addPath(QDir::currentPath());
    for (const char* suffix : {ledger::kDataSuffix, ledger::kSettingsSuffix}) {
        const QString file = fromUtf8(state.ledgerName + suffix);
        if (QFileInfo::exists(file)) watcher->addPath(file);
    }
}

void LedgerDocument::rememberRead(ledger::LedgerReadResult& read) {
    if (watcher == nullptr) return;  // not followed
    onDisk.known = true;
    onDisk.data = std::move(read.dataBytes);
    onDisk.settings = std::move(read.settingsBytes);
    onDisk.declinedData.reset();
    onDisk.declinedSettings.reset();
    watchLedgerFiles();
}

void LedgerDocument::rememberWritten(ledger::SaveResult& saved) {
    if (watcher == nullptr) return;
    onDisk.declinedData.reset();
    onDisk.declinedSettings.reset();
    if (saved.dataBytes) onDisk.data = std::move(*saved.dataBytes);
    if (saved.settingsBytes) onDisk.settings = std::move(*saved.settingsBytes);
    onDisk.known = onDisk.known || (saved.dataBytes && saved.settingsBytes);
    watchLedgerFiles();
}

void LedgerDocument::forgetDiskFiles() {
    onDisk = KnownFiles{};
    watchLedgerFiles();
}

LedgerDocument::DiskMerge LedgerDocument::mergeWithDisk(bool keepUnsaved, bool dataToo) {
    if (!onDisk.known || !state.ledgerLoaded || merging) return DiskMerge::Unchanged;
    const std::string dataFile = state.ledgerName + ledger::kDataSuffix;
    const std::string settingsFile = state.ledgerName + ledger::kSettingsSuffix;
    ledger::finishInterruptedReplacement(dataFile);
    // Most often nothing changed: compared piece by piece, without a copy of the files.
    if (ledger::fileHolds(dataFile, onDisk.data) &&
        ledger::fileHolds(settingsFile, onDisk.settings))
        return DiskMerge::Unchanged;
    ledger::ReadFailure dataFailure = ledger::ReadFailure::None;
    ledger::ReadFailure settingsFailure = ledger::ReadFailure::None;
    const std::optional<std::string> data =
        readFile(dataFile, ledger::LedgerFileKind::Data, &dataFailure);
    const std::optional<std::string> settings =
        readFile(settingsFile, ledger::LedgerFileKind::Settings, &settingsFailure);
    if (data == onDisk.data && settings == onDisk.settings) return DiskMerge::Unchanged;
    // Only the settings file is written: a data file changed elsewhere is left as it is.
    if (!dataToo && settings == onDisk.settings) return DiskMerge::Unchanged;
    // Merging these very files was cancelled while watching: asked again at the next save,
    // not at every activation of the window.
    if (keepUnsaved && data == onDisk.declinedData && settings == onDisk.declinedSettings)
        return DiskMerge::Unchanged;

    if (dataFailure == ledger::ReadFailure::Missing ||
        settingsFailure == ledger::ReadFailure::Missing) {
        // Gone: written again only when asked; watching, nothing is asked.
        if (keepUnsaved) return DiskMerge::Unchanged;
        return prompts.rewriteGoneLedger(state.ledgerName) ? DiskMerge::Unchanged
                                                           : DiskMerge::Cancelled;
    }
    ledger::FileError error;
    std::unique_ptr<ledger::LedgerFileContents> theirs;
    if (!data) {
        error = ledger::FileError{dataFile, 0, ledger::readFailureReason(dataFailure)};
    } else if (!settings) {
        error = ledger::FileError{settingsFile, 0, ledger::readFailureReason(settingsFailure)};
    } else {
        theirs = parseFiles(*data, *settings, error, dataFile, settingsFile);
        if (theirs == nullptr && error.file.empty()) error.file = dataFile;
    }
    if (theirs == nullptr) {
        // Half written by a sync tool, or damaged: nothing of it is taken.
        if (keepUnsaved) return DiskMerge::Unchanged;
        return prompts.saveOverUnreadable(error) ? DiskMerge::Unchanged : DiskMerge::Cancelled;
    }
    ledger::FileError baseError;
    std::unique_ptr<ledger::LedgerFileContents> base =
        parseFiles(onDisk.data, onDisk.settings, baseError);
    if (base == nullptr) base = std::make_unique<ledger::LedgerFileContents>();

    // What is typed on the shown day is this side's (and stays in memory; it is written
    // only if the caller saves the data).
    storeShownDay();
    const ledger::LedgerFileContents mine = ledger::ledgerContents(state, state.categoryNames);
    ledger::MergeResult result = ledger::mergeLedgers(*base, mine, *theirs);
    std::vector<ledger::Choice> choices;
    if (!result.conflicts.empty()) {
        // A change arriving while the conflicts are chosen is merged after, not inside.
        merging = true;
        std::optional<std::vector<ledger::Choice>> chosen =
            prompts.chooseConflicts(result, mine, *theirs);
        merging = false;
        if (!chosen) {
            onDisk.declinedData = data;
            onDisk.declinedSettings = settings;
            return DiskMerge::Cancelled;
        }
        choices = std::move(*chosen);
    }
    const ledger::LedgerFileContents year =
        ledger::resolveConflicts(std::move(result), *theirs, choices);
    showMergedYear(year);
    // The files on disk are now the base of the next merge.
    onDisk.data = *data;
    onDisk.settings = *settings;
    watchLedgerFiles();
    state.dataDirty = true;
    state.settingsDirty = true;
    // Changed again meanwhile (while the conflicts were chosen): merged as well.
    if (mergeWithDisk(keepUnsaved, dataToo) == DiskMerge::Cancelled) return DiskMerge::Cancelled;
    return DiskMerge::Merged;
}

void LedgerDocument::mergeChangesSince(std::string data, std::string settings) {
    if (!onDisk.known) return;  // not followed, or no files
    onDisk.data = std::move(data);
    onDisk.settings = std::move(settings);
    onDisk.declinedData.reset();
    onDisk.declinedSettings.reset();
    if (mergeWithDisk(true) == DiskMerge::Merged) emit notice(document::kMergedChanges);
}

void LedgerDocument::showMergedYear(const ledger::LedgerFileContents& year) {
    ledger::LedgerReadResult shown;
    shown.contents = std::make_unique<ledger::LedgerFileContents>(year);
    replaceContents(shown, true);  // the view stays; a summary is summed again
}

void LedgerDocument::checkDisk() {
    if (!onDisk.known || !state.ledgerLoaded || checking) return;
    if (working) {
        // The document's own writing is under way: looked at once it is done.
        checkDelay->start();
        return;
    }
    // Not while the conflicts are chosen or the ledger is edited elsewhere (the settings,
    // the favourite rows): reading the ledger again would discard what they show; looked
    // at again a little later.
    if (merging || editorOpen()) {
        checkDelay->start(kPostponedMs);
        return;
    }
    checking = true;
    watchLedgerFiles();  // a file renamed over the watched one is watched afresh
    const bool unsaved = state.dataDirty || state.settingsDirty;
    if (unsaved) {
        if (mergeWithDisk(true) == DiskMerge::Merged) emit notice(document::kMergedChanges);
    } else {
        ledger::LedgerReadResult read = ledger::readLedgerFiles(state.ledgerName);
        if (read.contents &&
            (read.dataBytes != onDisk.data || read.settingsBytes != onDisk.settings)) {
            // The view and the shown day stay; a summary is summed again from the new year.
            replaceContents(read, true);
            rememberRead(read);
            state.dataDirty = false;
            state.settingsDirty = false;
            emit notice(document::kReadChanges);
        }
    }
    offerConflictCopies();
    checking = false;
}

void LedgerDocument::offerConflictCopies() {
    if (watcher == nullptr || !state.ledgerLoaded) return;
    std::vector<std::string> names;
    for (const QString& name :
         QDir(QStringLiteral(".")).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        names.push_back(platform::toUtf8(name));
    for (const ledger::ConflictCopy& copy : ledger::findConflictCopies(names)) {
        if (copy.ledgerName != state.ledgerName || offeredCopies.count(copy.fileName) != 0)
            continue;
        // Only a regular file of the folder is a copy: a symbolic link (which a sync tool
        // brings from another computer as it is), a FIFO or a folder of that name is neither
        // offered nor read nor moved.
        if (!ledger::isRegularFileItself(copy.fileName)) continue;
        offeredCopies.insert(copy.fileName);
        const QString kept = fromUtf8(ledger::backupFolder(state.ledgerName));
        if (prompts.mergeConflictCopy(copy.fileName, kept)) mergeConflictCopy(copy);
        // Merged or declined, the copy goes among the backups: it never comes back and is
        // never lost. One that went meanwhile, or became something else, stays where it is.
        if (!ledger::isRegularFileItself(copy.fileName)) continue;
        if (const std::string failed = ledger::makeBackupFolder(state.ledgerName);
            !failed.empty()) {
            prompts.tell(
                document::kCopyNotMoved.arg(fromUtf8(copy.fileName), kept, fromUtf8(failed)),
                document::kErrorTitle);
            continue;
        }
        QString target = kept + QLatin1Char('/') + fromUtf8(copy.fileName);
        for (int n = 2; QFileInfo::exists(target); ++n)  // a copy of that name kept before
            target = kept + QStringLiteral("/%1-%2").arg(n).arg(fromUtf8(copy.fileName));
        if (!QFile::rename(fromUtf8(copy.fileName), target)) {
            prompts.tell(
                document::kCopyNotMoved.arg(fromUtf8(copy.fileName), kept, document::kCannotMove),
                document::kErrorTitle);
        }
    }
}

void LedgerDocument::mergeConflictCopy(const ledger::ConflictCopy& copy) {
    storeShownDay();
    const ledger::LedgerFileContents mine = ledger::ledgerContents(state, state.categoryNames);
    // A copy of one file takes the other file's part from this ledger.
    ledger::LedgerFileContents other = mine;
    ledger::FileError error;
    std::string bytes;
    const bool read = ledger::readLedgerFile(copy.fileName, ledger::maxFileBytes(copy.kind), bytes,
                                             error, ledger::FollowLinks::No) &&
                      (copy.kind == ledger::LedgerFileKind::Data
                           ? ledger::parseLedgerData(bytes, other, error)
                           : ledger::parseLedgerSettings(bytes, other, error));
    if (!read && !ledger::pathExists(copy.fileName)) return;  // gone meanwhile: nothing to say
    if (!read) {
        prompts.tell(document::kCopyUnreadable.arg(fromUtf8(copy.fileName), fromUtf8(error.reason)),
                     document::kErrorTitle);
        return;
    }
    ledger::MergeResult result = ledger::mergeLedgerCopies(mine, other);
    std::vector<ledger::Choice> choices;
    if (!result.conflicts.empty()) {
        std::optional<std::vector<ledger::Choice>> chosen =
            prompts.chooseConflicts(result, mine, other);
        if (!chosen) return;
        choices = std::move(*chosen);
    }
    if (result.conflicts.empty() && result.daysFromTheirs == 0 && !result.settingsFromTheirs)
        return;  // nothing in it that the ledger does not hold
    const ledger::LedgerFileContents year =
        ledger::resolveConflicts(std::move(result), other, choices);
    showMergedYear(year);
    state.dataDirty = true;
    state.settingsDirty = true;
}
