// Crash-safe replacement of files: the bytes go to a temporary file in the same folder,
// are flushed to disk and the temporary file is renamed over the old one. Several files
// of one folder can be replaced as one unit, through a journal file beside them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ledger {

// Returns an empty text on success, otherwise why it failed. The old file is intact after
// any failure but one: when the folder cannot be flushed after the rename, the new file is
// in place but may not be on the disk yet, and that is said. An existing file the user
// cannot write is not replaced, and one without any write permission is not replaced even
// for root. Before writing, the folder is tidied (finishInterruptedReplacements, then
// removeLeftoverTemporaries, for the program's files and the file written).
std::string replaceFile(const std::string& path, std::string_view bytes);

struct FileReplacement {
    std::string path;
    std::string_view bytes;
};

struct ReplaceFailure {
    std::string reason;  // empty on success
    std::string path;    // the file the reason is about
};

// Replaces the files, all in one folder, as one unit. Every new file is written and
// flushed to disk first; then the journal "." + first file's name + ".journal" is written
// and flushed, naming the temporary files and the files they replace: from then on the
// replacement is decided. The files are renamed into place last first, so that the first
// file, once there, has the others beside it; last the journal goes. A failure before the
// journal leaves every old file as it was; one after it leaves the journal, so that the
// next replacement or read finishes the unit. Never does a failure leave old and new
// files side by side without a journal.
ReplaceFailure replaceFiles(const std::vector<FileReplacement>& files);

// Finishes what replaceFiles left half done in the folder when it was killed or failed
// after its journal: each journal's temporary files still there are renamed into place and
// the journal is removed; a journal cut short (its unit was never decided) is removed and
// its old files stay. Only journals of the program's own files (ledger files, M_sys, CSV)
// are looked at. A journal replaceFiles cannot have written is set aside, neither followed
// nor removed: one that is not a regular file (a FIFO, a folder, a symbolic link; never
// opened), or one that names any file but the unit's own (a ledger's "name.kzd" and
// "name_L" for ".name.kzd.journal") and their temporary files in the folder. It is renamed
// ".name.kzd.unusable-<date>-<time>.journal", which nothing looks at, and told through
// takeSetAsideJournals. Returns an empty text, or why a journal could not be finished.
std::string finishInterruptedReplacements(const std::string& folder);

// The same for the unit whose first file is path, alone.
std::string finishInterruptedReplacement(const std::string& path);

// The journal of the unit whose first file is path.
std::string journalPath(const std::string& path);

// A temporary file that a killed replacement left is removed once the process its name
// gives no longer runs on this computer, or once it is older than this, whichever process
// runs with that id now: no save takes that long, and a sync tool may carry a name, with
// its time, from another computer.
constexpr long long kLeftoverTemporarySeconds = 60 * 60;

// Removes from the folder the temporary files that killed replacements left (see
// kLeftoverTemporarySeconds), of the files the program writes (ledger data and settings
// files, their dated backups, M_sys, CSV files) and, when a suffix is given, of the files
// whose names end in it; after finishing the folder's interrupted replacements, whose
// temporary files stay while their journal does. The temporary files of replacements
// running now, in this process or another on this computer, stay. Every replacement does
// this to its folder before it writes; the backups' folder is tidied so whenever it is
// listed, the recovery copies' folder at every start.
void removeLeftoverTemporaries(const std::string& folder, std::string_view suffix = {});

// A journal that was set aside, and the name it has now (names of files of the working
// directory without a folder).
struct SetAsideJournal {
    std::string journal;
    std::string movedTo;
};

// The journals set aside since the last call, by any thread, in order; each is told once.
std::vector<SetAsideJournal> takeSetAsideJournals();

enum class ReadFailure { None, Missing, Unreadable, NotRegularFile, TooLarge };

// Reads a whole regular file of at most maxBytes; empty when it cannot be read, with
// *failure saying why. A FIFO, a device or a folder is refused without waiting for it.
std::optional<std::string> readWholeFile(const std::string& path, std::size_t maxBytes = SIZE_MAX,
                                         ReadFailure* failure = nullptr);

// The same for a file that came from elsewhere (a sync tool's conflict copy, a backup): only
// a regular file of that very name is read. A symbolic link, to a file or anywhere, is
// refused as NotRegularFile and never followed.
std::optional<std::string> readWholeFileNoFollow(const std::string& path, std::size_t maxBytes,
                                                 ReadFailure* failure = nullptr);

// True when path is a regular file itself, not a symbolic link to one.
bool isRegularFileItself(const std::string& path);

// True when path is a regular file that holds exactly these bytes; read in small pieces,
// so that a large file is compared without a copy of it in memory.
bool fileHolds(const std::string& path, std::string_view bytes);

// True when the file system of path's folder can hold a file of path's name, and the
// temporary file replaceFile writes beside it (whose name is longer).
bool nameFitsFileSystem(const std::string& path);

// True when something (a file, a folder) of this name exists.
bool pathExists(const std::string& path);

namespace testing {
// Makes the next replaceFile fail after writing this many bytes of its temporary file.
void failNextWriteAfter(std::size_t bytes);
// Makes the next flush of a folder after a rename fail with this errno value.
void failNextFolderSync(int error);
// The flushes before a replacement is decided: of a temporary file, of the journal, and
// of the folder that holds the journal's name.
enum class FileSync { Temporary, Journal, JournalFolderEntry };
// Makes the nth next flush of this kind (1: the next one) fail with this errno value.
void failNextFileSync(FileSync sync, int error, int nth = 1);
// Makes the nth next rename of a temporary file into place by replaceFile or replaceFiles
// (1: the next one) fail with this errno value.
void failNextRename(int nth, int error);
// Makes the next replaceFiles kill its own process with SIGKILL once it has renamed this
// many files into place (0: just after its journal is on disk). For tests in a child.
void killAfterRenames(int renames);
// Makes replaceFile and replaceFiles kill their process with SIGKILL once this many more
// temporary files are written and flushed, before the last of them is renamed. For tests
// in a child.
void killAfterTemporaries(int temporaries);
// The text of a journal naming these temporary files and the files they replace, as
// replaceFiles writes it.
std::string journalText(const std::vector<std::pair<std::string, std::string>>& entries);
}  // namespace testing

}  // namespace ledger
