// The memo button, and the memo steps of storeDay and showDay: the memo window shows and
// edits the memo of the shown month and day (day 0 in the month view holds the month's
// digest; month 0 in the year view).
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "document/LedgerDocument.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowTexts.h"
#include "memo/MemoWindow.h"
#include "platform/Twips.h"

void MainWindow::toggleMemoWindow() {
    int m = 0;
    int d = 0;
    const bool inTables = shownDate(m, d);
    if (!memoOpen) {
        if (memoWindow == nullptr) createMemoWindow();
        placeBesideThis(memoWindow, memoPreferredPlace());
        memoWindow->show();
        memoOpen = true;
        memoButton->setText(mainwindow::kMemoCloseButton);
        if (inTables) memoWindow->showMemo(state.dayMemos[m][d]);
    } else {
        memoWindow->hide();
        memoOpen = false;
        memoButton->setText(mainwindow::kMemoButton);
        if (inTables) memoWindow->storeMemo(state.dayMemos[m][d]);
        amountBoxes[1]->setFocus(Qt::OtherFocusReason);
        document->noteChange();
    }
}

// Just right of this window, its top at this window's vertical middle.
QPoint MainWindow::memoPreferredPlace() const {
    const QRect outer = frameGeometry();
    return QPoint(outer.x() + outer.width(), outer.y() + outer.height() / 2);
}

QRect MainWindow::memoPlace() const {
    const QSize size = memoWindow != nullptr
                           ? memoWindow->frameGeometry().size()
                           : QSize(platform::px(memo::kWidth), platform::px(memo::kHeight));
    return QRect(memoPreferredPlace(), size);
}

void MainWindow::createMemoWindow() {
    memoWindow = new MemoWindow(state, this);
    connect(memoWindow, &MemoWindow::memoChanged, this, [this] {
        updateMemoMarker();
        document->noteChange();
    });
    connect(memoWindow, &MemoWindow::returnRequested, this, [this] { returnFromMemo(); });
    shareProgramKeys(memoWindow);
}

// Unlike the memo button, the key moves the focus: the memo window is where it leads.
void MainWindow::writeMemo() {
    if (!memoOpen) toggleMemoWindow();
    memoWindow->raise();
    memoWindow->activateWindow();
    memoWindow->memoBox->setFocus(Qt::ShortcutFocusReason);
}

// The memo stays open beside the day; the focus goes back where it was in this window.
void MainWindow::returnFromMemo() {
    activateWindow();
    raise();
    if (focusWidget() == nullptr) selectAmount(1);
}

void MainWindow::refreshMemoWindow() {
    int m = 0;
    int d = 0;
    if (memoOpen && shownDate(m, d)) memoWindow->showMemo(state.dayMemos[m][d]);
}

void MainWindow::updateMemoMarker() {
    int m = 0;
    int d = 0;
    // Day 0 and month 0 are the summaries' scratch, no day of the ledger. An open memo
    // window holds the shown day's memo as it is being typed.
    if (!shownDate(m, d) || m < 1 || d < 1) {
        memoMarker->hide();
        return;
    }
    memoMarker->setVisible(memoOpen ? !memoWindow->memoBox->toPlainText().isEmpty()
                                    : !state.dayMemos[m][d].empty());
}

void MainWindow::storeMemo() {
    int m = 0;
    int d = 0;
    if (memoOpen && shownDate(m, d)) memoWindow->storeMemo(state.dayMemos[m][d]);
}
