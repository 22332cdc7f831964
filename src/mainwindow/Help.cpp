// The help menu: the help file and the version box. Both work without a ledger.
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowTexts.h"
#include "platform/Desktop.h"
#include "platform/LedgerFolder.h"
#include "platform/MessageBoxes.h"

// The desktop opens the file or reports that it cannot; the program says nothing either way.
void MainWindow::openHelpFile() { platform::openDocument(platform::helpFileToOpen()); }

void MainWindow::showVersionInfo() {
    platform::showMessage(mainwindow::kVersionText, mainwindow::kVersionTitle, platform::Icon::None,
                          platform::Buttons::OK, true, this);
}
