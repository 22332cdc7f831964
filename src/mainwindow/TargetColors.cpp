// The daily target check: run on every change of the total while one day is shown.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <array>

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

// Every colour is worked out first and then set once, which is the same as turning all
// black and then the exceeded ones red, without repainting a red label twice per step.
void Form1::Label4_Change() {
    if (M.TargetPeriod != 0 || M.ViewMode != 1) return;
    const int rows = M.RowCount;
    bool totalRed = false;
    std::array<bool, ledger::kRows> rowRed{};

    if (M.TargetItem == M.LastCategoryIndex + 1) {
        totalRed = SingleValue(Label4->text()) > M.TargetAmount;
    } else if (M.TargetItem <= M.LastCategoryIndex) {
        const QString name = CategoryName(M.TargetItem);
        for (int i = 1; i <= rows && !name.isEmpty(); ++i) {
            rowRed[i] = Label[i]->text() == name && SingleValue(money[i]->text()) > M.TargetAmount;
        }
    }
    // A TargetItem beyond all spending names nothing: everything is black.

    form1::SetTextColor(Label4, totalRed ? form1::kRed : form1::kBlack);
    for (int i = 1; i <= rows; ++i) {
        form1::SetTextColor(Label[i], rowRed[i] ? form1::kRed : form1::kBlack);
    }
}
