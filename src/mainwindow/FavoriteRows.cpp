// The favourite rows panel favoriteRowsPanel of the main window: a ticked category k is preset in
// entry row k of every day whose row k has no category yet (the presetting happens when
// a day is shown). The panel stores k or 0 into favoriteCodes(k).
#include <QCheckBox>
#include <QGroupBox>
#include <algorithm>

#include "document/LedgerDocument.h"
#include "mainwindow/AccessibleNames.h"
#include "mainwindow/MainWindow.h"
#include "platform/Twips.h"

namespace {

constexpr int kBoxes = 10;

// The last box that stands for a category; the list never has more than ten.
int lastBox(const MainWindow& f) { return std::min<int>(f.state.lastCategoryIndex, kBoxes - 1); }

void closeFavoriteRows(MainWindow& f) {
    for (QCheckBox* box : f.favoriteChecks) {
        box->setText(QString());
        box->setEnabled(false);
    }
    f.favoriteRowsPanel->hide();
}

}  // namespace

void MainWindow::showFavoriteRows() {
    // The panel covers every row shown, down to the bottom of the total line.
    buildPanels();
    favoriteRowsPanel->resize(favoriteRowsPanel->width(), panelHeight());
    favoriteRowsPanel->show();
    favoriteRowsPanel->raise();
    const int last = lastBox(*this);
    for (int i = 0; i < kBoxes; ++i) {
        QCheckBox* box = favoriteChecks[i];
        if (i <= last) {
            box->setEnabled(true);
            box->setText(categoryName(i));
            box->setAccessibleName(categoryName(i));
            box->setChecked(state.favoriteCodes[i + 1] != 0);
        } else {
            box->setEnabled(false);
            box->setText(QString());
            box->setAccessibleName(mainwindow::spokenFavoriteRow(i + 1));  // no category there
            box->setChecked(false);
        }
    }
    favoriteChecks[0]->setFocus(Qt::OtherFocusReason);  // the panel's first control
}

void MainWindow::confirmFavoriteRows() {
    // Entries above the category count keep what they hold.
    const int last = lastBox(*this);
    for (int i = 0; i <= last; ++i) {
        state.favoriteCodes[i + 1] =
            favoriteChecks[i]->isChecked() ? static_cast<uint8_t>(i + 1) : 0;
    }
    closeFavoriteRows(*this);
    state.settingsDirty = true;
    document->noteChange();
}

void MainWindow::closeFavoriteRowsPanel() { closeFavoriteRows(*this); }
