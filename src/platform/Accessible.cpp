#include "platform/Accessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace platform {

namespace {

// A combo box as a screen reader hears it: by the name it was given, with its text as its
// value. Qt's own interface answers the text for the name on Linux (a box showing 月 is
// heard as 月), leaving the name to a label that points at the box. The rest is what a
// combo box is: its list and its edit field as children, the edit field focused inside
// it, opening and closing its list.
class NamedComboBox : public QAccessibleWidget {
  public:
    explicit NamedComboBox(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    int childCount() const override { return edit() != nullptr ? 2 : 1; }

    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(combo()->view());
        if (index == 1 && edit() != nullptr) return QAccessible::queryAccessibleInterface(edit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) return -1;
        if (child->object() == combo()->view()) return 0;
        if (edit() != nullptr && child->object() == edit()) return 1;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* field = edit() != nullptr ? child(1) : nullptr;
        return field != nullptr && field->rect().contains(x, y) ? field : nullptr;
    }

    // The combo box is its edit field's focus proxy: the field never has the focus itself,
    // but it is where typing goes.
    QAccessibleInterface* focusChild() const override {
        return edit() != nullptr ? child(1) : nullptr;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return edit() != nullptr ? edit()->text() : combo()->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = isValid() && combo()->view()->isVisible();
        s.editable = combo()->isEditable();
        return s;
    }

    QStringList actionNames() const override {
        return {QAccessibleActionInterface::showMenuAction(),
                QAccessibleActionInterface::pressAction()};
    }

    void doAction(const QString& actionName) override {
        if (!actionNames().contains(actionName)) return;
        if (combo()->view()->isVisible()) {
            combo()->hidePopup();
        } else {
            combo()->showPopup();
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
    QLineEdit* edit() const { return combo()->lineEdit(); }
};

QAccessibleInterface* namedComboFactory(const QString&, QObject* object) {
    auto* combo = qobject_cast<QComboBox*>(object);
    if (combo == nullptr || combo->accessibleName().isEmpty()) return nullptr;
    return new NamedComboBox(combo);
}

}  // namespace

void setAccessibleName(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    auto* combo = qobject_cast<QComboBox*>(control);
    if (combo == nullptr) return;
    if (combo->lineEdit() != nullptr) combo->lineEdit()->setAccessibleName(name);

    static const bool installed = [] {
        QAccessible::installFactory(namedComboFactory);
        return true;
    }();
    (void)installed;
    // An interface made before the box had its name is Qt's own: it makes way for the
    // named one.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(combo);
    if (face != nullptr && dynamic_cast<NamedComboBox*>(face) == nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
}

}  // namespace platform
