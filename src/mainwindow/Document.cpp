// The window's side of the open ledger (src/document): the document made and followed,
// its questions asked with the program's message boxes and the conflict window, the ledger
// shown again when its contents are replaced, and what it tells shown (the notice of a
// change made elsewhere, 保存中… and the wait cursor, a failed save).
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "conflicts/ConflictWindow.h"
#include "document/DocumentTexts.h"
#include "document/LedgerDocument.h"
#include "ledger/LedgerFiles.h"
#include "ledger/Numbers.h"
#include "mainwindow/BoxValues.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowTexts.h"
#include "mainwindow/RowLabel.h"
#include "memo/MemoWindow.h"
#include "platform/Fonts.h"
#include "platform/MessageBoxes.h"
#include "platform/SessionEnd.h"
#include "platform/Text.h"
#include "platform/Twips.h"

using platform::Answer;
using platform::Buttons;
using platform::fromUtf8;
using platform::Icon;

namespace {

constexpr int kNoticeMs = 4000;

// A notice over the window's controls: black on pale yellow, in a box.
QLabel* makeNotice(QWidget* parent, const QString& name) {
    auto* notice = new QLabel(parent);
    notice->setObjectName(name);
    notice->setAutoFillBackground(true);
    notice->setFrameShape(QFrame::Box);
    QPalette look = notice->palette();
    look.setColor(QPalette::Window, mainwindow::kNoticeBack);
    look.setColor(QPalette::WindowText, mainwindow::kBlack);
    notice->setPalette(look);
    return notice;
}

bool askYesNo(const QString& text, const QString& title, QWidget* parent) {
    return platform::showMessage(text, title, Icon::Question, Buttons::YesNo, false, parent) ==
           Answer::Yes;
}

}  // namespace

void MainWindow::makeDocument() {
    document = new LedgerDocument(state, *this, this);
    document->storeShownDay = [this] { storeDay(); };
    document->snapshot = [this] { return ledgerAsSaved(); };
    document->editorOpen = [this] {
        return settingsOpen() || (panelsBuilt() && favoriteRowsPanel->isVisible());
    };
    connect(document, &LedgerDocument::replacingContents, this, &MainWindow::giveBackLedger);
    connect(document, &LedgerDocument::contentsReplaced, this, &MainWindow::showLedger);
    connect(document, &LedgerDocument::notice, this, &MainWindow::showDiskNotice);
    connect(document, &LedgerDocument::busy, this, &MainWindow::showBusy);
    connect(document, &LedgerDocument::notBusy, this, &MainWindow::hideBusy);
    connect(document, &LedgerDocument::saveFailed, this, &MainWindow::showSaveFailure);
    connect(document, &LedgerDocument::sessionEnded, this, &QWidget::close);
    // An open calendar follows every change of the ledger and of the typing shown.
    connect(document, &LedgerDocument::changed, this, &MainWindow::updateMonthCalendar);
}

// --- The questions of the document ---

bool MainWindow::rewriteGoneLedger(const std::string& ledgerName) {
    return askYesNo(document::kLedgerGone.arg(fromUtf8(ledgerName)), document::kLedgerGoneTitle,
                    this);
}

bool MainWindow::saveOverUnreadable(const ledger::FileError& error) {
    return askYesNo(document::kTheirsUnreadable.arg(fromUtf8(error.file), fromUtf8(error.reason)),
                    document::kTheirsUnreadableTitle, this);
}

std::optional<std::vector<ledger::Choice>> MainWindow::chooseConflicts(
    const ledger::MergeResult& result, const ledger::LedgerFileContents& mine,
    const ledger::LedgerFileContents& theirs) {
    ConflictWindow window(result, mine, theirs, this);
    if (window.exec() != QDialog::Accepted) return std::nullopt;
    return window.choices();
}

bool MainWindow::mergeConflictCopy(const std::string& copyFile, const QString& keptIn) {
    return askYesNo(document::kCopyFound.arg(fromUtf8(copyFile), keptIn), document::kCopyFoundTitle,
                    this);
}

bool MainWindow::restoreRecoveryCopy() {
    return askYesNo(document::kRecoveryQuestion, document::kRecoveryTitle, this);
}

void MainWindow::tell(const QString& text, const QString& title, Tone tone) {
    platform::showMessage(text, title,
                          tone == Tone::Information ? Icon::Information : Icon::Exclamation,
                          Buttons::OK, false, this);
}

// --- The ledger shown ---

void MainWindow::giveBackLedger() {
    summaryBeforeReplacing = shownSummary;
    // The rows and the category box emptied, five rows left.
    clearForAnotherLedger();
    // A settings dialog or favourite rows panel still open shows the ledger being left: its
    // OK would give this ledger that one's name, categories or favourite rows, and the next
    // save would write over that one's files.
    closeSettings();
    if (panelsBuilt() && favoriteRowsPanel->isVisible()) closeFavoriteRowsPanel();
    // Five blank rows; rows left over are given back before anything is set, so that the
    // removal cannot move the selected row.
    while (state.rowCount > ledger::kMinRows) removeRow();
}

void MainWindow::showLedger(bool firstLedger, bool updated) {
    QStringList names;
    for (const std::string& name : state.categoryNames) names.append(fromUtf8(name));
    fillCategories(names);

    setWindowTitle(mainwindow::kProductName + mainwindow::kCaptionOpen +
                   fromUtf8(state.ledgerName) + mainwindow::kCaptionClose);
    state.selectedRow = 1;
    state.lastCategoryIndex = static_cast<uint8_t>(names.size() - 1);

    state.rowCount = ledger::kMinRows;
    for (int i = ledger::kMinRows; i < state.startRowCount; ++i) addRow();

    // The day of the date boxes; unlike showDay, blank slots leave the row as it is.
    int m = 0;
    int d = 0;
    if (shownDate(m, d)) showDayRows(m, d, false);
    // An open memo window shows this ledger's memo, so that closing it cannot store the
    // previous ledger's text here.
    refreshMemoWindow();
    updateMemoMarker();  // and the marker tells of this ledger's memo

    updateTargetLine();
    updateTotalCaption();
    if (firstLedger) enableLedgerCommands(LedgerStart::Loaded);
    setShownSummary(ShownSummary::None);
    // A newer version of the same ledger: the summary shown before is summed again.
    if (updated) resumeSummary(summaryBeforeReplacing);
}

void MainWindow::blankRows() {
    for (int i = 1; i <= state.rowCount; ++i) {
        rowCaptions[i]->setText(QString());
        amountBoxes[i]->setText(QString());
    }
}

void MainWindow::clearForAnotherLedger() {
    categoryBox->clear();
    categoryBox->setEditText(mainwindow::kCategoryHint);
    const int extraRows = state.rowCount - ledger::kMinRows;
    for (int i = 0; i < extraRows; ++i) removeRow();
    blankRows();
}

ledger::LedgerState MainWindow::ledgerAsSaved() const {
    ledger::LedgerState copy = state;
    int m = 0;
    int d = 0;
    if (shownDate(m, d)) {
        for (int r = 1; r <= state.rowCount; ++r)
            copy.itemAmounts[m][d][r] = mainwindow::amountOf(amountBoxes[r]->text());
        if (memoOpen) memoWindow->storeMemo(copy.dayMemos[m][d]);
    }
    return copy;
}

// --- Following the files and keeping recovery copies ---

void MainWindow::followDiskChanges() {
    document->followDiskChanges();
    if (diskNotice != nullptr) return;
    diskNotice = makeNotice(centralWidget(), QStringLiteral("diskChangeNotice"));
    diskNotice->setWordWrap(true);
    diskNotice->setFont(platform::uiFont(8));  // two lines between the date and memo lines
    diskNotice->setAttribute(Qt::WA_TransparentForMouseEvents);  // a click reaches the row
    diskNotice->hide();
}

void MainWindow::showDiskNotice(const QString& text) {
    if (diskNotice == nullptr) return;
    diskNotice->setText(text);
    // Over the target line, from the date line down to the memo line: a line of text only,
    // so that no row, box or button is hidden while it shows.
    const int top = dayBox->geometry().bottom() + 1;
    diskNotice->setGeometry(targetLine->x(), top, targetLine->width(), categoryPickHint->y() - top);
    diskNotice->show();
    diskNotice->raise();
    QTimer::singleShot(kNoticeMs, diskNotice, &QWidget::hide);
}

void MainWindow::keepRecoveryCopies() {
    document->keepRecoveryCopies();
    connect(&platform::SessionEnd::instance(), &platform::SessionEnd::requested, document,
            &LedgerDocument::endForSession, Qt::UniqueConnection);
}

// --- What the document tells ---

void MainWindow::showBusy(const QString& text) {
    if (busyNotice == nullptr) {
        busyNotice = makeNotice(centralWidget(), QStringLiteral("busyNotice"));
        busyNotice->setAlignment(Qt::AlignCenter);
    }
    busyNotice->setText(text);
    const QSize size(platform::px(2400), platform::px(500));
    busyNotice->setGeometry(QRect(QPoint(0, 0), size)
                                .translated((centralWidget()->width() - size.width()) / 2,
                                            (centralWidget()->height() - size.height()) / 2));
    busyNotice->show();
    busyNotice->raise();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void MainWindow::hideBusy() {
    busyNotice->hide();
    QApplication::restoreOverrideCursor();
}

void MainWindow::showSaveFailure(const ledger::FileError& error) {
    platform::showMessage(
        mainwindow::kFileNotSaved.arg(fromUtf8(error.file), fromUtf8(error.reason)),
        mainwindow::kErrorTitle, Icon::Exclamation, Buttons::OK, false, this);
}
