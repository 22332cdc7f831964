// Editing the category list of the settings dialog: categoryList holds the names in order and
// targetItemBox the same names followed by 使ったお金, so every change is made to both at the
// same position. Nothing is renumbered: a category's number is its position.
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include "ledger/LedgerState.h"
#include "platform/MessageBoxes.h"
#include "settings/SettingsDialog.h"

using namespace settings;

int SettingsDialog::selectedCategory() const {
    const QList<QListWidgetItem*> selected = categoryList->selectedItems();
    return selected.isEmpty() ? -1 : categoryList->row(selected.first());
}

bool SettingsDialog::categoryNameKeyPress(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return refuseDoubleQuote(event);
    addCategory();
    return true;
}

bool SettingsDialog::refuseDoubleQuote(QKeyEvent* event) {
    if (!event->text().contains(QLatin1Char('"'))) return false;
    platform::showMessage(kNoDoubleQuote, kNoticeTitle, platform::Icon::Exclamation,
                          platform::Buttons::OK, false, this);
    return true;
}

void SettingsDialog::addCategory() {
    if (categoryNameBox->text().isEmpty()) return;
    int position = selectedCategory();
    if (categoryList->count() >= ledger::kMaxCategories) {
        platform::showMessage(kListFull, kErrorTitle, platform::Icon::Exclamation,
                              platform::Buttons::OK, false, this);
        return;
    }
    if (position == -1) position = categoryList->count();
    // The settings file holds each name in double quotes, so a double quote is stored as ”.
    const QString name = storableCategoryName(categoryNameBox->text());
    categoryList->insertItem(position, name);
    targetItemBox->insertItem(position, name);
    categoryNameBox->selectAll();
    categoryNameBox->setFocus(Qt::OtherFocusReason);
}

void SettingsDialog::clearCategories() {
    categoryList->clear();
    targetItemBox->clear();
    targetItemBox->addItem(kUsedMoney);
    targetItemBox->setCurrentIndex(-1);
}

void SettingsDialog::onCategoryListClicked() {
    categoryNameBox->selectAll();
    categoryNameBox->setFocus(Qt::OtherFocusReason);
}

void SettingsDialog::removeCategory() {
    const int position = selectedCategory();
    if (position < 0) return;
    delete categoryList->takeItem(position);
    targetItemBox->removeItem(position);
    // The list view would select the next entry; with the removed one gone nothing is
    // selected, so the next name is appended.
    categoryList->clearSelection();
}
