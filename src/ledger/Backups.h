// Keeping and listing a ledger's dated backups in the ledger folder (names and retention:
// BackupRetention.h). Paths are relative to the working directory, the ledger folder.
#pragma once

#include <string>
#include <vector>

#include "ledger/BackupRetention.h"

namespace ledger {

// Writes the two files' bytes as a new backup pair of the ledger with the given time (a
// further sequence number when that second is taken), crash-safely, and then removes the
// backups that retention no longer keeps. Returns why it failed, empty on success.
// importBytes, when not empty, is kept as the pair's import memory; note, when not empty,
// beside it as the pair's note (a few words the restore window shows, "取り込み前").
std::string keepBackupPair(const std::string& ledgerName, const std::string& dataBytes,
                           const std::string& settingsBytes, const BackupTime& time,
                           const BackupTime& now, const std::string& importBytes = {},
                           const std::string& note = {});

// Before a save replaces the ledger's files: the pair as it is on disk becomes a backup,
// timed by the data file's modification time (hard links where the file system has them,
// else copies), with the import memory name + "_I" where the ledger has one. Nothing to do (and
// success) when the ledger has no files yet, or when the newest backup is these very files. Returns
// why it failed, empty on success.
std::string backUpLedgerFiles(const std::string& ledgerName, const BackupTime& now);

// One backup pair found in the ledger's backup folder: both files present.
struct BackupPair {
    BackupStamp stamp;
    std::string dataPath;      // relative to the ledger folder
    std::string settingsPath;  // relative to the ledger folder
    std::string importPath;    // the import memory kept with it; empty when there is none
    std::string note;          // what the state was kept for ("取り込み前"); usually empty
};

// The note file beside a pair: backupStem + ".note", a line of UTF-8 text.
inline constexpr const char* kBackupNoteSuffix = ".note";
inline constexpr std::size_t kMaxBackupNoteBytes = 256;

// The ledger's complete backup pairs, newest first; a half pair is not listed (and never
// removed). The temporary files that killed keepings left in the folder are removed first
// (removeLeftoverTemporaries).
std::vector<BackupPair> listBackupPairs(const std::string& ledgerName);

// Makes the ledger's backup folder where it is missing, each of its two levels (backups and
// backups/<name>) a real folder of the ledger folder; empty, or why not: a level that is a
// symbolic link (which a sync tool may bring from another computer) or no folder is not
// followed, so that nothing is kept, listed or removed outside the ledger folder.
std::string makeBackupFolder(const std::string& ledgerName);
// True when both levels are real folders (not links).
bool backupFolderIsOwn(const std::string& ledgerName);

// The local civil time of a moment in seconds since the epoch.
BackupTime localBackupTime(long long secondsSinceEpoch);

}  // namespace ledger
