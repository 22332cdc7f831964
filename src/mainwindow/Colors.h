// Text and background colours of the main window's controls, held in their palettes so
// that they can be read back (palette().color(...)).
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace form1 {

// Background of a label or panel (filled by the widget itself).
inline void SetBackColor(QWidget* w, const QColor& color) {
    if (!w->autoFillBackground()) w->setAutoFillBackground(true);
    if (w->palette().color(QPalette::Window) == color) return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
}

// Text colour of a label; unchanged palettes are left alone so that repeated checks
// of the same colour cost nothing.
inline void SetTextColor(QWidget* w, const QColor& color) {
    if (w->palette().color(QPalette::WindowText) == color) return;
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

inline QColor TextColor(const QWidget* w) { return w->palette().color(QPalette::WindowText); }
inline QColor BackColor(const QWidget* w) { return w->palette().color(QPalette::Window); }

// Background of a button.
inline void SetButtonColor(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::Button, color);
    w->setPalette(p);
}

}  // namespace form1
