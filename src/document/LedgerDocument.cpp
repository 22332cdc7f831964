// The document's life: made, the start's files adopted, a ledger opened or emptied for a
// new one, and the writing of its commands done off the window's thread.
#include "document/LedgerDocument.h"

#include <QTimer>
#include <memory>

#include "document/DocumentPrompts.h"
#include "document/DocumentTexts.h"
#include "document/RecoveryKeeper.h"
#include "ledger/AtomicFile.h"
#include "ledger/LedgerFiles.h"
#include "platform/Text.h"
#include "platform/WorkAside.h"

using platform::fromUtf8;

namespace {

// A write that is over sooner shows nothing, so that quick saves do not flicker.
constexpr int kBusyNoticeDelayMs = 100;

// "「name.kzd」を読み出せませんでした。" with the record and the reason on the next line.
QString readFailureText(const ledger::FileError& error, const std::string& fallbackFile) {
    const QString file = fromUtf8(error.file.empty() ? fallbackFile : error.file);
    QString text = document::kNotRead.arg(file);
    QString detail;
    if (error.record > 0) detail = document::kRecordNumber.arg(error.record);
    if (!error.reason.empty()) {
        if (!detail.isEmpty()) detail += document::kDetailSeparator;
        detail += fromUtf8(error.reason);
    }
    if (!detail.isEmpty()) text += QStringLiteral("\r\n") + detail;
    return text;
}

}  // namespace

LedgerDocument::LedgerDocument(ledger::LedgerState& ledgerState, DocumentPrompts& askPerson,
                               QObject* parent)
    : QObject(parent), state(ledgerState), prompts(askPerson) {}

LedgerDocument::~LedgerDocument() = default;

void LedgerDocument::adoptStartFiles(const std::optional<std::string>& givenLedger,
                                     ledger::StartFiles* readAhead) {
    // A missing startup file starts without a ledger; a damaged one says so first. The
    // ledger to open (givenLedger, or the startup file's automatic load) is read with it.
    ledger::StartFiles readHere;
    if (readAhead == nullptr) {
        readHere = ledger::readStartFiles(givenLedger);
        readAhead = &readHere;
    }
    const ledger::StartupReadResult& startup = readAhead->startup;
    if (startup.file) {
        state.autoLoad = startup.file->autoLoad;
        startupName = startup.file->ledgerName;
    } else if (!startup.missing) {
        prompts.tell(readFailureText(startup.error, ledger::kStartupFileName),
                     document::kErrorTitle);
    }
    tellSetAsideJournals();

    // A given ledger instead of the startup file's.
    if (readAhead->ledger) load(*readAhead->ledger, readAhead->ledgerName);
    offerRecoveryCopy();
    offerConflictCopies();
}

bool LedgerDocument::open(const std::string& name) {
    // The files are read and checked once, before anything on screen is cleared: a ledger
    // whose files are missing or damaged is refused with its message and leaves everything
    // as it was.
    ledger::LedgerReadResult read = ledger::readLedgerFiles(name);
    if (!load(read, name)) return false;
    offerRecoveryCopy();
    offerConflictCopies();
    return true;
}

bool LedgerDocument::load(ledger::LedgerReadResult& read, const std::string& name) {
    if (!show(read, name, false)) return false;
    rememberRead(read);
    return true;
}

bool LedgerDocument::replaceContents(ledger::LedgerReadResult& read, bool updated) {
    const std::string name = state.ledgerName;
    return show(read, name, updated);
}

bool LedgerDocument::show(ledger::LedgerReadResult& read, const std::string& name, bool updated) {
    tellSetAsideJournals();  // set aside while the files were read
    // Both files were read and checked completely; nothing in memory changes for bad ones.
    if (!read.contents) {
        prompts.tell(readFailureText(read.error, name + ledger::kDataSuffix),
                     document::kErrorTitle);
        return false;
    }
    emit replacingContents();
    const bool first = !state.ledgerLoaded;
    ledger::applyLedgerFiles(state, std::move(*read.contents));
    // The files read are the files saved: a ledger copied or renamed in a file manager still
    // holds its old name inside, and saving under that name would write over the other
    // ledger. The stored name follows at the next save of the settings file.
    state.ledgerName = name;
    state.ledgerLoaded = true;
    emit contentsReplaced(first, updated);
    return true;
}

void LedgerDocument::clearForNewLedger() {
    state.selectedRow = 1;
    state.lastCategoryIndex = 1;  // the two categories the settings dialog offers a new ledger
    state.ledgerName.clear();
    state.leapYear = 0;
    state.autoLoad = 0;
    state.targetPeriod = ledger::TargetPeriod::Day;
    state.targetItem = 0;
    state.targetAmount = 0;
    // Days 1..daysInMonth(m): February through the 29th. Day 0 and month 0 are scratch.
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= state.daysInMonth[m]; ++d) {
            for (int r = 1; r <= ledger::kMaxRows; ++r) {
                state.itemCodes[m][d][r] = 0;
                state.itemAmounts[m][d][r] = 0;
            }
            state.dayMemos[m][d].clear();
        }
    }
    state.ledgerLoaded = false;
    forgetDiskFiles();  // the new ledger has no files yet
}

void LedgerDocument::noteChange() { emit changed(); }

void LedgerDocument::tellSetAsideJournals() {
    for (const ledger::SetAsideJournal& journal : ledger::takeSetAsideJournals()) {
        prompts.tell(
            document::kJournalSetAside.arg(fromUtf8(journal.journal), fromUtf8(journal.movedTo)),
            document::kProductName);
    }
}

void LedgerDocument::runLedgerWork(const QString& text,
                                   const std::function<void(const ledger::LedgerState&)>& work) {
    const auto copy = std::make_unique<const ledger::LedgerState>(state);
    runFileWork(text, [&] { work(*copy); });
}

void LedgerDocument::runFileWork(const QString& text, const std::function<void()>& work) {
    working = true;
    QTimer delay;
    delay.setSingleShot(true);
    bool shown = false;
    connect(&delay, &QTimer::timeout, this, [this, &text, &shown] {
        shown = true;
        emit busy(text);
    });
    delay.start(kBusyNoticeDelayMs);
    auto done = [&] {
        delay.stop();
        if (shown) emit notBusy();
        working = false;
    };
    try {
        platform::runAside(work);
    } catch (...) {
        done();
        throw;
    }
    done();
}
