// Text and background colours of the main window's controls, held in their palettes so
// that they can be read back (palette().color(...)).
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace mainwindow {

// Background of a label or panel (filled by the widget itself).
inline void setBackColor(QWidget* w, const QColor& color) {
    if (!w->autoFillBackground()) w->setAutoFillBackground(true);
    if (w->palette().color(QPalette::Window) == color) return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
}

// Text colour of a label; unchanged palettes are left alone so that repeated checks
// of the same colour cost nothing.
inline void setTextColor(QWidget* w, const QColor& color) {
    if (w->palette().color(QPalette::WindowText) == color) return;
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

inline QColor textColor(const QWidget* w) { return w->palette().color(QPalette::WindowText); }
inline QColor backColor(const QWidget* w) { return w->palette().color(QPalette::Window); }

// Background of a button.
inline void setButtonColor(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::Button, color);
    w->setPalette(p);
}

}  // namespace mainwindow
