// The daily target check: run on every change of the total while one day is shown.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "ledger/Numbers.h"
#include "mainwindow/Colors.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Texts.h"
#include "mainwindow/RowLabel.h"
#include "platform/Text.h"

using platform::U8;

namespace {
float SingleValue(const QString& text) { return ledger::ToSingle(ledger::NumericValue(U8(text))); }
}  // namespace

void Form1::Label4_Change() {
    if (M.TargetPeriod != 0 || M.ViewMode != 1) return;
    const int rows = M.RowCount;
    form1::SetTextColor(Label4, form1::kBlack);
    for (int i = 1; i <= rows; ++i) form1::SetTextColor(Label[i], form1::kBlack);

    if (M.TargetItem == M.LastCategoryIndex + 1) {
        if (SingleValue(Label4->text()) > M.TargetAmount) {
            form1::SetTextColor(Label4, form1::kRed);
        }
        return;
    }
    if (M.TargetItem > M.LastCategoryIndex) return;  // names neither a category nor all
    const QString name = CategoryName(M.TargetItem);
    if (name.isEmpty()) return;
    for (int i = 1; i <= rows; ++i) {
        if (Label[i]->text() == name && SingleValue(money[i]->text()) > M.TargetAmount) {
            form1::SetTextColor(Label[i], form1::kRed);
        }
    }
}
