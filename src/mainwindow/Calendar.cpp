// The month calendar, opened from the menu 集計 beside the main window: it follows the
// month the window shows, every change of an amount, the shown day's category and memo;
// a day chosen in it is shown here as the day arrows would show it, and its month arrows
// are this window's. The month on paper (印刷) and as PDF (PDFに書き出す).
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPrinter>
#include <QTimer>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "calendar/MonthCalendar.h"
#include "calendar/MonthPrint.h"
#include "calendar/MonthView.h"
#include "ledger/AtomicFile.h"
#include "ledger/LedgerFiles.h"
#include "mainwindow/BoxValues.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowTexts.h"
#include "memo/MemoWindow.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/Printing.h"
#include "platform/Text.h"

using platform::fromUtf8;

namespace {

const QString kPrintTitle = QStringLiteral("印刷");
const QString kPdfDialogTitle = QStringLiteral("PDFに書き出す");
const QString kPdfFilter = QStringLiteral("PDF ファイル (*.pdf)");
const QString kPdfSuffix = QStringLiteral(".pdf");
const QString kPdfName = QStringLiteral("%1_%2月");                     // ledger name, month
const QString kDocumentTitle = QStringLiteral("%1　%2月");              // ledger name, month
const QString kDocumentTitleMonths = QStringLiteral("%1　%2月～%3月");  // name, first, last

// The title of the printed months: the ledger's name with the month or the months, or the
// name alone for the whole year.
QString documentTitle(const QString& ledgerName, const QList<int>& months) {
    if (months.isEmpty() || months.size() == 12) return ledgerName;
    if (months.size() == 1) return kDocumentTitle.arg(ledgerName).arg(months.first());
    return kDocumentTitleMonths.arg(ledgerName).arg(months.first()).arg(months.last());
}

// One day of the ledger as typed for as long as it lives, then as it was stored.
class DayAsTyped {
  public:
    DayAsTyped(ledger::LedgerState& ledgerState, int dayMonth, int dayOfMonth)
        : state(ledgerState),
          month(dayMonth),
          day(dayOfMonth),
          stored(ledgerState.itemAmounts[dayMonth][dayOfMonth]) {}
    ~DayAsTyped() {
        state.itemAmounts[month][day] = stored;
        if (memoSet) std::swap(state.dayMemos[month][day], memo);
    }
    DayAsTyped(const DayAsTyped&) = delete;
    DayAsTyped& operator=(const DayAsTyped&) = delete;

    void setAmount(int row, float amount) { state.itemAmounts[month][day][row] = amount; }
    void setMemo(std::string text) {
        memo = std::move(text);
        std::swap(state.dayMemos[month][day], memo);
        memoSet = true;
    }

  private:
    ledger::LedgerState& state;
    const int month;
    const int day;
    const std::array<float, ledger::kRows> stored;
    std::string memo;  // while set: the memo as stored
    bool memoSet = false;
};

}  // namespace

int MainWindow::calendarMonth() const {
    const int shown = currentMonth();
    if (state.viewMode != ledger::ViewMode::Year && shown >= 1 && shown <= 12) return shown;
    // The yearly summary empties the month box: the month the calendar shows stays.
    if (monthCalendar != nullptr && monthCalendar->month().month != 0)
        return monthCalendar->month().month;
    return platform::today().month();
}

void MainWindow::createMonthCalendar() {
    monthCalendar = new MonthCalendar(this);
    connect(monthCalendar, &MonthCalendar::dayChosen, this, &MainWindow::showCalendarDay);
    connect(monthCalendar, &MonthCalendar::monthStepped, this, &MainWindow::stepCalendarMonth);
    shareProgramKeys(monthCalendar);
}

// After the window's first paint, while it waits for the person, the calendar is built
// hidden, filled and drawn once, a step at a time of a few milliseconds each (keys and
// clicks are taken between them), so that its first opening, by mouse or by keyboard, only
// sets what changed since and shows it. Without a ledger it waits for one.
void MainWindow::prepareMonthCalendar() {
    if (monthCalendar != nullptr) return;
    if (!calendarAction->isEnabled()) {
        connect(
            calendarAction, &QAction::enabledChanged, this,
            [this](bool enabled) {
                if (enabled) QTimer::singleShot(0, this, [this] { prepareMonthCalendar(); });
            },
            Qt::SingleShotConnection);
        return;
    }
    createMonthCalendar();
    QTimer::singleShot(0, this, [this] {
        if (monthCalendar->isVisible()) return;  // opened meanwhile
        fillMonthCalendar();
        monthCalendar->adjustSize();
        QTimer::singleShot(0, this, [this] {
            if (!monthCalendar->isVisible())
                (void)monthCalendar->grab();  // its fonts and glyphs ready for the first paint
        });
    });
}

// Right of the main window, beyond the memo window's place, when the screen has room there,
// otherwise the nearest free place (below, or left of it). Filled, sized and placed before
// it is shown, so that it appears once, as it is.
void MainWindow::showMonthCalendar() {
    if (monthCalendar == nullptr) createMonthCalendar();
    fillMonthCalendar();
    monthCalendar->adjustSize();
    const QRect main = frameGeometry();
    placeBesideThis(monthCalendar, QPoint(main.right() + 1, main.top()));
    monthCalendar->show();
    monthCalendar->raise();
}

void MainWindow::updateMonthCalendar() {
    if (monthCalendar == nullptr || !monthCalendar->isVisible()) return;
    fillMonthCalendar();
}

// The month as the ledger would be saved (ledgerAsSaved), without a copy of the year's
// memos: the shown day is put as typed for the time of the view, and put back.
void MainWindow::fillMonthCalendar() {
    const int month = calendarMonth();
    const int shownDay = !dayBox->text().isEmpty() && currentMonth() == month ? currentDay() : 0;
    const QDate today = platform::today();
    std::optional<DayAsTyped> typed;
    int m = 0;
    int d = 0;
    if (shownDate(m, d)) {
        typed.emplace(state, m, d);
        for (int r = 1; r <= state.rowCount; ++r)
            typed->setAmount(r, mainwindow::amountOf(amountBoxes[r]->text()));
        if (memoOpen) {
            std::string memo = state.dayMemos[m][d];
            memoWindow->storeMemo(memo);
            typed->setMemo(std::move(memo));
        }
    }
    monthCalendar->showMonth(
        calendar::monthView(state, calendar::ledgerYear(state, today), month, today, shownDay));
}

// As the day arrows do: what was typed is stored, a summary is left for the day view, and
// the day is shown; the window comes forward for typing.
void MainWindow::showCalendarDay(int day) {
    const int month = calendarMonth();
    leaveYearView();
    storeDay();
    monthBox->setText(QString::number(month));
    if (dayBox->text().isEmpty()) returnFromSummary();
    dayBox->setText(QString::number(day));
    showDay();
    activateWindow();
    raise();
}

// The calendar's arrows are this window's month arrows; from the yearly summary they start
// at the month the calendar shows.
void MainWindow::stepCalendarMonth(int index) {
    if (state.viewMode == ledger::ViewMode::Year) {
        monthBox->setText(QString::number(calendarMonth()));
        leaveYearView();
    }
    stepDate(index);
}

QString MainWindow::pdfFolder() const {
    return !lastPdfFolder.isEmpty() && QFileInfo(lastPdfFolder).isDir() ? lastPdfFolder
                                                                        : QDir::currentPath();
}

void MainWindow::printMonths() {
    const QDate today = platform::today();
    const ledger::LedgerState saved = ledgerAsSaved();
    const int year = calendar::ledgerYear(saved, today);
    const int month = calendarMonth();
    const QString name = fromUtf8(saved.ledgerName);
    QPrinter printer(QPrinter::HighResolution);
    calendar::setUpMonthPages(printer);
    printer.setDocName(documentTitle(name, {month}));
    printer.setCreator(mainwindow::kProductName);
    // The print dialog's PDF file, named by the ledger, as the range of months is chosen in
    // the dialog itself; in the ledger folder, or where the last one went. A printer set up
    // stays the one the dialog offers first.
    const QString offeredPdf = QDir(pdfFolder()).absoluteFilePath(name + kPdfSuffix);
    printer.setOutputFileName(offeredPdf);
    printer.setOutputFormat(QPrinter::NativeFormat);
    // Page n is month n: the shown month is offered, the dialog gives any range or all.
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(month, month);
    platform::printWithPreview(printer, this, kPrintTitle, [&saved, year, name](QPrinter* p) {
        const QList<int> months = calendar::monthsToPrint(*p);
        p->setDocName(documentTitle(name, months));
        QList<calendar::MonthPage> pages;
        for (int m : months) pages.append(calendar::monthPage(saved, year, m));
        calendar::paintMonthPages(*p, p->resolution(), pages);
    });
    const QString written = printer.outputFileName();
    if (printer.outputFormat() == QPrinter::PdfFormat && !written.isEmpty() &&
        written != offeredPdf)
        lastPdfFolder = QFileInfo(written).absolutePath();
}

void MainWindow::exportMonthPdf() {
    const QDate today = platform::today();
    const ledger::LedgerState saved = ledgerAsSaved();
    const int month = calendarMonth();
    const QString name = fromUtf8(saved.ledgerName);
    const QString suggested =
        QDir(pdfFolder()).absoluteFilePath(kPdfName.arg(name).arg(month) + kPdfSuffix);
    QString path = platform::askSaveFileName(this, kPdfDialogTitle, suggested, kPdfFilter);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += kPdfSuffix;
    lastPdfFolder = QFileInfo(path).absolutePath();

    const QByteArray pdf =
        calendar::monthsPdf({calendar::monthPage(saved, calendar::ledgerYear(saved, today), month)},
                            kDocumentTitle.arg(name).arg(month));
    const std::string error = ledger::replaceFile(QFile::encodeName(path).toStdString(),
                                                  std::string_view(pdf.constData(), pdf.size()));
    if (!error.empty()) {
        showSaveFailure(ledger::FileError{platform::toUtf8(path), 0, error});
        return;
    }
    platform::showMessage(mainwindow::kWrittenTo.arg(QDir::toNativeSeparators(path)),
                          mainwindow::kWrittenTitle, platform::Icon::Information,
                          platform::Buttons::OK, false, this);
}
