// The open ledger as a document: its name and files, the bytes known to be on disk, the
// save (merged with what is on disk, backed up, written, remembered), the CSV and next
// year's ledger, a restore, a new ledger, the watching of the files and the merging of
// changes made elsewhere, sync tools' conflict copies, the recovery copy of unsaved work,
// and the writing done off the window's thread. Qt Core only: it asks the person through
// DocumentPrompts and tells the window through its signals.
//
// The ledger itself is the one ledger::LedgerState the windows read and write; the
// document changes it only on the thread that owns it.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "ledger/LedgerState.h"

class QFileSystemWatcher;
class QTimer;
class DocumentPrompts;
class RecoveryKeeper;

namespace ledger {
struct BackupPair;
struct ConflictCopy;
struct FileError;
struct LedgerFileContents;
struct LedgerReadResult;
struct SaveResult;
struct StartFiles;
}  // namespace ledger

class LedgerDocument : public QObject {
    Q_OBJECT

  public:
    LedgerDocument(ledger::LedgerState& state, DocumentPrompts& prompts, QObject* parent = nullptr);
    ~LedgerDocument() override;

    ledger::LedgerState& state;

    // --- What the document takes from the window that shows it ---
    // Each has a default for a document shown nowhere.
    // The shown day's typing (and an open memo) into the state.
    std::function<void()> storeShownDay = [] {};
    // The state as a save would write it now: with the shown day's typing.
    std::function<ledger::LedgerState()> snapshot = [this] { return state; };
    // A window that edits the ledger is open (the settings, the favourite rows): reading
    // the files again now would discard what it shows.
    std::function<bool()> editorOpen = [] { return false; };

    // --- Changes ---
    // The ledger or the typing shown for it changed (an amount, a category, a memo, the
    // settings, contents read or merged): changed is emitted. The calendar and the recovery
    // copy's wait follow it.
    void noteChange();

    // --- Opening ---
    // The start: the startup file's automatic load and the ledger named on the command
    // line, from the files read ahead (ledger::readStartFiles with the same givenLedger;
    // their contents are taken over), or read here when there are none.
    void adoptStartFiles(const std::optional<std::string>& givenLedger,
                         ledger::StartFiles* readAhead);
    // The ledger the startup file names, opened at start or not.
    const std::string& startupLedgerName() const { return startupName; }
    // Replaces the ledger in memory with the named one; false (said, nothing changed)
    // when its files are missing or bad. Its recovery copy and conflict copies are offered.
    bool open(const std::string& name);
    // The files read become the ledger named name; false (said, nothing changed) when
    // they are bad. The bytes read become the known ones.
    bool load(ledger::LedgerReadResult& read, const std::string& name);
    // The ledger emptied for a new one made in the settings; it has no files yet.
    void clearForNewLedger();

    // --- Saving ---
    // What the writes of one command came to.
    struct Saving {
        bool failed = false;
        bool replaced = false;      // characters CP932 cannot hold became "?"
        bool backedUp = false;      // the files as they were are kept among the backups
        std::string backupFailure;  // why they could not be, when they could not
        bool cancelled = false;     // the merge with changes made elsewhere was cancelled
    };
    // The data file, the settings file or both, as one unit: files changed on disk since
    // they were last read or written are merged first (both are then written); the files as
    // they were are kept as a backup. False, with failedSave emitted, when nothing was saved.
    bool saveFiles(Saving& saving, bool data, bool settings);
    // Said once per command after its saves: characters replaced, a backup not kept.
    void warnAfterSave(const Saving& saving);
    // ファイルに保存: the shown day stored, both files saved, 「保存しました」 told.
    void save();
    // The year as CSV at path (a file name in the local encoding's terms): true when written.
    bool exportCsv(const QString& path);
    // Next year's ledger named newName written from this one, then opened.
    bool startNextYear(const std::string& newName);
    // Keeps the present state as a backup of its own, then makes the backup the ledger and
    // saves it; a backup that cannot be read is said and changes nothing.
    void restore(const ledger::BackupPair& pair);
    // Tells of each journal the ledger core set aside since the last time, once.
    void tellSetAsideJournals();
    // A writing is under way off the window's thread.
    bool workingAside() const { return working; }

    // --- Changes made elsewhere ---
    // Watches the files and the folder from now on.
    void followDiskChanges();
    bool followsDisk() const { return watcher != nullptr; }
    void lookAgainSoon();  // the window was activated: the files are looked at shortly
    void checkDisk();      // a change seen, or the window activated
    enum class DiskMerge { Unchanged, Merged, Cancelled };
    // Before a write (keepUnsaved false: questions may be asked) or when a change is seen
    // while there is unsaved work (true): files changed on disk are merged into the ledger.
    // dataToo false: only the settings file is to be written.
    DiskMerge mergeWithDisk(bool keepUnsaved, bool dataToo = true);
    void offerConflictCopies();  // sync tools' copies of the ledger's files beside it
    // The bytes last read or written of each file.
    const std::string& knownData() const { return onDisk.data; }
    const std::string& knownSettings() const { return onDisk.settings; }
    bool filesKnown() const { return onDisk.known; }
    void forgetDiskFiles();

    // --- Recovery copies of unsaved work ---
    // Keeps a recovery copy while the ledger has unsaved changes.
    void keepRecoveryCopies();
    RecoveryKeeper* recoveryKeeper() const { return recovery; }
    void writeRecoveryCopy(bool waitForDisk);  // when there is unsaved work
    void removeRecoveryCopy();                 // the work was saved or discarded
    // At start and when a ledger opens: a copy that differs from the ledger's files is
    // offered; yes shows it as unsaved changes, no keeps it among the backups.
    void offerRecoveryCopy();
    // The end of the desktop session: the copy written at once, every event loop ended.
    void endForSession();
    bool endingForSession() const { return ending; }

  signals:
    void changed();
    // Other contents are about to replace the ledger's (the window gives back its rows).
    void replacingContents();
    // The contents were replaced. updated: a newer version of the same ledger (merged or
    // read again), shown in the same view, a summary summed again.
    void contentsReplaced(bool firstLedger, bool updated);
    void notice(const QString& text);  // what was read or merged, said for a while
    void busy(const QString& text);    // a writing takes longer than a moment
    void notBusy();
    void saveFailed(const ledger::FileError& error);
    void sessionEnded();  // the program ends without a question

  private:
    struct KnownFiles {
        bool known = false;  // read or written by this document
        std::string data;    // the bytes last read or written
        std::string settings;
        // Files on disk whose merge the person cancelled.
        std::optional<std::string> declinedData;
        std::optional<std::string> declinedSettings;
    };

    // The contents read become the ledger named name; false (said) when there are none.
    bool show(ledger::LedgerReadResult& read, const std::string& name, bool updated);
    // Contents in place of the shown ones, which keep their name.
    bool replaceContents(ledger::LedgerReadResult& read, bool updated);
    void showMergedYear(const ledger::LedgerFileContents& year);
    void rememberRead(ledger::LedgerReadResult& read);
    void rememberWritten(ledger::SaveResult& saved);
    void watchLedgerFiles();
    void mergeChangesSince(std::string data, std::string settings);
    void mergeConflictCopy(const ledger::ConflictCopy& copy);
    void offerRecoveryCopy(const QString& path, bool unsavedLedger);
    void reportDamagedRecoveryCopy(const QString& path);
    void setAsideRecoveryCopy(const QString& path);
    bool report(const ledger::SaveResult& result, Saving& saving);
    // The writing of a command off the window's thread; busy after a moment.
    void runFileWork(const QString& text, const std::function<void()>& work);
    // The same for work that reads the ledger: on a copy taken first.
    void runLedgerWork(const QString& text,
                       const std::function<void(const ledger::LedgerState&)>& work);

    DocumentPrompts& prompts;
    std::string startupName;
    KnownFiles onDisk;
    QFileSystemWatcher* watcher = nullptr;  // null until followDiskChanges
    QTimer* checkDelay = nullptr;
    std::set<std::string> offeredCopies;  // offered once a session
    bool checking = false;
    bool merging = false;  // the conflicts are being chosen
    bool working = false;
    std::string fileText;                // the memory of the last text written, kept for the next
    RecoveryKeeper* recovery = nullptr;  // null until keepRecoveryCopies
    bool ending = false;
    bool backupFailureShown = false;  // a backup that could not be written was said
};
