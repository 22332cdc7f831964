#include "platform/MessageBoxes.h"

#include <QMessageBox>
#include <QPushButton>
#include <deque>

namespace platform {
namespace {

struct TestState {
    bool on = false;
    std::deque<Answer> answers;
    QList<ShownMessage> shown;
};

TestState& testState() {
    static TestState state;
    return state;
}

QString displayText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QMessageBox::Icon boxIcon(Icon icon) {
    switch (icon) {
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::Exclamation:
            return QMessageBox::Warning;
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Critical:
            return QMessageBox::Critical;
        case Icon::None:
            return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

Answer showMessage(const QString& text, const QString& title, Icon icon, Buttons buttons,
                   bool systemModal, QWidget* parent) {
    TestState& test = testState();
    if (test.on) {
        test.shown.append({text, title, icon, buttons, systemModal});
        if (!test.answers.empty()) {
            Answer a = test.answers.front();
            test.answers.pop_front();
            return a;
        }
        return buttons == Buttons::OK ? Answer::OK : Answer::Yes;
    }

    QMessageBox box(boxIcon(icon), title, displayText(text), QMessageBox::NoButton, parent);
    if (systemModal) {
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    QPushButton* ok = nullptr;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* cancel = nullptr;
    if (buttons == Buttons::OK) {
        ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
    } else {
        yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
        no = box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        if (buttons == Buttons::YesNoCancel) {
            cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
            box.setEscapeButton(cancel);
        } else {
            box.setEscapeButton(no);
        }
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == yes && yes) return Answer::Yes;
    if (clicked == no && no) return Answer::No;
    if (clicked == cancel && cancel) return Answer::Cancel;
    if (buttons == Buttons::YesNoCancel) return Answer::Cancel;
    if (buttons == Buttons::YesNo) return Answer::No;
    return Answer::OK;
}

namespace testing {
void setTestMode(bool on) {
    testState().on = on;
    testState().answers.clear();
    testState().shown.clear();
}
void queueAnswer(Answer answer) { testState().answers.push_back(answer); }
QList<ShownMessage> takeShown() {
    QList<ShownMessage> shown;
    shown.swap(testState().shown);
    testState().answers.clear();
    return shown;
}
}  // namespace testing

}  // namespace platform
