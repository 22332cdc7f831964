// The year beyond the book: every entry as a CSV file for spreadsheets, and next year's
// ledger started from this one's categories and settings.
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <string>

#include "document/LedgerDocument.h"
#include "ledger/LedgerFiles.h"
#include "ledger/LedgerNames.h"
#include "ledger/NextYear.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowTexts.h"
#include "platform/Dialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/Text.h"

using platform::fromUtf8;
using platform::toUtf8;

namespace {

const QString kCsvDialogTitle = QStringLiteral("CSVに書き出す");
const QString kCsvFilter = QStringLiteral("CSV ファイル (*.csv)");
const QString kCsvSuffix = QStringLiteral(".csv");

const QString kNextYearTitle = QStringLiteral("次の年の家計簿");  // the question and the answer
const QString kNextYearLabel = QStringLiteral("新しい家計簿のファイル名");
const QString kNextYearExists =
    QStringLiteral("「%1」という家計簿はもうあります\r\n別のファイル名を入れて下さい");
const QString kNextYearStarted = QStringLiteral("「%1」を作りました");

}  // namespace

// The shown day is stored, the place asked; the document writes the year there.
void MainWindow::exportYearCsv() {
    if (document->workingAside()) return;  // a write under way
    storeDay();                            // what is typed on the shown day belongs to the year
    const QString suggested =
        QDir::current().absoluteFilePath(fromUtf8(state.ledgerName) + kCsvSuffix);
    QString path = platform::askSaveFileName(this, kCsvDialogTitle, suggested, kCsvFilter);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += kCsvSuffix;
    document->exportCsv(path);
}

// The name is asked until it can name a new ledger or the user cancels; the new ledger is
// written at once and then opened like any saved ledger.
void MainWindow::startNextYear() {
    if (!offerToSaveBeforeLeaving()) return;

    const std::optional<std::string> suggestion = ledger::nextYearName(state.ledgerName);
    QString name = suggestion ? fromUtf8(*suggestion) : QString();
    for (;;) {
        bool ok = false;
        name = platform::askText(this, kNextYearTitle, kNextYearLabel, name, &ok);
        if (!ok) return;
        const QString problem = newLedgerNameProblem(name);
        if (problem.isEmpty()) break;
        platform::showMessage(problem, mainwindow::kErrorTitle, platform::Icon::Exclamation,
                              platform::Buttons::OK, false, this);
    }

    if (!document->startNextYear(toUtf8(name))) return;
    amountBoxes[1]->setFocus();
    platform::showMessage(kNextYearStarted.arg(name), kNextYearTitle, platform::Icon::Information,
                          platform::Buttons::OK, false, this);
}

QString MainWindow::newLedgerNameProblem(const QString& name) const {
    const std::string utf8 = toUtf8(name);
    const ledger::LedgerNameProblem problem = ledger::ledgerNameProblem(utf8);
    if (problem != ledger::LedgerNameProblem::None) return ui::ledgerNameMessage(problem);
    if (ledger::ledgerFilesExist(utf8)) return kNextYearExists.arg(name);
    return QString();
}
