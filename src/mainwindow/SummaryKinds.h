// The kinds of summary the entry rows show, in one table: the menu entry that asks for each,
// what it sums, how the chart titles it and a screen reader says its total, and what its
// target check does. A new kind is a row here (and in MainWindow::ShownSummary), its handler
// and its test; which commands it enables is the command table's (Commands.cpp).
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "ledger/Summaries.h"
#include "mainwindow/MainWindow.h"

class QAction;

namespace mainwindow {

// What the target colours of the rows look at while a kind is shown.
enum class TargetCheck {
    Daily,    // the day view's check: a daily target against the shown day (checkDailyTarget)
    Summary,  // a monthly target in the month view, a yearly one in the year view
              // (applyTargetColors, summaryTargetApplies)
    None,     // a span of days: held against no target, everything black
};

struct SummaryKind {
    MainWindow::ShownSummary kind;
    QAction* MainWindow::*action;  // its entry in the menu 集計; null for a day
    void (MainWindow::*ask)();     // what choosing the entry does
    void (MainWindow::*show)();    // sums it from the ledger as it is now; null for a day
    // The passes it sums, from the date boxes; nullopt when its dates are wrong.
    std::optional<std::vector<ledger::DayRange>> (*passes)(const MainWindow&);
    TargetCheck target;
    QString (*title)(const MainWindow&);        // the chart's title, before its total
    QString (*spokenTotal)(const MainWindow&);  // what the total is the total of
};

const std::array<SummaryKind, 5>& summaryKinds();
const SummaryKind& summaryKind(MainWindow::ShownSummary kind);

// A summary's target check holds the target against what is shown: a monthly target in
// the month view, a yearly one in the year view.
bool summaryTargetApplies(const ledger::LedgerState& state);

}  // namespace mainwindow
