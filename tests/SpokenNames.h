// What a screen reader gets for a control, read through Qt's accessibility interface.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QStringList>
#include <QWidget>

inline QString spokenName(QWidget* w) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

inline QString spokenDescription(QWidget* w) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Description) : QString();
}

// The objectNames of the window's controls (boxes, lists, buttons) that a screen reader
// would announce without anything that says what they are. The parts inside a combo box
// are its own; its edit field is looked at on its own.
inline QStringList unnamedControls(QWidget* window) {
    QStringList unnamed;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QAbstractItemView*>(w) ||
                             qobject_cast<QAbstractButton*>(w);
        if (!control) continue;
        bool insideCombo = false;
        bool insideMenuBar = false;  // the menu bar's own overflow button is Qt's
        for (QWidget* p = w->parentWidget(); p != nullptr && p != window; p = p->parentWidget()) {
            insideCombo = insideCombo || qobject_cast<QComboBox*>(p) != nullptr;
            insideMenuBar = insideMenuBar || qobject_cast<QMenuBar*>(p) != nullptr;
        }
        if (insideMenuBar) continue;
        const QString name =
            insideCombo ? w->parentWidget()->objectName() + "/edit" : w->objectName();
        if (insideCombo && !qobject_cast<QLineEdit*>(w)) continue;
        if (spokenName(w).trimmed().isEmpty() && spokenDescription(w).trimmed().isEmpty())
            unnamed << name;
    }
    return unnamed;
}
