// The yearly summary over a full year with ten entries on every day and ten rows shown:
// twelve summing passes, the rows emptied and filled again (each change recomputing the
// total row by row), the target colours, and the window disabled with the wait cursor
// around it. Against it, in the same run: showing one stored day of ten rows, the
// summing passes alone, and disabling and enabling the window with the wait cursor.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "ledger/LedgerState.h"
#include "ledger/Summaries.h"
#include "mainwindow/MainWindow.h"

namespace {

// Every day of the year, rows 1..10 hold categories 1..10 with amounts that differ by day.
void fillYear(ledger::LedgerState& m) {
    for (int month = 1; month <= 12; ++month) {
        for (int d = 1; d <= m.daysInMonth[month]; ++d) {
            for (int r = 1; r <= 10; ++r) {
                m.itemCodes[month][d][r] = static_cast<uint8_t>(r);
                m.itemAmounts[month][d][r] = static_cast<float>(100 * r + d + month) + 0.5F;
            }
        }
    }
}

struct Window {
    ledger::LedgerState state;
    std::unique_ptr<MainWindow> form;

    Window() {
        form = std::make_unique<MainWindow>(state);
        form->startUp();
        QStringList names;
        for (int i = 1; i <= 10; ++i) names << QStringLiteral("項目%1").arg(i);
        form->fillCategories(names);
        state.lastCategoryIndex = 9;
        state.targetPeriod = ledger::TargetPeriod::Year;
        state.targetItem = 10;  // all spending
        state.targetAmount = 1000;
        while (state.rowCount < 10) form->addRow();
        fillYear(state);
        form->monthBox->setText(QStringLiteral("6"));
        form->dayBox->setText(QStringLiteral("1"));
        form->showDay();
        form->show();
        QApplication::processEvents();
    }
};

void BM_YearlySummary(benchmark::State& state) {
    Window w;
    for (auto _ : state) w.form->showYearlySummary();
}
BENCHMARK(BM_YearlySummary)->Unit(benchmark::kMicrosecond);

// Two stored days in turn, so that every amount box and the total change each time.
void BM_ShowStoredDay(benchmark::State& state) {
    Window w;
    bool first = true;
    for (auto _ : state) {
        w.form->dayBox->setText(first ? QStringLiteral("2") : QStringLiteral("3"));
        w.form->showDay();
        first = !first;
    }
}
BENCHMARK(BM_ShowStoredDay)->Unit(benchmark::kMicrosecond);

void BM_YearlySumPassesOnly(benchmark::State& state) {
    ledger::LedgerState m;
    ledger::fillDaysInMonth(m);
    fillYear(m);
    const std::vector<ledger::DayRange> ranges = ledger::yearRanges(m);
    for (auto _ : state) {
        ledger::CategoryTotals totals{};
        benchmark::DoNotOptimize(ledger::sumDayRanges(m, ranges, 10, totals));
        benchmark::DoNotOptimize(totals);
    }
}
BENCHMARK(BM_YearlySumPassesOnly)->Unit(benchmark::kMicrosecond);

void BM_DisableEnableWindow(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        w.form->setEnabled(false);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        w.form->setEnabled(true);
        QGuiApplication::restoreOverrideCursor();
    }
}
BENCHMARK(BM_DisableEnableWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
