// What the benchmarks of the real main window share: a year of ten entries on every day,
// a window with ten rows showing it, and a main() that runs them offscreen.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "ledger/LedgerState.h"
#include "mainwindow/MainWindow.h"

namespace bench {

// Every day of the year, rows 1..10 hold categories 1..10 with amounts that differ by day.
inline void fillYear(ledger::LedgerState& m) {
    for (int month = 1; month <= 12; ++month) {
        for (int d = 1; d <= m.daysInMonth[month]; ++d) {
            for (int r = 1; r <= 10; ++r) {
                m.itemCodes[month][d][r] = static_cast<uint8_t>(r);
                m.itemAmounts[month][d][r] = static_cast<float>(100 * r + d + month) + 0.5F;
            }
        }
    }
}

// The main window with ten categories and ten rows, showing 1 June of a full year.
struct FullYearWindow {
    ledger::LedgerState state;
    std::unique_ptr<MainWindow> form;

    FullYearWindow(ledger::TargetPeriod period, int targetItem, float targetAmount) {
        form = std::make_unique<MainWindow>(state);
        form->startUp();
        QStringList names;
        for (int i = 1; i <= 10; ++i) names << QStringLiteral("項目%1").arg(i);
        form->fillCategories(names);
        state.lastCategoryIndex = 9;
        state.currencyUnit = "円";
        state.targetPeriod = period;
        state.targetItem = static_cast<uint8_t>(targetItem);
        state.targetAmount = targetAmount;
        while (state.rowCount < 10) form->addRow();
        fillYear(state);
        form->monthBox->setText(QStringLiteral("6"));
        form->dayBox->setText(QStringLiteral("1"));
        form->showDay();
        form->show();
        QApplication::processEvents();
    }
};

inline int runOffscreen(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
