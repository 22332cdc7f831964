// The main window's "一般の設定": opens the settings dialog, modeless, and shows what its OK
// or キャンセル changed. The dialog edits the ledger state and signals; everything the main
// window shows after a change of settings is decided here.
#include <QComboBox>
#include <QLineEdit>

#include "document/LedgerDocument.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowTexts.h"
#include "platform/Text.h"
#include "settings/SettingsDialog.h"

void MainWindow::openSettings() {
    // Already open: only brought forward, its contents kept. A dialog that has been
    // closed but not yet deleted does not count.
    if (settingsDialog && settingsDialog->isVisible()) {
        settingsDialog->raise();
        settingsDialog->activateWindow();
        return;
    }
    settingsDialog = new SettingsDialog(state, this);
    connect(settingsDialog, &SettingsDialog::currencyChanged, this,
            &MainWindow::updateTotalCaption);
    connect(settingsDialog, &SettingsDialog::confirmed, this, &MainWindow::applySettings);
    connect(settingsDialog, &SettingsDialog::cancelled, this, &MainWindow::returnFromSettings);
    settingsDialog->show();
}

bool MainWindow::settingsOpen() const { return settingsDialog && settingsDialog->isVisible(); }

void MainWindow::closeSettings() {
    if (settingsDialog && settingsDialog->isVisible()) settingsDialog->close();
}

void MainWindow::applySettings(bool newLedger) {
    QStringList names;
    for (const std::string& name : state.categoryNames) names.append(platform::fromUtf8(name));
    categoryBox->clear();
    categoryBox->addItems(names);
    categoryBox->setCurrentIndex(-1);
    categoryBox->setEditText(mainwindow::kCategoryHintAfterSettings);

    updateTotalCaption();
    // The target and the category list may have changed: the line, the shown day's row
    // captions, the colours, an open chart and the calendar read them as a load would.
    updateTargetLine();
    showRowCategoryNames();
    showTargetColors();
    if (newLedger) enableLedgerCommands(LedgerStart::Created);
    updateSummaryChart();
    document->noteChange();
    returnFromSettings();
}

void MainWindow::returnFromSettings() {
    activateWindow();
    amountBoxes[1]->setFocus(Qt::OtherFocusReason);
}
