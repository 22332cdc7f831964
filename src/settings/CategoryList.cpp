// Editing the category list of the settings dialog: List1 holds the names in order and
// Combo2 the same names followed by 使ったお金, so every change is made to both at the
// same position. Nothing is renumbered: a category's number is its position.
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include "ledger/Module1.h"
#include "platform/MessageBoxes.h"
#include "settings/Form2.h"

using namespace form2;

int Form2::SelectedCategory() const {
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    return selected.isEmpty() ? -1 : List1->row(selected.first());
}

bool Form2::Text4_KeyPress(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    Command3_Click();
    return true;
}

void Form2::Command3_Click() {
    if (Text4->text().isEmpty()) return;
    int position = SelectedCategory();
    if (List1->count() >= ledger::kMaxCategories) {
        platform::ShowMessage(kListFull, kErrorTitle, platform::Icon::Exclamation,
                              platform::Buttons::OK, false, this);
        return;
    }
    if (position == -1) position = List1->count();
    // The settings file holds each name in double quotes, so a double quote is stored as ”.
    const QString name = StorableCategoryName(Text4->text());
    List1->insertItem(position, name);
    Combo2->insertItem(position, name);
    Text4->selectAll();
    Text4->setFocus(Qt::OtherFocusReason);
}

void Form2::Command4_Click() {
    List1->clear();
    Combo2->clear();
    Combo2->addItem(kUsedMoney);
    Combo2->setCurrentIndex(-1);
}

void Form2::List1_Click() {
    Text4->selectAll();
    Text4->setFocus(Qt::OtherFocusReason);
}

void Form2::List1_DblClick() {
    const int position = SelectedCategory();
    if (position < 0) return;
    delete List1->takeItem(position);
    Combo2->removeItem(position);
    // The list view would select the next entry; with the removed one gone nothing is
    // selected, so the next name is appended.
    List1->clearSelection();
}
