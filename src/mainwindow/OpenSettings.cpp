// The main window's "一般の設定": opens the settings dialog, modeless.
#include "mainwindow/MainWindow.h"
#include "settings/SettingsDialog.h"

void MainWindow::openSettings() {
    // Already open: only brought forward, its contents kept. A dialog that has been
    // closed but not yet deleted does not count.
    if (settingsDialog && settingsDialog->isVisible()) {
        settingsDialog->raise();
        settingsDialog->activateWindow();
        return;
    }
    settingsDialog = new SettingsDialog(*this, state, this);
    settingsDialog->show();
}
