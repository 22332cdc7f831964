// What the open ledger asks of the person: the few questions a save, a change made
// elsewhere or a recovery copy raises, and what it tells. The main window answers them with
// its message boxes and the conflict window; the document's tests answer from a script.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "ledger/Merge.h"

namespace ledger {
struct FileError;
struct LedgerFileContents;
}  // namespace ledger

class DocumentPrompts {
  public:
    virtual ~DocumentPrompts() = default;

    // The ledger's files were deleted or renamed elsewhere: true writes them again.
    virtual bool rewriteGoneLedger(const std::string& ledgerName) = 0;
    // The files changed elsewhere cannot be read (half written, damaged): true saves this
    // computer's contents over them.
    virtual bool saveOverUnreadable(const ledger::FileError& error) = 0;
    // The days changed on both sides: the choices of resolveConflicts, or nothing when the
    // merge is cancelled.
    virtual std::optional<std::vector<ledger::Choice>> chooseConflicts(
        const ledger::MergeResult& result, const ledger::LedgerFileContents& mine,
        const ledger::LedgerFileContents& theirs) = 0;
    // A sync tool's copy of the ledger's files lies beside them: true merges it. Either
    // way it then moves into keptIn.
    virtual bool mergeConflictCopy(const std::string& copyFile, const QString& keptIn) = 0;
    // A recovery copy of unsaved work differs from the files: true shows it as unsaved work.
    virtual bool restoreRecoveryCopy() = 0;

    enum class Tone { Information, Warning };
    // A message to read and close.
    virtual void tell(const QString& text, const QString& title, Tone tone = Tone::Warning) = 0;
};
