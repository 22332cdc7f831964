#include "platform/Dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <deque>

namespace platform {
namespace {

struct TestState {
    bool on = false;
    std::deque<QString> answers;
    QList<AskedQuestion> asked;
};

TestState& testState() {
    static TestState state;
    return state;
}

// The next queued answer; false when none is left (the user cancelled).
bool takeAnswer(const AskedQuestion& question, QString& answer) {
    TestState& test = testState();
    test.asked.append(question);
    if (test.answers.empty()) return false;
    answer = test.answers.front();
    test.answers.pop_front();
    return true;
}

}  // namespace

QString askSaveFileName(QWidget* parent, const QString& title, const QString& suggestedPath,
                        const QString& filter) {
    if (testState().on) {
        QString answer;
        return takeAnswer({title, filter, suggestedPath}, answer) ? answer : QString();
    }
    return QFileDialog::getSaveFileName(parent, title, suggestedPath, filter);
}

QString askOpenFileName(QWidget* parent, const QString& title, const QString& folder,
                        const QString& filter) {
    if (testState().on) {
        QString answer;
        return takeAnswer({title, filter, folder}, answer) ? answer : QString();
    }
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString askText(QWidget* parent, const QString& title, const QString& label,
                const QString& suggested, bool* ok) {
    if (testState().on) {
        QString answer;
        *ok = takeAnswer({title, label, suggested}, answer);
        return answer;
    }
    return QInputDialog::getText(parent, title, label, QLineEdit::Normal, suggested, ok);
}

namespace testing {
void setDialogTestMode(bool on) {
    testState().on = on;
    testState().answers.clear();
    testState().asked.clear();
}
void queueDialogAnswer(const QString& answer) { testState().answers.push_back(answer); }
QList<AskedQuestion> takeAskedQuestions() {
    QList<AskedQuestion> asked;
    asked.swap(testState().asked);
    testState().answers.clear();
    return asked;
}
}  // namespace testing

}  // namespace platform
