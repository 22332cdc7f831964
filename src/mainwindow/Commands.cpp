// Which menu entries and buttons may be used when: one table of the commands against what
// each needs, applied by enableCommands wherever one of those conditions changes. A new
// command is a row in commandTable, its handler and its test.
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include "mainwindow/MainWindow.h"

QList<MainWindow::CommandRule> MainWindow::commandTable() const {
    // The summaries of a month wait for a month: not in the year view, nor while the
    // date-range panel asks for dates.
    const unsigned monthSummary = LedgerOpen | MonthShown | DateRangeClosed;
    return {
        {newLedgerAction, Always},
        {openAction, Always},
        {saveAction, LedgerOpen},
        {quitAction, Always},
        {exportCsvAction, LedgerOpen},
        {nextYearAction, LedgerOpen},
        {printAction, LedgerOpen},
        {exportPdfAction, LedgerOpen},
        {restoreAction, LedgerOpen},
        {generalSettingsAction, LedgerOpen},
        {favoriteRowsAction, LedgerOpen},
        {monthSummaryAction, monthSummary},
        {yearSummaryAction, LedgerOpen | DateRangeClosed},
        {closingDaySummaryAction, monthSummary | ClosingDayReady},
        {dateRangeSummaryAction, LedgerOpen},
        {chartAction, SummaryShown},
        {calendarAction, LedgerOpen},
        {previousDayAction, DateLineUncovered},
        {nextDayAction, DateLineUncovered},
        {previousMonthAction, DateLineUncovered},
        {nextMonthAction, DateLineUncovered},
        {todayAction, DateLineUncovered},
        {memoAction, DateLineUncovered},
        {helpFileAction, Always},
        {versionAction, Always},
        {categoryBox, LedgerOpen},
        {saveButton, LedgerOpen},
    };
}

unsigned MainWindow::commandConditions() const {
    unsigned now = 0;
    if (ledgerCommandsOn) now |= LedgerOpen;
    if (closingDayReady) now |= ClosingDayReady;
    if (state.viewMode != ledger::ViewMode::Year) now |= MonthShown;
    if (dateRangePanel == nullptr || dateRangePanel->isHidden()) now |= DateRangeClosed;
    if (shownSummary != ShownSummary::None) now |= SummaryShown;
    if (!dateLineCovered) now |= DateLineUncovered;
    return now;
}

void MainWindow::enableCommands() {
    const unsigned now = commandConditions();
    for (const CommandRule& rule : commandTable()) {
        const bool enabled = (now & rule.needs) == rule.needs;
        if (auto* action = qobject_cast<QAction*>(rule.command)) {
            action->setEnabled(enabled);
        } else if (auto* widget = qobject_cast<QWidget*>(rule.command)) {
            widget->setEnabled(enabled);
        }
    }
}

void MainWindow::enableLedgerCommands(LedgerStart start) {
    ledgerCommandsOn = true;
    if (start == LedgerStart::Loaded) closingDayReady = true;
    enableCommands();
}

bool MainWindow::leaveYearView() {
    if (state.viewMode != ledger::ViewMode::Year) return false;
    state.viewMode = ledger::ViewMode::Month;
    closingDayReady = true;
    enableCommands();
    return true;
}
