// The entry rows: adding and removing rows 6 to 10, selecting a row, giving the selected
// row a category from categoryBox and clearing a row's category.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "document/LedgerDocument.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowTexts.h"
#include "mainwindow/RowLabel.h"
#include "platform/Text.h"
#include "platform/Twips.h"
#include "ui/Colors.h"

using platform::px;

void MainWindow::addRow() {
    if (state.rowCount >= ledger::kMaxRows) return;
    const int last = state.rowCount;
    const int n = last + 1;
    const int gap = px(mainwindow::kRowGap);

    rowCaptions[n] = makeRowLabel(n);
    rowCaptions[n]->setGeometry(rowCaptions[1]->x(),
                                rowCaptions[last]->y() + rowCaptions[last]->height() + gap,
                                rowCaptions[1]->width(), rowCaptions[1]->height());
    rowCaptions[n]->show();
    ui::setBackColor(rowCaptions[n], mainwindow::kWhite);

    amountBoxes[n] = makeAmountBox(n);
    amountBoxes[n]->setGeometry(amountBoxes[1]->x(),
                                amountBoxes[last]->y() + amountBoxes[last]->height() + gap,
                                amountBoxes[1]->width(), amountBoxes[1]->height());
    amountBoxes[n]->setReadOnly(shownSummary != ShownSummary::None);
    amountBoxes[n]->show();

    const int step = px(rowStep);
    totalCaption->move(totalCaption->x(), totalCaption->y() + step);
    totalLine->move(totalLine->x(), totalLine->y() + step);
    state.rowCount = static_cast<uint8_t>(n);
    resizeForRows();
}

void MainWindow::removeRow() {
    if (state.rowCount <= ledger::kMinRows) return;
    const int last = state.rowCount;
    delete rowCaptions[last];
    delete amountBoxes[last];
    rowCaptions[last] = nullptr;
    amountBoxes[last] = nullptr;

    const int step = px(rowStep);
    totalCaption->move(totalCaption->x(), totalCaption->y() - step);
    totalLine->move(totalLine->x(), totalLine->y() - step);
    state.rowCount = static_cast<uint8_t>(last - 1);
    resizeForRows();

    onAmountChanged(1);
    state.selectedRow = state.rowCount;
}

void MainWindow::selectRow(int index) {
    if (index < 1 || index > state.rowCount) return;
    highlightRow(index);
    state.selectedRow = static_cast<uint8_t>(index);
    selectAmount(index);
}

void MainWindow::clearRowCategory(int index) {
    if (index < 1 || index > state.rowCount) return;
    rowCaptions[index]->clear();
    int m = 0;
    int d = 0;
    if (shownDate(m, d)) state.itemCodes[m][d][index] = 0;
    document->noteChange();
}

void MainWindow::chooseCategory(int position) {
    if (position < 0 || position >= categoryBox->count()) return;
    const QString name = categoryBox->itemText(position);
    int found = 0;
    for (int i = 1; i <= state.rowCount; ++i) {
        if (rowCaptions[i]->text() == name) {
            found = i;
            break;
        }
    }
    if (found == 0) {
        const int row = state.selectedRow;
        if (row >= 1 && row <= state.rowCount) {
            rowCaptions[row]->setText(name);
            int m = 0;
            int d = 0;
            if (shownDate(m, d)) state.itemCodes[m][d][row] = static_cast<uint8_t>(position + 1);
            document->noteChange();
        }
    } else {
        state.selectedRow = static_cast<uint8_t>(found);
        highlightRow(found);
    }
    categoryListForRow = false;
    if (state.selectedRow >= 1 && state.selectedRow <= state.rowCount)
        selectAmount(state.selectedRow);
}

void MainWindow::openCategoryListForRow() {
    categoryListForRow = true;
    categoryBox->setFocus(Qt::OtherFocusReason);
    categoryBox->showPopup();
}

void MainWindow::closeCategoryListForRow() {
    if (!categoryListForRow) return;
    categoryListForRow = false;
    // Once the list has closed and given the focus back to the box.
    QTimer::singleShot(0, this, [this] { selectAmount(state.selectedRow); });
}

// Every row caption white, the given row's in the selection colour.
void MainWindow::highlightRow(int row) {
    for (int i = 1; i <= state.rowCount; ++i) ui::setBackColor(rowCaptions[i], mainwindow::kWhite);
    ui::setBackColor(rowCaptions[row], mainwindow::kSelected);
}

void MainWindow::selectAmount(int row) {
    if (row < 1 || row > ledger::kMaxRows || amountBoxes[row] == nullptr) return;
    QLineEdit* box = amountBoxes[row];
    box->setFocus(Qt::OtherFocusReason);
    box->setSelection(0, static_cast<int>(box->text().size()));
}

// After the category list changed, a shown day's rows name the categories their numbers
// now stand for, as the day shows them when it is shown again. A summary's rows are summed
// again by the next summary.
void MainWindow::showRowCategoryNames() {
    int m = 0;
    int d = 0;
    if (shownSummary != ShownSummary::None || state.viewMode != ledger::ViewMode::Day ||
        !shownDate(m, d))
        return;
    for (int r = 1; r <= state.rowCount; ++r) {
        const int code = state.itemCodes[m][d][r];
        if (code != 0) rowCaptions[r]->setText(categoryName(code - 1));
    }
}

QStringList MainWindow::categoryNames() const {
    QStringList names;
    for (int i = 0; i < categoryBox->count(); ++i) names.append(categoryBox->itemText(i));
    return names;
}

QString MainWindow::categoryName(int position) const {
    if (position < 0 || position >= categoryBox->count()) return QString();
    return categoryBox->itemText(position);
}

void MainWindow::fillCategories(const QStringList& names) {
    const QString text = categoryBox->currentText();
    categoryBox->clear();
    categoryBox->addItems(names);
    categoryBox->setCurrentIndex(-1);
    categoryBox->setEditText(text);
}
