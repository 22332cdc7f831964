// The table of summary kinds (SummaryKinds.h), and a shown summary summed again after the
// ledger changed underneath it (resumeSummary).
#include "mainwindow/SummaryKinds.h"

#include <QLineEdit>

#include "mainwindow/AccessibleNames.h"
#include "mainwindow/BoxValues.h"
#include "mainwindow/MainWindowTexts.h"

namespace mainwindow {

namespace {

using Shown = MainWindow::ShownSummary;

const QString kClosingDayTitle = QStringLiteral("月の〆日集計");

QString noText(const MainWindow&) { return {}; }

std::optional<std::vector<ledger::DayRange>> noPasses(const MainWindow&) { return std::nullopt; }

std::optional<std::vector<ledger::DayRange>> datePasses(const MainWindow& w) {
    const ledger::DateRangeInput input{
        valueOf(w.rangeStartMonthBox->text()), valueOf(w.rangeStartDayBox->text()),
        valueOf(w.rangeEndMonthBox->text()), valueOf(w.rangeEndDayBox->text())};
    return ledger::dateRanges(w.state, input);
}

const std::array<SummaryKind, 5> kKinds{{
    {Shown::None, nullptr, nullptr, nullptr, noPasses, TargetCheck::Daily, noText,
     [](const MainWindow&) { return kSpokenTotal; }},
    {Shown::Month, &MainWindow::monthSummaryAction, &MainWindow::showMonthlySummary,
     &MainWindow::showMonthlySummary,
     [](const MainWindow& w) -> std::optional<std::vector<ledger::DayRange>> {
         return ledger::monthRanges(w.state, w.currentMonth());
     },
     TargetCheck::Summary,
     [](const MainWindow& w) { return w.monthBox->text() + kMonthSummarySuffix; },
     [](const MainWindow& w) { return kSpokenMonthTotal.arg(w.monthBox->text()); }},
    {Shown::ClosingDay, &MainWindow::closingDaySummaryAction, &MainWindow::showClosingDaySummary,
     &MainWindow::showClosingDaySummary,
     [](const MainWindow& w) -> std::optional<std::vector<ledger::DayRange>> {
         return ledger::closingDayRanges(w.state, w.currentMonth());
     },
     TargetCheck::Summary,
     [](const MainWindow& w) { return w.monthBox->text() + kClosingDayTitle; },
     [](const MainWindow& w) { return kSpokenClosingDayTotal.arg(w.monthBox->text()); }},
    {Shown::Year, &MainWindow::yearSummaryAction, &MainWindow::showYearlySummary,
     &MainWindow::showYearlySummary,
     [](const MainWindow& w) -> std::optional<std::vector<ledger::DayRange>> {
         return ledger::yearRanges(w.state);
     },
     TargetCheck::Summary, [](const MainWindow&) { return kYearSummary; },
     [](const MainWindow&) { return kSpokenYearTotal; }},
    {Shown::DateRange, &MainWindow::dateRangeSummaryAction, &MainWindow::showDateRangePanel,
     &MainWindow::sumDateRange, datePasses, TargetCheck::None,
     [](const MainWindow& w) {
         return w.rangeStartMonthBox->text() + kMonth + w.rangeStartDayBox->text() + kFromDay +
                w.rangeEndMonthBox->text() + kMonth + w.rangeEndDayBox->text() + kToDay;
     },
     [](const MainWindow&) { return kSpokenDateRangeTotal; }},
}};

}  // namespace

const std::array<SummaryKind, 5>& summaryKinds() { return kKinds; }

const SummaryKind& summaryKind(MainWindow::ShownSummary kind) {
    for (const SummaryKind& k : kKinds) {
        if (k.kind == kind) return k;
    }
    return kKinds.front();
}

bool summaryTargetApplies(const ledger::LedgerState& state) {
    return (state.targetPeriod == ledger::TargetPeriod::Month &&
            state.viewMode == ledger::ViewMode::Month) ||
           (state.targetPeriod == ledger::TargetPeriod::Year &&
            state.viewMode == ledger::ViewMode::Year);
}

}  // namespace mainwindow

// The view stays; the summary it showed is summed again from the ledger as it is now.
void MainWindow::resumeSummary(ShownSummary summary) {
    if (const auto show = mainwindow::summaryKind(summary).show) (this->*show)();
}
