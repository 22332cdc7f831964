#include "platform/InputBoxes.h"

#include <QComboBox>
#include <QEvent>
#include <memory>

namespace platform {

NumberBox::NumberBox(QWidget* parent) : QLineEdit(parent) {
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly | Qt::ImhNoPredictiveText);
}

QVariant NumberBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImEnabled) return false;
    return QLineEdit::inputMethodQuery(query);
}

void preferLatinInput(QLineEdit* box) {
    box->setAttribute(Qt::WA_InputMethodEnabled, true);
    box->setInputMethodHints(Qt::ImhPreferLatin);
}

namespace {

// Lets the wheel through only while the box has the focus.
class WheelGuard : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel && !static_cast<QWidget*>(watched)->hasFocus()) {
            event->ignore();
            return true;
        }
        return false;
    }
};

}  // namespace

void connectListPicks(QComboBox* combo, QObject* context, std::function<void(int)> pick) {
    // The flag is raised by a handler that runs before the combo box's own handler of the
    // end of typing, and lowered by one that runs after it.
    auto committingText = std::make_shared<bool>(false);
    auto* edit = new QLineEdit(combo);
    QObject::connect(edit, &QLineEdit::editingFinished, combo,
                     [committingText] { *committingText = true; });
    combo->setLineEdit(edit);
    QObject::connect(edit, &QLineEdit::editingFinished, combo,
                     [committingText] { *committingText = false; });
    combo->setCompleter(nullptr);
    combo->setFocusPolicy(Qt::StrongFocus);  // the wheel alone does not take the focus
    combo->installEventFilter(new WheelGuard(combo));
    QObject::connect(combo, &QComboBox::activated, context,
                     [committingText, pick = std::move(pick)](int position) {
                         if (!*committingText) pick(position);
                     });
}

}  // namespace platform
