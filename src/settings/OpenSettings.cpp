// The main window's "一般の設定": opens the settings dialog, modeless.
#include "mainwindow/Form1.h"
#include "settings/Form2.h"

void Form1::menu6_Click() {
    // Already open: only brought forward, its contents kept. A dialog that has been
    // closed but not yet deleted does not count.
    if (settingsDialog && settingsDialog->isVisible()) {
        settingsDialog->raise();
        settingsDialog->activateWindow();
        return;
    }
    settingsDialog = new Form2(*this, M, this);
    settingsDialog->show();
}
