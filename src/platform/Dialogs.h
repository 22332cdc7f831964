// The two questions that need more than a button: a file name to save to and a line of
// text. Tests queue the answers and read back what was asked.
#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace platform {

// Qt's save dialog starting at suggestedPath; empty when the user cancels.
QString askSaveFileName(QWidget* parent, const QString& title, const QString& suggestedPath,
                        const QString& filter);

// Qt's open dialog starting in folder, for an existing file; empty when the user cancels.
QString askOpenFileName(QWidget* parent, const QString& title, const QString& folder,
                        const QString& filter);

// A one-line text box with OK and キャンセル; *ok is false when the user cancels.
QString askText(QWidget* parent, const QString& title, const QString& label,
                const QString& suggested, bool* ok);

struct AskedQuestion {
    QString title;
    QString label;      // the file dialog's filter, or the text box's label
    QString suggested;  // the suggested path or text
};

namespace testing {
// In test mode no dialog is shown: each question records itself and returns the next
// queued answer; an empty queue answers as キャンセル does.
void setDialogTestMode(bool on);
void queueDialogAnswer(const QString& answer);
QList<AskedQuestion> takeAskedQuestions();
}  // namespace testing

}  // namespace platform
