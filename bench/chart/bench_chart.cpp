// The chart of the shown summary, with ten rows and a full year of entries: opening the
// chart window (built, filled, shown and drawn once), and following a new monthly
// summary while it is open (the bars rebuilt and drawn). Against it, in the same run,
// the same monthly summary with no chart open. The bar: one frame, 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QChartView>
#include <QLineEdit>
#include <QPixmap>
#include <memory>

#include "chart/SummaryChart.h"
#include "ledger/LedgerState.h"
#include "mainwindow/MainWindow.h"

namespace {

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
        state.currencyUnit = "円";
        state.targetPeriod = ledger::TargetPeriod::Month;
        state.targetItem = 0;
        state.targetAmount = 3000;
        while (state.rowCount < 10) form->addRow();
        fillYear(state);
        form->monthBox->setText(QStringLiteral("6"));
        form->dayBox->setText(QStringLiteral("1"));
        form->showDay();
        form->show();
        form->showMonthlySummary();
        QApplication::processEvents();
    }
};

// What a frame of the chart costs: everything drawn into a pixmap.
void draw(SummaryChart* chart) { benchmark::DoNotOptimize(chart->chartView->grab()); }

void BM_OpenChart(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        w.form->showSummaryChart();
        draw(w.form->summaryChart);
        state.PauseTiming();
        delete w.form->summaryChart;
        w.form->summaryChart = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenChart)->Unit(benchmark::kMillisecond);

void BM_MonthlySummaryFollowedByChart(benchmark::State& state) {
    Window w;
    w.form->showSummaryChart();
    bool june = true;
    for (auto _ : state) {
        w.form->monthBox->setText(june ? QStringLiteral("7") : QStringLiteral("6"));
        w.form->showMonthlySummary();
        draw(w.form->summaryChart);
        june = !june;
    }
}
BENCHMARK(BM_MonthlySummaryFollowedByChart)->Unit(benchmark::kMillisecond);

void BM_MonthlySummaryWithoutChart(benchmark::State& state) {
    Window w;
    bool june = true;
    for (auto _ : state) {
        w.form->monthBox->setText(june ? QStringLiteral("7") : QStringLiteral("6"));
        w.form->showMonthlySummary();
        june = !june;
    }
}
BENCHMARK(BM_MonthlySummaryWithoutChart)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
