// The entry rows: adding and removing rows 6 to 10, selecting a row, giving the selected
// row a category from Combo1 and clearing a row's category.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "mainwindow/Colors.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Texts.h"
#include "mainwindow/RowLabel.h"
#include "platform/Twips.h"

using platform::Px;

void Form1::Command1_Click() {
    if (M.RowCount >= ledger::kMaxRows) return;
    const int last = M.RowCount;
    const int n = last + 1;
    const int gap = Px(form1::kRowGap);

    Label[n] = MakeRowLabel(n);
    Label[n]->setGeometry(Label[1]->x(), Label[last]->y() + Label[last]->height() + gap,
                          Label[1]->width(), Label[1]->height());
    Label[n]->show();
    form1::SetBackColor(Label[n], form1::kWhite);

    money[n] = MakeAmountBox(n);
    money[n]->setGeometry(money[1]->x(), money[last]->y() + money[last]->height() + gap,
                          money[1]->width(), money[1]->height());
    money[n]->show();

    const int step = Px(RowStep);
    Label3->move(Label3->x(), Label3->y() + step);
    Label4->move(Label4->x(), Label4->y() + step);
    M.RowCount = static_cast<uint8_t>(n);
    ResizeForRows();
}

void Form1::Command2_Click() {
    if (M.RowCount <= ledger::kMinRows) return;
    const int last = M.RowCount;
    delete Label[last];
    delete money[last];
    Label[last] = nullptr;
    money[last] = nullptr;

    const int step = Px(RowStep);
    Label3->move(Label3->x(), Label3->y() - step);
    Label4->move(Label4->x(), Label4->y() - step);
    M.RowCount = static_cast<uint8_t>(last - 1);
    ResizeForRows();

    money_Change(1);
    M.SelectedRow = M.RowCount;
}

void Form1::Label_Click(int index) {
    if (index < 1 || index > M.RowCount) return;
    HighlightRow(index);
    M.SelectedRow = static_cast<uint8_t>(index);
    SelectAmount(index);
}

void Form1::Label_DblClick(int index) {
    if (index < 1 || index > M.RowCount) return;
    Label[index]->clear();
    int m = 0;
    int d = 0;
    if (ShownDate(m, d)) M.ItemCodes[m][d][index] = 0;
}

void Form1::Combo1_Click(int position) {
    if (position < 0 || position >= Combo1->count()) return;
    const QString name = Combo1->itemText(position);
    int found = 0;
    for (int i = 1; i <= M.RowCount; ++i) {
        if (Label[i]->text() == name) {
            found = i;
            break;
        }
    }
    if (found == 0) {
        const int row = M.SelectedRow;
        if (row >= 1 && row <= M.RowCount) {
            Label[row]->setText(name);
            int m = 0;
            int d = 0;
            if (ShownDate(m, d)) M.ItemCodes[m][d][row] = static_cast<uint8_t>(position + 1);
        }
    } else {
        M.SelectedRow = static_cast<uint8_t>(found);
        HighlightRow(found);
    }
    if (M.SelectedRow >= 1 && M.SelectedRow <= M.RowCount) SelectAmount(M.SelectedRow);
}

// Every row caption white, the given row's in the selection colour.
void Form1::HighlightRow(int row) {
    for (int i = 1; i <= M.RowCount; ++i) form1::SetBackColor(Label[i], form1::kWhite);
    form1::SetBackColor(Label[row], form1::kSelected);
}

void Form1::SelectAmount(int row) {
    if (row < 1 || row > ledger::kMaxRows || money[row] == nullptr) return;
    QLineEdit* box = money[row];
    box->setFocus(Qt::OtherFocusReason);
    box->setSelection(0, static_cast<int>(box->text().size()));
}

QStringList Form1::Categories() const {
    QStringList names;
    for (int i = 0; i < Combo1->count(); ++i) names.append(Combo1->itemText(i));
    return names;
}

QString Form1::CategoryName(int position) const {
    if (position < 0 || position >= Combo1->count()) return QString();
    return Combo1->itemText(position);
}

void Form1::FillCategories(const QStringList& names) {
    const QString text = Combo1->currentText();
    Combo1->clear();
    Combo1->addItems(names);
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(text);
}
