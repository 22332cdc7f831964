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
#include <QScreen>

#include "calendar/MonthCalendar.h"
#include "calendar/MonthPrint.h"
#include "calendar/MonthView.h"
#include "ledger/AtomicFile.h"
#include "ledger/LedgerFiles.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowTexts.h"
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
const QString kPdfName = QStringLiteral("%1_%2月");  // ledger name, month
const QString kPdfWritten = QStringLiteral("「%1」に書き出しました");
const QString kPdfWrittenTitle = QStringLiteral("書き出し完了");
const QString kDocumentTitle = QStringLiteral("%1　%2月");  // ledger name, month

}  // namespace

int MainWindow::calendarMonth() const {
    const int shown = currentMonth();
    if (!monthBox->text().isEmpty() && shown >= 1 && shown <= 12) return shown;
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

void MainWindow::prepareMonthCalendar() {
    if (monthCalendar != nullptr || !calendarAction->isEnabled()) return;
    createMonthCalendar();
    fillMonthCalendar();
    monthCalendar->adjustSize();
    (void)monthCalendar->grab();  // its fonts and glyphs ready for the first paint
}

// Right of the main window when the screen has room there, otherwise left of it. Filled,
// sized and placed before it is shown, so that it appears once, as it is.
void MainWindow::showMonthCalendar() {
    if (monthCalendar == nullptr) createMonthCalendar();
    fillMonthCalendar();
    monthCalendar->adjustSize();
    const QRect main = frameGeometry();
    const QScreen* screen = this->screen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    // A window not shown yet has no frame: the calendar's is taken to be as wide as this one's.
    const int width = monthCalendar->isVisible()
                          ? monthCalendar->frameGeometry().width()
                          : monthCalendar->width() + main.width() - this->width();
    int left = main.right() + 1;
    if (available.isValid() && left + width > available.right() + 1 &&
        main.left() - width >= available.left())
        left = main.left() - width;
    monthCalendar->move(left, main.top());
    monthCalendar->show();
    monthCalendar->raise();
}

void MainWindow::updateMonthCalendar() {
    if (monthCalendar == nullptr || !monthCalendar->isVisible()) return;
    fillMonthCalendar();
}

void MainWindow::fillMonthCalendar() {
    const int month = calendarMonth();
    const int shownDay = !dayBox->text().isEmpty() && currentMonth() == month ? currentDay() : 0;
    const QDate today = platform::today();
    const ledger::LedgerState saved = ledgerAsSaved();
    monthCalendar->showMonth(
        calendar::monthView(saved, calendar::ledgerYear(saved, today), month, today, shownDay));
}

// As the day arrows do: what was typed is stored, a summary is left for the day view, and
// the day is shown; the window comes forward for typing.
void MainWindow::showCalendarDay(int day) {
    const int month = calendarMonth();
    if (monthBox->text().isEmpty()) {
        monthSummaryAction->setEnabled(true);
        closingDaySummaryAction->setEnabled(true);
        state.viewMode = ledger::ViewMode::Month;
    }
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
    if (monthBox->text().isEmpty()) {
        monthBox->setText(QString::number(calendarMonth()));
        monthSummaryAction->setEnabled(true);
        closingDaySummaryAction->setEnabled(true);
        state.viewMode = ledger::ViewMode::Month;
    }
    stepDate(index);
}

void MainWindow::printMonths() {
    const QDate today = platform::today();
    const ledger::LedgerState saved = ledgerAsSaved();
    const int year = calendar::ledgerYear(saved, today);
    const int month = calendarMonth();
    QPrinter printer(QPrinter::HighResolution);
    calendar::setUpMonthPages(printer);
    printer.setDocName(kDocumentTitle.arg(fromUtf8(saved.ledgerName)).arg(month));
    printer.setCreator(mainwindow::kProductName);
    // Page n is month n: the shown month is offered, the dialog gives any range or all.
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(month, month);
    platform::printWithPreview(printer, this, kPrintTitle, [&saved, year](QPrinter* p) {
        QList<calendar::MonthPage> pages;
        for (int m : calendar::monthsToPrint(*p)) pages.append(calendar::monthPage(saved, year, m));
        calendar::paintMonthPages(*p, p->resolution(), pages);
    });
}

void MainWindow::exportMonthPdf() {
    const QDate today = platform::today();
    const ledger::LedgerState saved = ledgerAsSaved();
    const int month = calendarMonth();
    const QString name = fromUtf8(saved.ledgerName);
    const QString suggested =
        QDir::current().absoluteFilePath(kPdfName.arg(name).arg(month) + kPdfSuffix);
    QString path = platform::askSaveFileName(this, kPdfDialogTitle, suggested, kPdfFilter);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += kPdfSuffix;

    const QByteArray pdf =
        calendar::monthsPdf({calendar::monthPage(saved, calendar::ledgerYear(saved, today), month)},
                            kDocumentTitle.arg(name).arg(month));
    const std::string error = ledger::replaceFile(QFile::encodeName(path).toStdString(),
                                                  std::string_view(pdf.constData(), pdf.size()));
    if (!error.empty()) {
        showSaveFailure(ledger::FileError{platform::toUtf8(path), 0, error});
        return;
    }
    platform::showMessage(kPdfWritten.arg(QDir::toNativeSeparators(path)), kPdfWrittenTitle,
                          platform::Icon::Information, platform::Buttons::OK, false, this);
}
