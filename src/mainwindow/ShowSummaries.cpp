// The summaries of the menu 集計: the month, the year, the month ending on the closing day
// and any span of days, laid into the entry rows (row i shows category number i), and the
// date-range panel. The summing itself is ledger::sumDayRange.
#include <QAction>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include "ledger/Numbers.h"
#include "ledger/Summaries.h"
#include "mainwindow/BoxValues.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowTexts.h"
#include "mainwindow/RowLabel.h"
#include "mainwindow/SummaryKinds.h"
#include "platform/MessageBoxes.h"
#include "platform/Text.h"
#include "platform/Twips.h"

using platform::fromUtf8;

namespace {

void focusWhole(QLineEdit* box) {
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

// The passes of a kind whose dates are always right (all but the date range).
std::vector<ledger::DayRange> passesOf(const MainWindow& w, MainWindow::ShownSummary kind) {
    return mainwindow::summaryKind(kind).passes(w).value_or(std::vector<ledger::DayRange>{});
}

}  // namespace

void MainWindow::openSummaryMenu() {
    // The year view has no month to sum: its two entries are off there (commandTable).
    if (state.viewMode != ledger::ViewMode::Year)
        monthSummaryAction->setText(monthBox->text() + mainwindow::kMonthSummarySuffix);
    enableCommands();
    // In a summary view the shown totals land on day 0, the scratch day. The open memo
    // window's text is stored with them, so that the summary cannot leave it behind.
    storeDay();
}

// After each summary an open memo window shows the memo of the date boxes (day 0: the
// month's digest), so that nothing typed there is taken for the day's memo.
void MainWindow::showMonthlySummary() {
    dayBox->clear();
    state.viewMode = ledger::ViewMode::Month;
    const int m = currentMonth();
    if (m >= 0 && m < ledger::kMonths) state.dayMemos[m][0] = ledger::monthMemoDigest(state, m);
    runSummary(passesOf(*this, ShownSummary::Month));
    applyTargetColors();
    refreshMemoWindow();
    setShownSummary(ShownSummary::Month);
}

// The window takes no input and shows the wait cursor from the first step to the last;
// the keyboard focus comes back where it was.
void MainWindow::showYearlySummary() {
    const QPointer<QWidget> focused = focusWidget();
    setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    monthBox->clear();
    dayBox->clear();
    state.viewMode = ledger::ViewMode::Year;
    runSummary(passesOf(*this, ShownSummary::Year));
    applyTargetColors();
    refreshMemoWindow();
    setShownSummary(ShownSummary::Year);
    setEnabled(true);
    QGuiApplication::restoreOverrideCursor();
    if (focused != nullptr) focused->setFocus(Qt::OtherFocusReason);
}

void MainWindow::showClosingDaySummary() {
    dayBox->clear();
    state.viewMode = ledger::ViewMode::Month;
    runSummary(passesOf(*this, ShownSummary::ClosingDay));
    applyTargetColors();
    refreshMemoWindow();
    setShownSummary(ShownSummary::ClosingDay);
}

// Each pass starts by emptying the shown rows; rows it adds are new and empty, so emptying
// them again before the next pass changes nothing.
void MainWindow::runSummary(const std::vector<ledger::DayRange>& ranges) {
    for (const ledger::DayRange& range : ranges) {
        const int rows = state.rowCount;
        for (int i = 1; i <= rows; ++i) {
            if (!amountBoxes[i]->text().isEmpty()) amountBoxes[i]->clear();
            rowCaptions[i]->clear();
        }
        const int needed = ledger::sumDayRange(state, range, rows, categoryTotals);
        while (state.rowCount < needed) addRow();
    }
    showCategoryTotals();
}

// Each amount is set before its caption, and each change of a box recomputes the total.
void MainWindow::showCategoryTotals() {
    const int rows = state.rowCount;
    for (int i = 1; i <= rows; ++i) {
        if (categoryTotals[i] == 0) continue;
        amountBoxes[i]->setText(fromUtf8(ledger::numberText(categoryTotals[i])));
        categoryTotals[i] = 0;
        rowCaptions[i]->setText(categoryName(i - 1));
    }
}

// A summary's totals take no typing: each key there would change a total that is kept
// nowhere. They can still be selected and copied, and a screen reader reads them.
void MainWindow::takeTypedAmounts(bool take) {
    for (int i = 1; i <= ledger::kMaxRows; ++i) {
        if (amountBoxes[i] != nullptr && amountBoxes[i]->isReadOnly() == take)
            amountBoxes[i]->setReadOnly(!take);
    }
}

void MainWindow::showDateRangePanel() {
    buildPanels();
    dateRangePanel->move(platform::px(120), platform::px(120));
    dateRangePanel->show();
    dateRangePanel->raise();
    enableCommands();  // the other summaries wait while it is shown
    focusWhole(rangeStartMonthBox);
}

void MainWindow::sumDateRange() {
    const std::optional<std::vector<ledger::DayRange>> ranges =
        mainwindow::summaryKind(ShownSummary::DateRange).passes(*this);
    if (!ranges) {
        platform::showMessage(mainwindow::kDateRangeWrong, mainwindow::kErrorTitle,
                              platform::Icon::Exclamation, platform::Buttons::OK, false, this);
        return;
    }
    // The rows and the open memo window still take typing while the panel is shown; what
    // was typed is stored before the totals replace it, as opening the menu 集計 does.
    storeDay();
    dayBox->clear();
    runSummary(*ranges);
    clearTargetColors();  // a span of days is held against no target
    refreshMemoWindow();
    setShownSummary(ShownSummary::DateRange);
}

void MainWindow::closeDateRangePanel() {
    dateRangePanel->hide();
    closingDayReady = true;
    enableCommands();
    stepDate(4);
}

void MainWindow::onRangeBoxEnter(QLineEdit* box) {
    if (box == rangeStartMonthBox) {
        focusWhole(rangeStartDayBox);
    } else if (box == rangeStartDayBox) {
        focusWhole(rangeEndMonthBox);
    } else if (box == rangeEndMonthBox) {
        focusWhole(rangeEndDayBox);
    } else {
        sumDateRange();
        focusWhole(rangeStartMonthBox);
    }
}
