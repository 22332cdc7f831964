// Boxes the user types into, with the input rules the desktop's toolkit does not give by
// itself: number boxes that refuse the input method, a text box that starts in Latin
// input, and combo boxes whose only picks are picks from their list.
#pragma once

#include <QLineEdit>
#include <functional>

class QComboBox;

namespace platform {

// A box that takes only numbers. It refuses the input method the way input-method
// frontends ask (Qt::ImEnabled answers false), so every key arrives as a key press and
// the key rules and typing limits of the box hold whatever state the input method is in.
class NumberBox : public QLineEdit {
    Q_OBJECT

  public:
    explicit NumberBox(QWidget* parent = nullptr);
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
};

// A text box whose input method starts off: it stays available, with Latin as the
// preferred input, so the user can still switch to Japanese.
void preferLatinInput(QLineEdit* box);

// Runs pick with the list position for every pick from the combo box's list, by the
// mouse or the keys. An editable combo box also "picks" the entry that matches its typed
// text when typing ends (Enter, the focus leaving), and the wheel picks over a box that
// does not have the focus; neither is a pick here. Replaces the box's line edit and
// completer, so call it before the box is filled.
void connectListPicks(QComboBox* combo, QObject* context, std::function<void(int)> pick);

}  // namespace platform
