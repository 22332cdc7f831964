// The import of a statement file into the open ledger: read off the window's thread, shown
// in the import window (through DocumentPrompts), then the state before it kept as a
// backup, the transactions added to the days and remembered by their fingerprints.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <atomic>

#include "document/DocumentPrompts.h"
#include "document/DocumentTexts.h"
#include "document/LedgerDocument.h"
#include "ledger/Backups.h"
#include "ledger/ImportIntoDays.h"
#include "ledger/LedgerFiles.h"
#include "platform/Text.h"
#include "statements/ImportMemory.h"
#include "statements/Statement.h"

using platform::fromUtf8;

namespace {

constexpr int kProgressMs = 100;

}  // namespace

statements::ImportMemory LedgerDocument::importMemory() const {
    statements::ImportMemory memory;
    std::string problem;
    statements::parseImportMemory(state.importMemory, memory, problem);  // checked when read
    return memory;
}

bool LedgerDocument::importStatement(const QString& path) {
    if (working || !state.ledgerLoaded) return false;
    storeShownDay();
    const std::string file = QFile::encodeName(path).toStdString();
    const statements::ImportMemory memory = importMemory();
    const int year = ledgerYear();
    const std::vector<std::string> categories = state.categoryNames;

    // Read and understood off the window's thread; the window shows how far.
    std::string bytes, reason;
    statements::Statement statement;
    bool read = false;
    std::atomic<int> percent{0};
    QTimer progress;
    progress.setInterval(kProgressMs);
    connect(&progress, &QTimer::timeout, this, [this, &percent] { emit busyProgress(percent); });
    progress.start();
    runFileWork(document::kImportReading, [&] {
        const auto tell = [&percent](std::size_t done, std::size_t total) {
            percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
            return true;
        };
        read =
            statements::readStatementFile(file, bytes, reason, [&](std::size_t d, std::size_t t) {
                return tell(d / 2, t);  // the bytes are the first half of the work
            });
        if (!read) return;
        statements::ReadOptions options;
        options.ledgerYear = year;
        options.categories = &categories;
        options.rules = &memory.rules;
        options.imported = &memory.fingerprints;
        options.mappings = &memory.mappings;
        options.progress = [&](std::size_t d, std::size_t t) { return tell(t + d, 2 * t); };
        statement = statements::readStatement(bytes, options);
    });
    progress.stop();
    if (ending) return false;
    if (read && !statement.ok && !statement.needsMapping) reason = statement.problem;
    if (!read || (!statement.ok && !statement.needsMapping)) {
        prompts.tell(document::kImportNotRead.arg(QDir::toNativeSeparators(path), fromUtf8(reason)),
                     document::kErrorTitle);
        return false;
    }

    const std::optional<ImportChoice> choice = prompts.chooseImport(
        ImportRequest{QFileInfo(path).fileName(), bytes, statement, year, categories, memory});
    if (!choice || ending) return false;
    if (choice->transactions.empty() && choice->rules == memory.rules &&
        choice->mappings == memory.mappings)
        return false;  // nothing to add, nothing learnt: no backup, nothing unsaved

    // The state before it is kept first, so that 以前の状態に戻す undoes the import.
    storeShownDay();
    const ledger::LedgerState present = snapshot();
    const ledger::BackupTime now = ledger::localBackupTime(QDateTime::currentSecsSinceEpoch());
    const std::string failed =
        ledger::keepBackupPair(present.ledgerName, ledger::formatLedgerData(present),
                               ledger::formatLedgerSettings(present, present.categoryNames), now,
                               now, present.importMemory, document::kBeforeImportNote);
    if (!failed.empty()) {
        prompts.tell(document::kImportNotKept.arg(
                         fromUtf8(ledger::backupFolder(present.ledgerName)), fromUtf8(failed)),
                     document::kErrorTitle);
        return false;
    }

    std::vector<ledger::ImportEntry> entries;
    for (const ChosenTransaction& t : choice->transactions)
        entries.push_back({t.date.month, t.date.day, t.category, t.amount});
    emit replacingContents();  // the window gives back its rows
    const std::vector<ledger::ImportPlacement> placed = ledger::importIntoDays(state, entries);
    statements::ImportMemory remembered = memory;
    int added = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (!placed[i].fits()) continue;
        ++added;
        if (!choice->transactions[i].fingerprint.empty())
            remembered.fingerprints.items.insert(choice->transactions[i].fingerprint);
    }
    remembered.rules = choice->rules;
    remembered.mappings = choice->mappings;
    state.importMemory = statements::formatImportMemory(remembered);
    state.dataDirty = true;
    emit contentsReplaced(false, true);  // the shown day, its total and a summary follow
    noteChange();
    emit notice(document::kImported.arg(added));
    return added > 0;
}
