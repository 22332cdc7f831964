// The ledger's files changed elsewhere: another computer through a sync tool, or another
// program. The window knows the bytes it last read or wrote for each file. Before anything
// writes them it compares them with the disk; changed files are merged day by day into the
// ledger in memory (src/ledger/Merge.h), with the conflict window for the days changed on
// both sides, so that nothing made elsewhere is overwritten unasked. While the ledger is
// open its files and folder are watched (and looked at whenever the window is activated,
// as network and FUSE file systems do not always report changes): a change while nothing
// is unsaved is read in place, one with unsaved changes is merged and kept unsaved. Sync
// tools' conflict copies beside the ledger are offered for merging and then kept among the
// ledger's backups.
#include <QComboBox>
#include <QDir>
#include <QFileSystemWatcher>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>

#include "conflicts/ConflictWindow.h"
#include "ledger/AtomicFile.h"
#include "ledger/BackupRetention.h"
#include "ledger/Backups.h"
#include "ledger/ConflictCopies.h"
#include "ledger/LedgerFiles.h"
#include "ledger/Merge.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowTexts.h"
#include "platform/Fonts.h"
#include "platform/MessageBoxes.h"
#include "platform/Text.h"
#include "platform/Twips.h"

using platform::Answer;
using platform::Buttons;
using platform::fromUtf8;
using platform::Icon;

namespace {

const QString kLedgerGone = QStringLiteral(
    "家計簿「%"
    "1」のファイルがほかで消されたか、名前が変わっています。\r\nこのまま保存し直しますか？");
const QString kLedgerGoneTitle = QStringLiteral("保存の確認");
const QString kTheirsUnreadable = QStringLiteral(
    "ほかで変更された「%1」を読めません。\r\n%2\r\nこのコンピュータの内容で保存しますか？");
const QString kTheirsUnreadableTitle = QStringLiteral("保存の確認");
const QString kReadChanges = QStringLiteral("ほかのコンピュータでの変更を読み込みました");
const QString kMergedChanges =
    QStringLiteral("ほかのコンピュータでの変更をまとめました（まだ保存されていません）");
const QString kCopyFound = QStringLiteral(
    "同期ツールが残したコピー「%1」があります。\r\nこの家計簿にまとめますか？\r\n"
    "（どちらでも、コピーは「%2」に移します）");
const QString kCopyFoundTitle = QStringLiteral("同期ツールのコピー");
const QString kCopyUnreadable = QStringLiteral("コピー「%1」を読めません。\r\n%2");
const QString kCopyNotMoved = QStringLiteral("コピー「%1」を「%2」に移せませんでした。\r\n%3");

constexpr int kNoticeMs = 4000;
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

void MainWindow::followDiskChanges() {
    diskWatcher = new QFileSystemWatcher(this);
    diskCheckDelay = new QTimer(this);
    diskCheckDelay->setSingleShot(true);
    diskCheckDelay->setInterval(kSettleMs);
    connect(diskCheckDelay, &QTimer::timeout, this, &MainWindow::checkDisk);
    // Sync tools replace a file by renaming a new one over it: the folder tells of that,
    // and the files are watched afresh after each change.
    connect(diskWatcher, &QFileSystemWatcher::directoryChanged, diskCheckDelay,
            qOverload<>(&QTimer::start));
    connect(diskWatcher, &QFileSystemWatcher::fileChanged, diskCheckDelay,
            qOverload<>(&QTimer::start));
    diskNotice = new QLabel(centralWidget());
    diskNotice->setObjectName(QStringLiteral("diskChangeNotice"));
    diskNotice->setWordWrap(true);
    diskNotice->setAutoFillBackground(true);
    diskNotice->setFrameShape(QFrame::Box);
    diskNotice->setFont(platform::uiFont(8));  // two lines between the date and memo lines
    diskNotice->setAttribute(Qt::WA_TransparentForMouseEvents);  // a click reaches the row
    QPalette look = diskNotice->palette();
    look.setColor(QPalette::Window, QColor(255, 255, 225));
    look.setColor(QPalette::WindowText, mainwindow::kBlack);
    diskNotice->setPalette(look);
    diskNotice->hide();
}

void MainWindow::watchLedgerFiles() {
    if (diskWatcher == nullptr) return;
    const QStringList watched = diskWatcher->files() + diskWatcher->directories();
    if (!watched.isEmpty()) diskWatcher->removePaths(watched);
    if (!onDisk.known) return;
    diskWatcher->addPath(QDir::currentPath());
    for (const char* suffix : {ledger::kDataSuffix, ledger::kSettingsSuffix}) {
        const QString file = fromUtf8(state.ledgerName + suffix);
        if (QFileInfo::exists(file)) diskWatcher->addPath(file);
    }
}

void MainWindow::rememberRead(ledger::LedgerReadResult& read) {
    if (diskWatcher == nullptr) return;  // not followed
    onDisk.known = true;
    onDisk.data = std::move(read.dataBytes);
    onDisk.settings = std::move(read.settingsBytes);
    onDisk.declinedData.reset();
    onDisk.declinedSettings.reset();
    watchLedgerFiles();
}

void MainWindow::rememberWritten(ledger::SaveResult& saved) {
    if (diskWatcher == nullptr) return;
    onDisk.declinedData.reset();
    onDisk.declinedSettings.reset();
    if (saved.dataBytes) onDisk.data = std::move(*saved.dataBytes);
    if (saved.settingsBytes) onDisk.settings = std::move(*saved.settingsBytes);
    onDisk.known = onDisk.known || (saved.dataBytes && saved.settingsBytes);
    watchLedgerFiles();
}

void MainWindow::forgetDiskFiles() {
    onDisk = KnownFiles{};
    watchLedgerFiles();
}

MainWindow::DiskMerge MainWindow::mergeWithDisk(bool keepUnsaved, bool dataToo) {
    if (!onDisk.known || !state.ledgerLoaded || mergingWithDisk) return DiskMerge::Unchanged;
    const std::string dataFile = state.ledgerName + ledger::kDataSuffix;
    const std::string settingsFile = state.ledgerName + ledger::kSettingsSuffix;
    ledger::finishInterruptedReplacement(dataFile);
    // Most often nothing changed: compared piece by piece, without a copy of the files.
    if (ledger::fileHolds(dataFile, onDisk.data) &&
        ledger::fileHolds(settingsFile, onDisk.settings))
        return DiskMerge::Unchanged;
    ledger::ReadFailure dataFailure = ledger::ReadFailure::None;
    ledger::ReadFailure settingsFailure = ledger::ReadFailure::None;
    const std::optional<std::string> dataBytes =
        readFile(dataFile, ledger::LedgerFileKind::Data, &dataFailure);
    const std::optional<std::string> settings =
        readFile(settingsFile, ledger::LedgerFileKind::Settings, &settingsFailure);
    if (dataBytes == onDisk.data && settings == onDisk.settings) return DiskMerge::Unchanged;
    // Only the settings file is written: a data file changed elsewhere is left as it is.
    if (!dataToo && settings == onDisk.settings) return DiskMerge::Unchanged;
    // Merging these very files was cancelled while watching: asked again at the next save,
    // not at every activation of the window.
    if (keepUnsaved && dataBytes == onDisk.declinedData && settings == onDisk.declinedSettings)
        return DiskMerge::Unchanged;

    if (dataFailure == ledger::ReadFailure::Missing ||
        settingsFailure == ledger::ReadFailure::Missing) {
        // Gone: written again only when asked; watching, nothing is asked.
        if (keepUnsaved) return DiskMerge::Unchanged;
        return platform::showMessage(kLedgerGone.arg(fromUtf8(state.ledgerName)), kLedgerGoneTitle,
                                     Icon::Question, Buttons::YesNo, false, this) == Answer::Yes
                   ? DiskMerge::Unchanged
                   : DiskMerge::Cancelled;
    }
    ledger::FileError error;
    std::unique_ptr<ledger::LedgerFileContents> theirs;
    if (!dataBytes) {
        error = ledger::FileError{dataFile, 0, ledger::readFailureReason(dataFailure)};
    } else if (!settings) {
        error = ledger::FileError{settingsFile, 0, ledger::readFailureReason(settingsFailure)};
    } else {
        theirs = parseFiles(*dataBytes, *settings, error, dataFile, settingsFile);
        if (theirs == nullptr && error.file.empty()) error.file = dataFile;
    }
    if (theirs == nullptr) {
        // Half written by a sync tool, or damaged: nothing of it is taken.
        if (keepUnsaved) return DiskMerge::Unchanged;
        return platform::showMessage(
                   kTheirsUnreadable.arg(fromUtf8(error.file), fromUtf8(error.reason)),
                   kTheirsUnreadableTitle, Icon::Question, Buttons::YesNo, false,
                   this) == Answer::Yes
                   ? DiskMerge::Unchanged
                   : DiskMerge::Cancelled;
    }
    ledger::FileError baseError;
    std::unique_ptr<ledger::LedgerFileContents> base =
        parseFiles(onDisk.data, onDisk.settings, baseError);
    if (base == nullptr) base = std::make_unique<ledger::LedgerFileContents>();

    // What is typed on the shown day is this side's (and stays in memory; it is written
    // only if the caller saves the data).
    storeDay();
    const ledger::LedgerFileContents mine = ledger::ledgerContents(state, state.categoryNames);
    ledger::MergeResult result = ledger::mergeLedgers(*base, mine, *theirs);
    std::vector<ledger::Choice> choices;
    if (!result.conflicts.empty()) {
        // A change arriving while the window is open is merged after it, not inside it.
        mergingWithDisk = true;
        ConflictWindow window(result, mine, *theirs, this);
        const bool chosen = window.exec() == QDialog::Accepted;
        mergingWithDisk = false;
        if (!chosen) {
            onDisk.declinedData = dataBytes;
            onDisk.declinedSettings = settings;
            return DiskMerge::Cancelled;
        }
        choices = window.choices();
    }
    const ledger::LedgerFileContents year =
        ledger::resolveConflicts(std::move(result), *theirs, choices);
    showMergedYear(year);
    // The files on disk are now the base of the next merge.
    onDisk.data = *dataBytes;
    onDisk.settings = *settings;
    watchLedgerFiles();
    state.dataDirty = true;
    state.settingsDirty = true;
    // Changed again meanwhile (while the conflict window was open): merged as well.
    if (mergeWithDisk(keepUnsaved, dataToo) == DiskMerge::Cancelled) return DiskMerge::Cancelled;
    return DiskMerge::Merged;
}

void MainWindow::mergeChangesSince(std::string dataBytes, std::string settings) {
    if (!onDisk.known) return;  // not followed, or no files
    onDisk.data = std::move(dataBytes);
    onDisk.settings = std::move(settings);
    onDisk.declinedData.reset();
    onDisk.declinedSettings.reset();
    if (mergeWithDisk(true) == DiskMerge::Merged) showDiskNotice(kMergedChanges);
}

void MainWindow::showMergedYear(const ledger::LedgerFileContents& year) {
    ledger::LedgerReadResult shown;
    shown.contents = std::make_unique<ledger::LedgerFileContents>(year);
    const ShownSummary summary = shownSummary;  // the view stays; a summary is summed again
    replaceShownLedger(shown);
    resumeSummary(summary);
}

void MainWindow::checkDisk() {
    if (!onDisk.known || !state.ledgerLoaded || checkingDisk) return;
    if (workingAside) {
        // The window's own writing is under way: looked at once it is done.
        diskCheckDelay->start();
        return;
    }
    // Not while a conflict window, the settings or the favourite rows are open: reading the
    // ledger again would discard what they show; looked at again a little later.
    if (mergingWithDisk || settingsOpen() || (panelsBuilt() && favoriteRowsPanel->isVisible())) {
        diskCheckDelay->start(kPostponedMs);
        return;
    }
    checkingDisk = true;
    watchLedgerFiles();  // a file renamed over the watched one is watched afresh
    const bool unsaved = state.dataDirty || state.settingsDirty;
    if (unsaved) {
        if (mergeWithDisk(true) == DiskMerge::Merged) showDiskNotice(kMergedChanges);
    } else {
        ledger::LedgerReadResult read = ledger::readLedgerFiles(state.ledgerName);
        if (read.contents &&
            (read.dataBytes != onDisk.data || read.settingsBytes != onDisk.settings)) {
            // The view and the shown day stay; a summary is summed again from the new year.
            const ShownSummary summary = shownSummary;
            replaceShownLedger(read);
            rememberRead(read);
            state.dataDirty = false;
            state.settingsDirty = false;
            resumeSummary(summary);
            showDiskNotice(kReadChanges);
        }
    }
    offerConflictCopies();
    checkingDisk = false;
}

void MainWindow::showDiskNotice(const QString& text) {
    if (diskNotice == nullptr) return;
    diskNotice->setText(text);
    // Over the target line, from the date line down to the memo line: a line of text only,
    // so that no row, box or button is hidden while it shows.
    const int top = dayBox->geometry().bottom() + 1;
    diskNotice->setGeometry(targetLine->x(), top, targetLine->width(), categoryPickHint->y() - top);
    diskNotice->show();
    diskNotice->raise();
    QTimer::singleShot(kNoticeMs, diskNotice, &QWidget::hide);
}

void MainWindow::offerConflictCopies() {
    if (diskWatcher == nullptr || !state.ledgerLoaded) return;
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
        const bool merge =
            platform::showMessage(kCopyFound.arg(fromUtf8(copy.fileName), kept), kCopyFoundTitle,
                                  Icon::Question, Buttons::YesNo, false, this) == Answer::Yes;
        if (merge) mergeConflictCopy(copy);
        // Merged or declined, the copy goes among the backups: it never comes back and is
        // never lost. One that went meanwhile, or became something else, stays where it is.
        if (!ledger::isRegularFileItself(copy.fileName)) continue;
        if (const std::string failed = ledger::makeBackupFolder(state.ledgerName);
            !failed.empty()) {
            platform::showMessage(
                kCopyNotMoved.arg(fromUtf8(copy.fileName), kept, fromUtf8(failed)),
                mainwindow::kErrorTitle, Icon::Exclamation, Buttons::OK, false, this);
            continue;
        }
        QString target = kept + QLatin1Char('/') + fromUtf8(copy.fileName);
        for (int n = 2; QFileInfo::exists(target); ++n)  // a copy of that name kept before
            target = kept + QStringLiteral("/%1-%2").arg(n).arg(fromUtf8(copy.fileName));
        if (!QFile::rename(fromUtf8(copy.fileName), target)) {
            platform::showMessage(kCopyNotMoved.arg(fromUtf8(copy.fileName), kept,
                                                    QStringLiteral("ファイルを移せません")),
                                  mainwindow::kErrorTitle, Icon::Exclamation, Buttons::OK, false,
                                  this);
        }
    }
}

void MainWindow::mergeConflictCopy(const ledger::ConflictCopy& copy) {
    storeDay();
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
        platform::showMessage(kCopyUnreadable.arg(fromUtf8(copy.fileName), fromUtf8(error.reason)),
                              mainwindow::kErrorTitle, Icon::Exclamation, Buttons::OK, false, this);
        return;
    }
    ledger::MergeResult result = ledger::mergeLedgerCopies(mine, other);
    std::vector<ledger::Choice> choices;
    if (!result.conflicts.empty()) {
        ConflictWindow window(result, mine, other, this);
        if (window.exec() != QDialog::Accepted) return;
        choices = window.choices();
    }
    if (result.conflicts.empty() && result.daysFromTheirs == 0 && !result.settingsFromTheirs)
        return;  // nothing in it that the ledger does not hold
    const ledger::LedgerFileContents year =
        ledger::resolveConflicts(std::move(result), other, choices);
    showMergedYear(year);
    state.dataDirty = true;
    state.settingsDirty = true;
}

void MainWindow::resumeSummary(ShownSummary summary) {
    switch (summary) {
        case ShownSummary::None:
            break;
        case ShownSummary::Month:
            showMonthlySummary();
            break;
        case ShownSummary::ClosingDay:
            showClosingDaySummary();
            break;
        case ShownSummary::Year:
            showYearlySummary();
            break;
        case ShownSummary::DateRange:
            sumDateRange();
            break;
    }
}
