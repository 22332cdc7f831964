// The year beyond the book: every entry as a CSV file for spreadsheets, and next year's
// ledger started from this one's categories and settings.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <string>
#include <vector>

#include "ledger/Cp932.h"
#include "ledger/LedgerFiles.h"
#include "ledger/LedgerNames.h"
#include "ledger/NextYear.h"
#include "ledger/YearCsv.h"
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
const QString kCsvWriting = QStringLiteral("書き出し中…");

const QString kNextYearTitle = QStringLiteral("次の年の家計簿");  // the question and the answer
const QString kNextYearLabel = QStringLiteral("新しい家計簿のファイル名");
const QString kNextYearExists =
    QStringLiteral("「%1」という家計簿はもうあります\r\n別のファイル名を入れて下さい");
const QString kNextYearStarted = QStringLiteral("「%1」を作りました");

}  // namespace

// The text is made and written off the window's thread, from a copy of the ledger
// (runLedgerWork); the window repaints meanwhile.
void MainWindow::exportYearCsv() {
    if (workingAside) return;  // a write under way
    storeDay();                // what is typed on the shown day belongs to the year
    const QString suggested =
        QDir::current().absoluteFilePath(fromUtf8(state.ledgerName) + kCsvSuffix);
    QString path = platform::askSaveFileName(this, kCsvDialogTitle, suggested, kCsvFilter);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += kCsvSuffix;

    const std::string file = QFile::encodeName(path).toStdString();
    ledger::SaveResult result;
    std::string text = std::move(fileText);
    runLedgerWork(kCsvWriting, [&](const ledger::LedgerState& copy) {
        ledger::formatYearCsv(copy, copy.categoryNames, text);
        result = ledger::saveFileBytes(file, text);
    });
    text.clear();  // its memory stays for the next write
    fileText = std::move(text);
    if (endingForSession) return;  // the program ends: no more boxes
    if (!result.ok) {
        showSaveFailure(ledger::FileError{toUtf8(path), 0, result.error.reason});
        return;
    }
    platform::showMessage(mainwindow::kWrittenTo.arg(QDir::toNativeSeparators(path)),
                          mainwindow::kWrittenTitle, platform::Icon::Information,
                          platform::Buttons::OK, false, this);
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

    const std::string newName = toUtf8(name);
    ledger::LedgerState next = ledger::nextYearLedger(state, newName);
    const std::vector<std::string>& categories = next.categoryNames;
    // Both files appear as one unit: a data file alone would only be listed and refused.
    const ledger::SaveResult saved = ledger::saveLedgerFiles(next, categories);
    if (!saved.ok) {
        showSaveFailure(saved.error);
        return;
    }
    // The startup file follows a ledger that opens at start, as the settings dialog's OK does.
    if (next.autoLoad == 1) {
        const ledger::SaveResult startup = ledger::writeStartupFile(1, newName);
        if (!startup.ok) showSaveFailure(startup.error);
    }
    if (!openLedger(newName)) return;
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
