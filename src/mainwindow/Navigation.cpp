// Moving between days and months with the four arrows, storing the shown day (StoreDay)
// and showing a stored one (ShowDay), and the return from a summary to a day.
#include <QAction>
#include <QLabel>
#include <QLineEdit>

#include "ledger/Numbers.h"
#include "mainwindow/Colors.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Texts.h"
#include "mainwindow/RowLabel.h"
#include "platform/Clock.h"
#include "platform/Text.h"

using platform::Q;
using platform::U8;

namespace {

int WholeValue(const QLineEdit* box) {
    const double value = ledger::RoundHalfEven(ledger::NumericValue(U8(box->text())));
    if (value > 1000 || value < -1000) return value > 0 ? 1000 : -1000;
    return static_cast<int>(value);
}

}  // namespace

int Form1::CurrentMonth() const { return WholeValue(Text1); }
int Form1::CurrentDay() const { return WholeValue(Text2); }

bool Form1::ShownDate(int& month, int& day) const {
    month = CurrentMonth();
    day = CurrentDay();
    return month >= 0 && month < ledger::kMonths && day >= 0 && day < ledger::kDays;
}

void Form1::Command_Click(int index) {
    if (Text1->text().isEmpty()) {
        // Leaving the yearly summary: the current month becomes the month view.
        Text1->setText(QString::number(platform::Today().month()));
        menu2->setEnabled(true);
        menu8->setEnabled(true);
        M.ViewMode = 2;
    }
    StoreDay();

    auto previousMonth = [this] {
        if (Text1->text() == QStringLiteral("1")) Text1->setText(QStringLiteral("13"));
        Text1->setText(QString::number(CurrentMonth() - 1));
    };
    auto nextMonth = [this] {
        if (Text1->text() == QStringLiteral("12")) Text1->setText(QStringLiteral("0"));
        Text1->setText(QString::number(CurrentMonth() + 1));
    };

    switch (index) {
        case 1:
        case 2: {
            if (index == 1) {
                previousMonth();
            } else {
                nextMonth();
            }
            if (M.ViewMode == 2) {
                menu2_Click();
                RefreshMemoWindow();  // the month's memo digest (day 0)
                return;
            }
            const int last = ledger::LastDayOfMonth(M, CurrentMonth());
            if (CurrentDay() > last) Text2->setText(QString::number(last));
            break;
        }
        case 3:
            if (Text2->text().isEmpty()) {
                ReturnFromSummary();
            } else if (CurrentDay() == 1) {
                previousMonth();
                Text2->setText(QString::number(ledger::LastDayOfMonth(M, CurrentMonth())));
            } else {
                Text2->setText(QString::number(CurrentDay() - 1));
            }
            break;
        case 4: {
            const int m = CurrentMonth();
            const bool shortFebruary = Text2->text() == QStringLiteral("28") &&
                                       Text1->text() == QStringLiteral("2") && M.LeapYear == 0;
            if (Text2->text().isEmpty()) {
                ReturnFromSummary();
            } else if ((m >= 1 && m <= 12 && CurrentDay() == M.DaysInMonth[m]) || shortFebruary) {
                nextMonth();
                Text2->setText(QStringLiteral("1"));
            } else {
                Text2->setText(QString::number(CurrentDay() + 1));
            }
            break;
        }
        default:
            break;
    }
    ShowDay();
}

// Back to a day from a summary: today's day, kept inside the shown month; the rows the
// summary added are given back so that StartRowCount rows (at least five) are shown.
void Form1::ReturnFromSummary() {
    const int last = ledger::LastDayOfMonth(M, CurrentMonth());
    int day = platform::Today().day();
    if (last > 0 && day > last) day = last;
    Text2->setText(QString::number(day));
    M.ViewMode = 1;

    int rows = M.StartRowCount;
    if (rows < ledger::kMinRows) rows = ledger::kMinRows;
    if (rows > ledger::kMaxRows) rows = ledger::kMaxRows;
    while (M.RowCount > rows) Command2_Click();
    while (M.RowCount < rows) Command1_Click();

    form1::SetTextColor(Label4, form1::kBlack);
    for (int i = 1; i <= M.RowCount; ++i) form1::SetTextColor(Label[i], form1::kBlack);
}

void Form1::StoreAmounts() {
    int m = 0;
    int d = 0;
    if (!ShownDate(m, d)) return;
    const int rows = M.RowCount;
    for (int r = 1; r <= rows; ++r) {
        M.ItemAmounts[m][d][r] = ledger::ToSingle(ledger::NumericValue(U8(money[r]->text())));
    }
}

void Form1::StoreDay() {
    StoreAmounts();
    StoreMemo();
}

void Form1::ShowDay() {
    int m = 0;
    int d = 0;
    if (!ShownDate(m, d)) return;
    const int rows = M.RowCount;
    for (int r = 1; r <= rows; ++r) {
        uint8_t& code = M.ItemCodes[m][d][r];
        if (code != 0) {
            Label[r]->setText(CategoryName(code - 1));
        } else if (M.FavoriteCodes[r] != 0) {
            code = M.FavoriteCodes[r];
            Label[r]->setText(CategoryName(code - 1));
        } else {
            Label[r]->clear();
        }
        const float amount = M.ItemAmounts[m][d][r];
        if (amount != 0) {
            money[r]->setText(Q(ledger::NumberText(amount)));
        } else {
            money[r]->clear();
        }
    }
    RefreshMemoWindow();
    Label8->setVisible(!M.DayMemos[m][d].empty());
    SelectAmount(1);
}
