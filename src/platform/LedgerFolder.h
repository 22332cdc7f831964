// The folder the program works in: the ledgers, "M_sys" and, in the program's own folders,
// "help.txt" lie there, and it is the program's current directory from before the first
// file is read. One program
// at a time works in a folder on this computer; a lock outside the folder, in the user's
// runtime folder, says which, so that a sync tool never carries it to another computer.
#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QString>
#include <memory>

namespace platform {

// $XDG_DATA_HOME/mirutecho, or ~/.local/share/mirutecho when XDG_DATA_HOME is unset or
// not an absolute path.
QString defaultLedgerFolder();

// The lock file that earlier versions kept inside the folder. It is no lock any more: a
// file of this name in the folder is removed when the folder is entered.
inline const QString kEarlierLockFileName = QStringLiteral(".mirutecho.lock");

using FolderLock = std::unique_ptr<QLockFile>;

// Whether the help file is put into the folder: the program's own folders (the default
// ledger folder, a --folder) get one; a user's folder of documents that holds a ledger
// opened from the file manager does not.
enum class HelpFile { Provide, LeaveOut };

struct LedgerFolder {
    FolderLock lock;  // held while the program runs; set on success
    QString error;    // the message for the user when the folder is unusable
};

// Makes folder (its name in bytes, as the file system has it; relative to the current
// directory unless absolute) the program's folder: creates it when missing, takes its
// lock, makes it the current directory, removes an earlier version's lock file and, unless
// told to leave it out, puts the help file in when there is none. When the folder is not a folder,
// cannot be created, entered or written, another program on this computer holds its lock or the
// lock cannot be kept, the result carries the message, no file in the folder was touched and the
// current directory is unchanged.
//
// The lock is "<lock folder>/<key>.lock": the key is the SHA-256 of "<device>:<inode>" of
// the folder (decimal, as stat gives them) in lower-case hex, so that every name of one
// folder finds the one lock: a link, a relative path, a bind mount, a name it was moved to.
// The lock folder is $XDG_RUNTIME_DIR/mirutecho; without a usable XDG_RUNTIME_DIR it is
// /run/user/<uid>/mirutecho where the login manager made that folder, else
// /tmp/mirutecho-<uid>. It must be the user's own folder, not a link and writable by the
// user alone. The lock's file reaches the disk on a thread of its own after the lock is
// taken: the lock is not kept waiting for the disk.
LedgerFolder enterLedgerFolder(const QByteArray& folder, HelpFile help = HelpFile::Provide);
// The same for a name given as text.
LedgerFolder enterLedgerFolder(const QString& folder, HelpFile help = HelpFile::Provide);

namespace testing {
// While held, the lock's flush to the disk (made after enterLedgerFolder took the lock, on a
// thread of its own) waits; lockFlushesHeld() says how many threads wait there.
void holdLockFlushes(bool held);
int lockFlushesHeld();
}  // namespace testing

// Copies the installed help file to "help.txt" in the current directory when that name is
// free; a file the user edited is kept.
void provideHelpFile();

// The help file to show: "help.txt" of the current directory when there is one (an edited
// one is the user's), else that of the default ledger folder, put there first when missing
// (the folder is made when it is missing too). An absolute path.
QString helpFileToOpen();

}  // namespace platform
