// The colours the windows share, and the text and background colours of controls, held in
// their palettes so that they can be read back (palette().color(...)).
//
// A control whose background the program fixes also gets the text colour it was designed
// with, and one whose text colour it fixes gets its designed background: a fixed colour
// never meets a colour of the desktop's theme, so a light grey strip keeps its black text
// under a dark palette too. Controls with no fixed colour follow the theme entirely.
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace ui {

// --- Colours more than one window uses ---
inline const QColor kWhite(255, 255, 255);
inline const QColor kPanelGrey(224, 224, 224);  // captions and panels
inline const QColor kRed(255, 0, 0);            // over the target
inline const QColor kBlack(0, 0, 0);

// The text colour of every control with a fixed background, unless it is given another.
inline const QColor kDesignedText = kBlack;

namespace detail {
// Set on a control once its background, or its text colour, is fixed.
inline constexpr char kBackFixed[] = "mirute_backFixed";
inline constexpr char kTextFixed[] = "mirute_textFixed";

inline bool isFixed(const QWidget* w, const char* which) { return w->property(which).toBool(); }

// Sets the role in every colour group (active, inactive, disabled), so that the theme's
// colour for it never shows, and marks it fixed.
inline void fixColor(QWidget* w, QPalette::ColorRole role, const QColor& color, const char* which) {
    QPalette p = w->palette();
    p.setColor(role, color);
    w->setPalette(p);
    w->setProperty(which, true);
}
}  // namespace detail

// Background of a label, check box or panel (filled by the widget itself from its Window
// colour; a check box would fill from Button otherwise). The first time, the text gets the
// designed black unless a text colour is fixed already.
inline void setBackColor(QWidget* w, const QColor& color) {
    if (!w->autoFillBackground()) w->setAutoFillBackground(true);
    if (w->backgroundRole() != QPalette::Window) w->setBackgroundRole(QPalette::Window);
    if (!detail::isFixed(w, detail::kTextFixed))
        detail::fixColor(w, QPalette::WindowText, kDesignedText, detail::kTextFixed);
    if (detail::isFixed(w, detail::kBackFixed) && w->palette().color(QPalette::Window) == color)
        return;
    detail::fixColor(w, QPalette::Window, color, detail::kBackFixed);
}

// Text colour of a label; unchanged colours are left alone so that repeated checks of the
// same colour cost nothing. A label without a fixed background gets the designed white.
inline void setTextColor(QWidget* w, const QColor& color) {
    if (!detail::isFixed(w, detail::kBackFixed)) setBackColor(w, kWhite);
    if (w->palette().color(QPalette::WindowText) == color) return;
    detail::fixColor(w, QPalette::WindowText, color, detail::kTextFixed);
}

// Text and background of a text box, which draws its text in Text on Base: both are fixed
// together, in every colour group, so that neither meets a colour of the theme.
inline void setBoxColors(QWidget* w, const QColor& text, const QColor& back) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Base, back);
    w->setPalette(p);
}

// Gives a text box back to the theme's colours.
inline void clearBoxColors(QWidget* w) { w->setPalette(QPalette()); }

inline QColor textColor(const QWidget* w) { return w->palette().color(QPalette::WindowText); }
inline QColor backColor(const QWidget* w) { return w->palette().color(QPalette::Window); }

// Background of a button, with the designed black caption.
inline void setButtonColor(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::Button, color);
    p.setColor(QPalette::ButtonText, kDesignedText);
    w->setPalette(p);
}

}  // namespace ui
