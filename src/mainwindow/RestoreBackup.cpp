// メニュー → 以前の状態に戻す: the restore window lists the ledger's dated backups; the one
// chosen replaces the ledger after the present state is kept as a backup of its own, so
// that a restore is undone the same way. The restored ledger is shown and saved as any
// save saves it: the files, the title and the message are those of ファイルに保存.
#include <QDateTime>

#include "ledger/AtomicFile.h"
#include "ledger/BackupContents.h"
#include "ledger/Backups.h"
#include "ledger/LedgerFiles.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowTexts.h"
#include "platform/MessageBoxes.h"
#include "platform/Text.h"
#include "restore/RestoreWindow.h"

using platform::fromUtf8;

namespace {

const QString kBackupUnreadable =
    QStringLiteral("以前の状態「%1」は読み込めないため、戻せませんでした。\r\n%2");
const QString kPresentNotKept =
    QStringLiteral("今の状態を「%1」に残せないため、戻しませんでした。\r\n%2");

}  // namespace

void MainWindow::showRestoreWindow() {
    if (!state.ledgerLoaded) return;
    if (restoreWindow && restoreWindow->isVisible()) {
        restoreWindow->raise();
        restoreWindow->activateWindow();
        return;
    }
    restoreWindow =
        new RestoreWindow(ledger::listBackupPairs(state.ledgerName), ledgerAsSaved(), this);
    connect(restoreWindow, &RestoreWindow::restoreChosen, this,
            [this](const ledger::BackupPair& pair) { restoreBackup(pair); });
    restoreWindow->show();
}

void MainWindow::restoreBackup(const ledger::BackupPair& pair) {
    // Read before anything is kept: keeping the present state prunes the backups, and a
    // pair that cannot be read leaves everything as it was.
    ledger::LedgerReadResult read = ledger::readBackupPair(pair);
    if (!read.contents) {
        platform::showMessage(
            kBackupUnreadable.arg(fromUtf8(ledger::backupTimeText(pair.stamp)),
                                  fromUtf8(read.error.file + ": " + read.error.reason)),
            mainwindow::kErrorTitle, platform::Icon::Exclamation, platform::Buttons::OK, false,
            this);
        return;
    }

    // The present state, as a save would write it now. When that is what the files hold,
    // the files themselves are kept (and the save below finds them kept already).
    const std::string& name = state.ledgerName;
    const ledger::LedgerState present = ledgerAsSaved();
    const std::string dataBytes = ledger::formatLedgerData(present);
    const std::string settings = ledger::formatLedgerSettings(present, present.categoryNames);
    const ledger::BackupTime now = ledger::localBackupTime(QDateTime::currentSecsSinceEpoch());
    // Compared piece by piece: a file of any size on disk is never read whole.
    const bool saved = ledger::fileHolds(name + ledger::kDataSuffix, dataBytes) &&
                       ledger::fileHolds(name + ledger::kSettingsSuffix, settings);
    const std::string failed = saved ? ledger::backUpLedgerFiles(name, now)
                                     : ledger::keepBackupPair(name, dataBytes, settings, now, now);
    if (!failed.empty()) {
        platform::showMessage(
            kPresentNotKept.arg(fromUtf8(ledger::backupFolder(name)), fromUtf8(failed)),
            mainwindow::kErrorTitle, platform::Icon::Exclamation, platform::Buttons::OK, false,
            this);
        return;
    }

    if (!replaceShownLedger(read)) return;
    saveLedger();
}
