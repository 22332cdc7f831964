// The target colouring: the daily check, run on every change of the total while one day
// is shown, and the check that follows the monthly, closing-day and yearly summaries.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <array>

#include "ledger/Numbers.h"
#include "ledger/TargetRule.h"
#include "mainwindow/AccessibleNames.h"
#include "mainwindow/BoxValues.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowTexts.h"
#include "mainwindow/RowLabel.h"
#include "mainwindow/SummaryKinds.h"
#include "platform/Text.h"
#include "ui/Colors.h"

// Every colour is worked out first and then set once, which is the same as turning all
// black and then the exceeded ones red, without repainting a red label twice per step.
// A date-range summary shown from the day view keeps the day view's mode, but its rows hold
// a span of days, which no daily target is set for.
void MainWindow::checkDailyTarget() {
    if (state.targetPeriod != ledger::TargetPeriod::Day || state.viewMode != ledger::ViewMode::Day)
        return;
    if (mainwindow::summaryKind(shownSummary).target == mainwindow::TargetCheck::None) return;
    const int rows = state.rowCount;
    bool totalRed = false;
    std::array<bool, ledger::kRows> rowRed{};

    // A target that names nothing leaves everything black.
    const ledger::TargetApplies target = ledger::targetApplies(state);
    if (target.kind == ledger::TargetKind::AllSpending) {
        totalRed = mainwindow::amountOf(totalLine->text()) > state.targetAmount;
    } else if (target.kind == ledger::TargetKind::Category) {
        const QString name = categoryName(target.category - 1);
        for (int i = 1; i <= rows && !name.isEmpty(); ++i) {
            rowRed[i] = rowCaptions[i]->text() == name &&
                        mainwindow::amountOf(amountBoxes[i]->text()) > state.targetAmount;
        }
    }

    showOverTarget(totalRed, rowRed);
    sayTargetColors();
}

// After the monthly, closing-day and yearly summaries: row i shows category number i, so a
// category target looks at the row of its category. A monthly target counts in the month
// view, a yearly one in the year view; everything else stays black. A target category
// without a row (fewer rows shown) and a target that names nothing colour nothing.
void MainWindow::applyTargetColors() {
    const int rows = state.rowCount;
    bool totalRed = false;
    std::array<bool, ledger::kRows> rowRed{};

    if (mainwindow::summaryTargetApplies(state)) {
        const ledger::TargetApplies target = ledger::targetApplies(state);
        if (target.kind == ledger::TargetKind::AllSpending) {
            totalRed = mainwindow::amountOf(totalLine->text()) > state.targetAmount;
        } else if (target.kind == ledger::TargetKind::Category) {
            const int r = target.category;
            if (r <= rows && mainwindow::amountOf(amountBoxes[r]->text()) > state.targetAmount)
                rowRed[r] = true;
        }
    }

    showOverTarget(totalRed, rowRed);
    sayTargetColors();
}

// The check of what is shown: a summary's after a summary, the daily one in the day view,
// where a target for a month or a year colours nothing.
void MainWindow::showTargetColors() {
    switch (mainwindow::summaryKind(shownSummary).target) {
        case mainwindow::TargetCheck::Summary:
            applyTargetColors();
            return;
        case mainwindow::TargetCheck::None:
            clearTargetColors();
            return;
        case mainwindow::TargetCheck::Daily:
            break;
    }
    if (state.targetPeriod == ledger::TargetPeriod::Day && state.viewMode == ledger::ViewMode::Day)
        checkDailyTarget();
    else
        clearTargetColors();
}

// Red says that what is shown exceeds the target; after a date-range summary no target
// applies and everything is black.
void MainWindow::clearTargetColors() {
    showOverTarget(false, {});
    sayTargetColors();
}

void MainWindow::showOverTarget(bool total, const std::array<bool, ledger::kRows>& rows) {
    totalOverTarget = total;
    ui::setTextColor(totalLine, total ? mainwindow::kRed : mainwindow::kBlack);
    for (int i = 1; i <= state.rowCount; ++i) {
        rowOverTarget[i] = rows[i];
        ui::setTextColor(rowCaptions[i], rows[i] ? mainwindow::kRed : mainwindow::kBlack);
    }
}

// A screen reader is told what the red says: the description of a red total, or of a red
// row's caption and amount box.
void MainWindow::sayTargetColors() {
    auto say = [](QWidget* w, const QString& description) {
        if (w->accessibleDescription() != description) w->setAccessibleDescription(description);
    };
    say(totalLine, totalOverTarget ? mainwindow::kSpokenOverTarget : QString());
    for (int i = 1; i <= state.rowCount; ++i) {
        const bool red = rowOverTarget[i];
        say(rowCaptions[i], red ? mainwindow::kSpokenOverTarget : mainwindow::spokenRowCaption(i));
        say(amountBoxes[i],
            mainwindow::spokenAmountState(red, !mainwindow::readsAsNumber(amountBoxes[i]->text())));
    }
}
