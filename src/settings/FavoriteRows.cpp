// The favourite rows panel Frame2 of the main window: a ticked category k is preset in
// entry row k of every day whose row k has no category yet (the presetting happens when
// a day is shown). The panel stores k or 0 into FavoriteCodes(k).
#include <QCheckBox>
#include <QGroupBox>
#include <algorithm>

#include "mainwindow/Form1.h"
#include "platform/Twips.h"

namespace {

constexpr int kBoxes = 10;

// The last box that stands for a category; the list never has more than ten.
int LastBox(const Form1& f) { return std::min<int>(f.M.LastCategoryIndex, kBoxes - 1); }

void CloseFavoriteRows(Form1& f) {
    for (QCheckBox* box : f.Check) {
        box->setText(QString());
        box->setEnabled(false);
    }
    f.Frame2->hide();
}

}  // namespace

void Form1::menu7_Click() {
    // The panel covers every row shown, down to the bottom of the total line.
    Frame2->resize(Frame2->width(), PanelHeight());
    Frame2->show();
    Frame2->raise();
    const int last = LastBox(*this);
    for (int i = 0; i < kBoxes; ++i) {
        QCheckBox* box = Check[i];
        if (i <= last) {
            box->setEnabled(true);
            box->setText(CategoryName(i));
            box->setChecked(M.FavoriteCodes[i + 1] != 0);
        } else {
            box->setEnabled(false);
            box->setText(QString());
            box->setChecked(false);
        }
    }
}

void Form1::Command7_Click() {
    // Entries above the category count keep what they hold.
    const int last = LastBox(*this);
    for (int i = 0; i <= last; ++i) {
        M.FavoriteCodes[i + 1] = Check[i]->isChecked() ? static_cast<uint8_t>(i + 1) : 0;
    }
    CloseFavoriteRows(*this);
    M.SettingsDirty = ledger::kYes;
}

void Form1::Command8_Click() { CloseFavoriteRows(*this); }
