// 明細を取り込む: a statement file chosen in the file dialog, dropped on the window or given
// with --import goes to the document, which reads it and asks for the import window here.
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "document/DocumentTexts.h"
#include "document/LedgerDocument.h"
#include "import/ImportWindow.h"
#include "ledger/ImportIntoDays.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowTexts.h"
#include "platform/Dialogs.h"
#include "platform/MessageBoxes.h"

namespace {

// The one local file of a drop, or nothing (several files, a link from a web page).
QString droppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return QString();
    const QUrl url = data->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

void MainWindow::importStatement() {
    if (document->workingAside() || !state.ledgerLoaded) return;
    const QString path = platform::askOpenFileName(this, mainwindow::kImportDialogTitle,
                                                   QDir::currentPath(), mainwindow::kImportFilter);
    if (path.isEmpty()) return;
    importStatementFile(path);
}

void MainWindow::importStatementFile(const QString& path) {
    if (document->workingAside()) return;
    if (!state.ledgerLoaded) {
        platform::showMessage(mainwindow::kImportNoLedger, mainwindow::kErrorTitle,
                              platform::Icon::Exclamation, platform::Buttons::OK, false, this);
        return;
    }
    document->importStatement(path);
}

std::optional<ImportChoice> MainWindow::chooseImport(const ImportRequest& request) {
    imports::ImportInput input;
    input.bytes = request.bytes;
    input.statement = request.statement;
    input.categories = request.categories;
    input.ledgerYear = request.year;
    input.rules = request.memory.rules;
    input.mappings = request.memory.mappings;
    input.imported = request.memory.fingerprints;
    // Where each row would go, on the ledger as it is now (the shown day's typing stored).
    input.plan = [this](const std::vector<ledger::ImportEntry>& entries) {
        return ledger::planImport(state, entries);
    };
    QPointer<ImportWindow> window = new ImportWindow(std::move(input), this);
    window->setWindowModality(Qt::WindowModal);
    std::optional<ImportChoice> chosen;
    connect(window, &ImportWindow::importChosen, this,
            [&chosen](const imports::ImportChoice& choice) {
                ImportChoice& taken = chosen.emplace();
                for (const imports::ChosenTransaction& t : choice.transactions)
                    taken.transactions.push_back({t.date, t.category, t.amount, t.fingerprint});
                taken.rules = choice.rules;
                taken.mappings = choice.mappings;
            });
    window->exec();  // deletes itself when closed
    if (window) window->deleteLater();
    return chosen;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (state.ledgerLoaded && !droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty()) return;
    event->acceptProposedAction();
    // After the drop has ended: the drag's source waits for it.
    QTimer::singleShot(0, this, [this, file] { importStatementFile(file); });
}
