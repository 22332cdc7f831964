// メニュー → 以前の状態に戻す: the restore window lists the ledger's dated backups; the
// document restores the one chosen (LedgerDocument::restore).
#include "document/LedgerDocument.h"
#include "ledger/BackupContents.h"
#include "ledger/Backups.h"
#include "mainwindow/MainWindow.h"
#include "restore/RestoreWindow.h"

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
            [this](const ledger::BackupPair& pair) { document->restore(pair); });
    restoreWindow->show();
}
