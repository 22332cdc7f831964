#include "memo/MemoWindow.h"

#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>

#include "platform/Accessible.h"
#include "platform/Fonts.h"
#include "platform/MessageBoxes.h"
#include "platform/Text.h"
#include "platform/Twips.h"
#include "platform/WindowSystem.h"

using platform::twipRect;

namespace memo {

QString boxText(const std::string& memo) {
    QString text = platform::fromUtf8(memo);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

std::string memoText(const QString& box) {
    QString text = box;
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return platform::toUtf8(text);
}

}  // namespace memo

namespace {

bool hasQuote(const QString& text) { return text.contains(QLatin1Char('"')); }
bool hasRightQuote(const QString& text) { return text.contains(QChar(memo::kRightDoubleQuote)); }

void warnAboutQuote(QWidget* parent) {
    platform::showMessage(memo::kQuoteWarning, memo::kQuoteWarningTitle,
                          platform::Icon::Exclamation, platform::Buttons::OK, false, parent);
}

// The memo box. A memo is stored as a quoted field of the data file, which cannot hold a
// double quote: typed, it is refused after the warning; pasted or dropped, it becomes ”.
// A typed ” gets the same warning and is typed.
class MemoBox : public QPlainTextEdit {
  public:
    using QPlainTextEdit::QPlainTextEdit;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const QString typed = event->text();
        if (hasQuote(typed) || hasRightQuote(typed)) {
            warnAboutQuote(window());
            if (hasQuote(typed)) return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

    // Text the input method commits is typed text too.
    void inputMethodEvent(QInputMethodEvent* event) override {
        const QString commit = event->commitString();
        if (hasQuote(commit) || hasRightQuote(commit)) {
            warnAboutQuote(window());
            if (hasQuote(commit)) {
                QString kept = commit;
                kept.remove(QLatin1Char('"'));
                event->setCommitString(kept, event->replacementStart(), event->replacementLength());
            }
        }
        QPlainTextEdit::inputMethodEvent(event);
    }

    void insertFromMimeData(const QMimeData* source) override {
        if (!source->hasText() || !hasQuote(source->text())) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        QString text = source->text();
        text.replace(QLatin1Char('"'), QChar(memo::kRightDoubleQuote));
        QMimeData storable;
        storable.setText(text);
        QPlainTextEdit::insertFromMimeData(&storable);
    }
};

}  // namespace

// Without a border and title bar beside the main window; where the compositor places the
// window instead (native Wayland), with a title bar, so that it can be moved off the rows.
MemoWindow::MemoWindow(ledger::LedgerState& ledgerState, QWidget* parent)
    : QWidget(parent, platform::programPlacesWindows() ? Qt::Tool | Qt::FramelessWindowHint
                                                       : Qt::Tool | Qt::WindowTitleHint),
      state(ledgerState) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(memo::kWindowTitle);
    setAttribute(Qt::WA_ShowWithoutActivating);  // opening it leaves the focus where it is
    setFixedSize(platform::px(memo::kWidth), platform::px(memo::kHeight));

    memoBox = new MemoBox(this);
    memoBox->setObjectName(QStringLiteral("Text1"));
    platform::setAccessibleName(memoBox, QStringLiteral("この日のメモ"));
    memoBox->setGeometry(
        twipRect(memo::kBoxLeft, memo::kBoxTop, memo::kBoxWidth, memo::kBoxHeight));
    memoBox->setFont(platform::uiFont(memo::kFontPoints));
    memoBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoBox->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(memoBox, &QPlainTextEdit::textChanged, this, [this] { onTextChanged(); });
}

void MemoWindow::showMemo(const std::string& memo) {
    const QString text = memo::boxText(memo);
    if (text != memoBox->toPlainText()) memoBox->setPlainText(text);
}

void MemoWindow::storeMemo(std::string& memo) const {
    const QString text = memoBox->toPlainText();
    if (memo::boxText(memo) != text) memo = memo::memoText(text);
}

// textChanged also comes for changes the text does not show (the input method's
// composition, formats); only a different text marks the ledger.
void MemoWindow::onTextChanged() {
    QString text = memoBox->toPlainText();
    if (text == heldText) return;
    heldText = std::move(text);
    state.dataDirty = true;
    emit memoChanged();
}

// The box leaves Esc to its window (an input method's composition takes it first).
void MemoWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        emit returnRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Only the memo button closes the window; the window system's close request is refused.
void MemoWindow::closeEvent(QCloseEvent* event) {
    if (event->spontaneous()) {
        event->ignore();
    } else {
        QWidget::closeEvent(event);
    }
}
