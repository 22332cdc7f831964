// Moving between days and months with the four arrows, storing the shown day (storeDay)
// and showing a stored one (showDay), and the return from a summary to a day.
#include <QLabel>
#include <QLineEdit>

#include "ledger/Numbers.h"
#include "mainwindow/BoxValues.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowTexts.h"
#include "mainwindow/RowLabel.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "ui/Colors.h"

using platform::fromUtf8;
using platform::toUtf8;

namespace {

int wholeValue(const QLineEdit* box) {
    const double value = ledger::roundHalfEven(ledger::numericValue(toUtf8(box->text())));
    if (value > 1000 || value < -1000) return value > 0 ? 1000 : -1000;
    return static_cast<int>(value);
}

}  // namespace

int MainWindow::currentMonth() const { return wholeValue(monthBox); }
int MainWindow::currentDay() const { return wholeValue(dayBox); }

bool MainWindow::shownDate(int& month, int& day) const {
    month = currentMonth();
    day = currentDay();
    return month >= 0 && month < ledger::kMonths && day >= 0 && day < ledger::kDays;
}

void MainWindow::stepDate(int index) {
    // Leaving the yearly summary: the current month becomes the month view.
    if (leaveYearView()) monthBox->setText(QString::number(platform::today().month()));
    storeDay();

    auto previousMonth = [this] {
        if (monthBox->text() == QStringLiteral("1")) monthBox->setText(QStringLiteral("13"));
        monthBox->setText(QString::number(currentMonth() - 1));
    };
    auto nextMonth = [this] {
        if (monthBox->text() == QStringLiteral("12")) monthBox->setText(QStringLiteral("0"));
        monthBox->setText(QString::number(currentMonth() + 1));
    };

    switch (index) {
        case 1:
        case 2: {
            if (index == 1) {
                previousMonth();
            } else {
                nextMonth();
            }
            if (state.viewMode == ledger::ViewMode::Month) {
                showMonthlySummary();
                refreshMemoWindow();  // the month's memo digest (day 0)
                return;
            }
            const int last = ledger::lastDayOfMonth(state, currentMonth());
            if (currentDay() > last) dayBox->setText(QString::number(last));
            break;
        }
        case 3:
            if (dayBox->text().isEmpty()) {
                returnFromSummary();
            } else if (currentDay() == 1) {
                previousMonth();
                dayBox->setText(QString::number(ledger::lastDayOfMonth(state, currentMonth())));
            } else {
                dayBox->setText(QString::number(currentDay() - 1));
            }
            break;
        case 4: {
            const int m = currentMonth();
            const bool shortFebruary = dayBox->text() == QStringLiteral("28") &&
                                       monthBox->text() == QStringLiteral("2") &&
                                       state.leapYear == 0;
            if (dayBox->text().isEmpty()) {
                returnFromSummary();
            } else if ((m >= 1 && m <= 12 && currentDay() == state.daysInMonth[m]) ||
                       shortFebruary) {
                nextMonth();
                dayBox->setText(QStringLiteral("1"));
            } else {
                dayBox->setText(QString::number(currentDay() + 1));
            }
            break;
        }
        default:
            break;
    }
    showDay();
}

// In the month view a month arrow shows the next summary and leaves the focus where it
// was; a key leaves it in the first amount box, ready for typing, wherever it was pressed.
void MainWindow::stepDateByKey(int index) {
    stepDate(index);
    comeForward();
    selectAmount(1);
}

// As a day chosen in the calendar: what was typed is stored, a summary is left for the day
// view, and today is shown, kept inside the month as the ledger counts its days.
void MainWindow::showToday() {
    leaveYearView();
    storeDay();
    const QDate today = platform::today();
    monthBox->setText(QString::number(today.month()));
    if (dayBox->text().isEmpty()) returnFromSummary();
    const int last = ledger::lastDayOfMonth(state, today.month());
    dayBox->setText(QString::number(last > 0 && today.day() > last ? last : today.day()));
    showDay();
    comeForward();
    selectAmount(1);
}

// Back to a day from a summary: today's day, kept inside the shown month; the rows the
// summary added are given back so that startRowCount rows (at least five) are shown.
void MainWindow::returnFromSummary() {
    const int last = ledger::lastDayOfMonth(state, currentMonth());
    int day = platform::today().day();
    if (last > 0 && day > last) day = last;
    dayBox->setText(QString::number(day));
    state.viewMode = ledger::ViewMode::Day;

    int rows = state.startRowCount;
    if (rows < ledger::kMinRows) rows = ledger::kMinRows;
    if (rows > ledger::kMaxRows) rows = ledger::kMaxRows;
    while (state.rowCount > rows) removeRow();
    while (state.rowCount < rows) addRow();

    showOverTarget(false, {});
}

void MainWindow::storeAmounts() {
    int m = 0;
    int d = 0;
    if (!shownDate(m, d)) return;
    const int rows = state.rowCount;
    for (int r = 1; r <= rows; ++r) {
        state.itemAmounts[m][d][r] = mainwindow::amountOf(amountBoxes[r]->text());
    }
}

void MainWindow::storeDay() {
    storeAmounts();
    storeMemo();
}

void MainWindow::showDayRows(int m, int d, bool emptyTheRest) {
    const int rows = state.rowCount;
    for (int r = 1; r <= rows; ++r) {
        uint8_t& code = state.itemCodes[m][d][r];
        if (code != 0) {
            rowCaptions[r]->setText(categoryName(code - 1));
        } else if (state.favoriteCodes[r] != 0) {
            code = state.favoriteCodes[r];
            rowCaptions[r]->setText(categoryName(code - 1));
        } else if (emptyTheRest) {
            rowCaptions[r]->clear();
        }
        const float amount = state.itemAmounts[m][d][r];
        if (amount != 0) {
            amountBoxes[r]->setText(fromUtf8(ledger::numberText(amount)));
        } else if (emptyTheRest) {
            amountBoxes[r]->clear();
        }
    }
}

void MainWindow::showDay() {
    int m = 0;
    int d = 0;
    if (!shownDate(m, d)) return;
    setShownSummary(ShownSummary::None);
    showDayRows(m, d, true);
    refreshMemoWindow();
    updateMemoMarker();
    selectAmount(1);
    updateMonthCalendar();
}
