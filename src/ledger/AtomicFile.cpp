#include "ledger/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace ledger {
namespace {

// Bytes after which the next replaceFile fails; SIZE_MAX when unarmed.
std::atomic<std::size_t> failAfter{SIZE_MAX};
// The errno of the next failing flush of a folder after a rename; 0 when unarmed.
std::atomic<int> failFolderSync{0};
// Renames after which the next replaceFiles kills its process; -1 when unarmed.
std::atomic<int> killAfter{-1};
// Temporary files after whose writing a replacement kills its process; 0 when unarmed.
std::atomic<int> killAfterWritten{0};
// By kind of flush: the flushes until one fails (0 when unarmed) and its errno value.
std::atomic<int> syncsBeforeFailure[3]{};
std::atomic<int> syncFailure[3]{};
// The renames into place until one fails (0 when unarmed) and its errno value.
std::atomic<int> renamesBeforeFailure{0};
std::atomic<int> renameFailure{0};

// True, with errno set, when this is the step a test asked to fail.
bool failsHere(std::atomic<int>& stepsBeforeFailure, const std::atomic<int>& error) {
    if (stepsBeforeFailure.load() <= 0 || stepsBeforeFailure.fetch_sub(1) != 1) return false;
    errno = error.load();
    return true;
}

bool syncFailsHere(testing::FileSync sync) {
    const auto kind = static_cast<std::size_t>(sync);
    return failsHere(syncsBeforeFailure[kind], syncFailure[kind]);
}

int renameIntoPlace(const std::string& from, const std::string& to) {
    if (failsHere(renamesBeforeFailure, renameFailure)) return -1;
    return rename(from.c_str(), to.c_str());
}

constexpr const char* kNotDurable =
    "新しいファイルに置き換えましたが、まだディスクに書き込まれていないかもしれません";
constexpr const char* kUnfinished = "前回の保存が途中で止まったままです";
constexpr const char* kFolderInTheWay = "同じ名前のフォルダがあります";
constexpr const char* kNotReplaced = "ファイルを置き換えられません";
constexpr const char* kDanglingLink = "シンボリックリンクの先のファイルがありません";
constexpr const char* kLinkLoop = "シンボリックリンクが循環しています";
constexpr int kMostLinks = 40;  // as the kernel follows at most

constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::string_view kJournalSuffix = ".journal";
constexpr std::string_view kJournalHeader = "mirutecho replacement 1\n";
constexpr std::string_view kJournalEnd = "end ";
constexpr std::size_t kMaxJournalBytes = 64 << 10;
// A journal set aside is renamed "." + first file + ".unusable-" + stamp + ".journal": its
// first part is no name of a file the program writes, so no journal is looked for there.
constexpr std::string_view kSetAsideMark = ".unusable-";

// The journals set aside and not yet taken (takeSetAsideJournals), in order.
std::mutex setAsideMutex;
std::vector<SetAsideJournal> setAsideJournals;

std::string writeFailureReason(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "ディスクがいっぱいです";
        case EACCES:
        case EPERM:
        case EROFS:
            return "書き込みが許可されていません";
        default:
            return "書き込めません";
    }
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::size_t baseStart(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

std::string inFolder(const std::string& folder, std::string_view name) {
    return folder + "/" + std::string(name);
}

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A temporary file of a file "base" is named "." + base + "." + pid + "-" + n + ".tmp".
struct TemporaryName {
    std::string_view base;
    pid_t owner = 0;
};

std::optional<TemporaryName> parseTemporaryName(std::string_view name) {
    if (name.size() <= 1 + kTemporarySuffix.size() || name.front() != '.' ||
        !name.ends_with(kTemporarySuffix))
        return std::nullopt;
    const std::string_view rest = name.substr(1, name.size() - 1 - kTemporarySuffix.size());
    const std::size_t dot = rest.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    const std::string_view tail = rest.substr(dot + 1);
    const std::size_t dash = tail.find('-');
    if (dash == std::string_view::npos || !allDigits(tail.substr(0, dash)) ||
        !allDigits(tail.substr(dash + 1)))
        return std::nullopt;
    long pid = 0;
    auto parsed = std::from_chars(tail.data(), tail.data() + dash, pid);
    if (parsed.ec != std::errc() || pid <= 0 || pid > INT_MAX) return std::nullopt;
    return TemporaryName{rest.substr(0, dot), static_cast<pid_t>(pid)};
}

std::string temporaryName(const std::string& path, unsigned n) {
    return "." + baseNameOf(path) + "." + std::to_string(getpid()) + "-" + std::to_string(n) +
           std::string(kTemporarySuffix);
}

// The files the program itself writes into a folder: ledger data and settings files, the
// startup file and CSV files. Their temporary files are its own wherever they are found.
bool isProgramFileName(std::string_view base) {
    return base.ends_with(".kzd") || base.ends_with("_L") || base.ends_with("_I") ||
           base == "M_sys" || base.ends_with(".csv");
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Flushes the folder's entries (new names, renames, removals) to disk.
bool syncFolder(const std::string& folder, bool afterRename) {
    if (afterRename) {
        if (const int error = failFolderSync.exchange(0)) {
            errno = error;
            return false;
        }
    }
    // A folder that cannot be opened for reading (write and search permission only) cannot
    // be flushed by anyone, and some file systems flush no folder: no failure of a save.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    const bool synced = fsync(fd) == 0;
    const int error = errno;
    close(fd);
    errno = error;
    return synced || error == EINVAL;
}

std::uint64_t checksum(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string hexText(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// One entry of a journal: a temporary file and the file it replaces, both in the folder.
struct JournalEntry {
    std::string temporary;
    std::string target;
};

// The journal's text: the header, a line "temporary/target" per file (a name holds no
// slash), and "end " with the checksum of everything before it.
std::string journalText(const std::vector<JournalEntry>& entries) {
    std::string text(kJournalHeader);
    for (const JournalEntry& entry : entries) text += entry.temporary + "/" + entry.target + "\n";
    text += std::string(kJournalEnd) + hexText(checksum(text)) + "\n";
    return text;
}

// The files a journal of the unit whose first file is first may name: first itself and, for
// a ledger's data file "name.kzd", its settings file "name_L" and its import memory
// "name_I", all in the journal's folder.
bool journalMayName(std::string_view first, std::string_view target) {
    constexpr std::string_view kData = ".kzd";
    if (target == first) return true;
    if (!first.ends_with(kData)) return false;
    const std::string_view name = first.substr(0, first.size() - kData.size());
    return target.size() == name.size() + 2 && target.starts_with(name) &&
           (target.ends_with("_L") || target.ends_with("_I"));
}

enum class JournalKind { CutShort, Unusable, Complete };

// Reads a journal's text. Anything but a whole journal with its checksum was cut short by
// a kill or a power cut before it was on disk (empty, part of it, blocks of nothing). A
// whole one that names anything but the unit's own files (those of the unit whose first
// file is first) and temporary files of them is none the program wrote: unusable.
JournalKind parseJournal(std::string_view text, std::string_view first,
                         std::vector<JournalEntry>& entries) {
    const std::size_t endLine = text.rfind(kJournalEnd);
    if (!text.starts_with(kJournalHeader) || endLine == std::string_view::npos ||
        endLine < kJournalHeader.size() || text.back() != '\n')
        return JournalKind::CutShort;
    const std::string_view body = text.substr(0, endLine);
    const std::string_view sum = text.substr(endLine + kJournalEnd.size());
    if (sum != hexText(checksum(body)) + "\n") return JournalKind::CutShort;
    std::string_view lines = body.substr(kJournalHeader.size());
    while (!lines.empty()) {
        const std::size_t newline = lines.find('\n');
        if (newline == std::string_view::npos) return JournalKind::CutShort;
        const std::string_view line = lines.substr(0, newline);
        lines.remove_prefix(newline + 1);
        const std::size_t slash = line.find('/');
        if (slash == std::string_view::npos) return JournalKind::Unusable;
        JournalEntry entry{std::string(line.substr(0, slash)), std::string(line.substr(slash + 1))};
        // Only a temporary file of its own target is ever renamed, and only over one of the
        // unit's files in the folder.
        const std::optional<TemporaryName> temporary = parseTemporaryName(entry.temporary);
        if (!temporary || temporary->base != entry.target || !journalMayName(first, entry.target))
            return JournalKind::Unusable;
        entries.push_back(std::move(entry));
    }
    return entries.empty() ? JournalKind::Unusable : JournalKind::Complete;
}

// The path as the person knows it: a file of the working directory by its name alone.
std::string shownPath(const std::string& path) {
    return path.starts_with("./") ? path.substr(2) : path;
}

// Renames a journal the program did not write aside, under a name nothing looks at, and
// notes it for takeSetAsideJournals. The journal is neither opened nor removed; one that
// cannot be renamed (in a folder the user cannot write) stays where it is.
void setAsideJournal(const std::string& journal) {
    const std::string base = baseNameOf(journal);
    const std::string first = base.substr(0, base.size() - kJournalSuffix.size());
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr)
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string start =
        journal.substr(0, baseStart(journal)) + first + std::string(kSetAsideMark) + stamp;
    for (int n = 1; n <= 100; ++n) {
        const std::string aside = start + (n == 1 ? std::string() : "-" + std::to_string(n)) +
                                  std::string(kJournalSuffix);
        if (pathExists(aside)) continue;
        if (rename(journal.c_str(), aside.c_str()) != 0) return;
        syncFolder(folderOf(journal), false);
        const std::lock_guard<std::mutex> lock(setAsideMutex);
        setAsideJournals.push_back({shownPath(journal), shownPath(aside)});
        return;
    }
}

// Renames the journal's temporary files that are still there into place, last first as
// replaceFiles does, then removes the journal. Empty on success. A journal the program did
// not write (one that is not a regular file, or that names other files) is set aside; one
// that cannot be set aside is left alone, never followed.
std::string finishJournal(const std::string& folder, const std::string& journal,
                          std::vector<JournalEntry>* pending) {
    // A FIFO, a folder or a symbolic link is set aside unopened: not waited for, not followed.
    struct stat info {};
    if (lstat(journal.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? std::string() : kUnfinished;
    if (!S_ISREG(info.st_mode)) {
        setAsideJournal(journal);
        return {};
    }
    ReadFailure failure = ReadFailure::None;
    const std::optional<std::string> text = readWholeFile(journal, kMaxJournalBytes, &failure);
    if (!text && failure != ReadFailure::TooLarge) {
        return failure == ReadFailure::Unreadable ? kUnfinished : std::string();
    }
    std::vector<JournalEntry> entries;
    const std::string name = baseNameOf(journal);  // "." + first + ".journal"
    const std::string first = name.substr(1, name.size() - 1 - kJournalSuffix.size());
    const JournalKind kind = text ? parseJournal(*text, first, entries) : JournalKind::CutShort;
    if (kind == JournalKind::Unusable) {
        setAsideJournal(journal);
        return {};
    }
    if (kind == JournalKind::CutShort) {
        // Never decided: the old files are all in place; its temporary files are leftovers
        // like any other.
        unlink(journal.c_str());
        return {};
    }
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const std::string temporary = inFolder(folder, entry->temporary);
        if (!isRegularFile(temporary)) continue;  // renamed before the interruption
        if (rename(temporary.c_str(), inFolder(folder, entry->target).c_str()) != 0 ||
            !syncFolder(folder, false)) {
            if (pending) pending->insert(pending->end(), entries.begin(), entries.end());
            return kUnfinished;
        }
    }
    unlink(journal.c_str());
    return {};
}

std::string finishJournals(const std::string& folder, std::vector<JournalEntry>* pending) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return {};
    std::vector<std::string> journals;
    while (const dirent* entry = readdir(dir)) {
        // Only journals of the program's own files: a file of another program that happens
        // to end in ".journal" is never read, let alone removed.
        const std::string_view name = entry->d_name;
        if (name.size() > 1 + kJournalSuffix.size() && name.front() == '.' &&
            name.ends_with(kJournalSuffix) &&
            isProgramFileName(name.substr(1, name.size() - 1 - kJournalSuffix.size())))
            journals.emplace_back(name);
    }
    closedir(dir);
    std::string reason;
    for (const std::string& name : journals) {
        std::string failed = finishJournal(folder, inFolder(folder, name), pending);
        if (reason.empty()) reason = std::move(failed);
    }
    return reason;
}

// A temporary file is left over when the process its name gives no longer runs on this
// computer, or when it is older than any save takes, whichever process has that id now
// (ids come round again, and a sync tool may carry a name from another computer).
bool isLeftover(pid_t owner, const struct stat& info) {
    const bool running = owner == getpid() || kill(owner, 0) == 0 || errno != ESRCH;
    return !running || std::time(nullptr) - info.st_mtime > kLeftoverTemporarySeconds;
}

// Tidies the folder before a save into it: interrupted replacements are finished, then the
// leftover temporary files are removed, of the file being saved (ownBase), of every file
// the program writes and of files whose names end in ownSuffix (when given). Those of
// saves running now (this process's included) are theirs, and those a journal that could
// not be finished still names stay for it. Returns the entries of such journals: their
// targets must not be replaced before they are.
std::vector<JournalEntry> tidyFolder(const std::string& folder, std::string_view ownBase,
                                     std::string_view ownSuffix = {}) {
    std::vector<JournalEntry> pending;
    finishJournals(folder, &pending);
    auto isPending = [&pending](std::string_view name) {
        return std::any_of(pending.begin(), pending.end(),
                           [name](const JournalEntry& e) { return e.temporary == name; });
    };
    auto isOwn = [&](std::string_view base) {
        return base == ownBase || isProgramFileName(base) ||
               (!ownSuffix.empty() && base.ends_with(ownSuffix));
    };
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return pending;
    while (const dirent* entry = readdir(dir)) {
        const std::optional<TemporaryName> temporary = parseTemporaryName(entry->d_name);
        if (!temporary || !isOwn(temporary->base)) continue;
        if (isPending(entry->d_name)) continue;
        struct stat info {};
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && isLeftover(temporary->owner, info))
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
    return pending;
}

bool targetsPending(const std::vector<JournalEntry>& pending, const std::string& path) {
    const std::string base = baseNameOf(path);
    return std::any_of(pending.begin(), pending.end(),
                       [&base](const JournalEntry& e) { return e.target == base; });
}

// A file the user protected: no write permission for anyone, or none for this user. Root
// passes the kernel's check on any file, so the mode bits alone decide the first case.
bool isWriteProtected(const std::string& path, mode_t mode) {
    if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return false;
    return errno == EACCES || errno == EPERM || errno == EROFS;
}

// The temporary file of a file "name" is ".name.<pid>-<counter>.tmp".
constexpr std::size_t kTemporaryNameExtra = 1 + 1 + 10 + 1 + 10 + 4;  // widest pid and counter

// Opens a new temporary file beside path, named after it, so that the rename stays
// within one file system. The name never ends in the file's own extension.
int openTemporary(const std::string& path, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    const std::size_t base = baseStart(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path.substr(0, base) + temporaryName(path, counter++);
        int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool writeAll(int fd, std::string_view bytes, bool injectable) {
    std::size_t limit = injectable ? failAfter.exchange(SIZE_MAX) : SIZE_MAX;
    bool failing = limit != SIZE_MAX;
    if (failing && limit < bytes.size()) bytes = bytes.substr(0, limit);
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = write(fd, p, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += written;
        left -= static_cast<std::size_t>(written);
    }
    if (failing) {
        errno = EIO;
        return false;
    }
    return true;
}

// Why the file at path cannot be replaced; empty when it can.
std::string replaceableReason(const std::string& path, struct stat& old, bool& hadOld) {
    hadOld = stat(path.c_str(), &old) == 0;
    if (hadOld && S_ISDIR(old.st_mode)) return kFolderInTheWay;
    // The rename needs only the folder's permission; a file made read-only stays as it is.
    if (hadOld && S_ISREG(old.st_mode) && isWriteProtected(path, old.st_mode))
        return writeFailureReason(EACCES);
    return {};
}

// Writes bytes to a new temporary file beside path and flushes it to disk, with the old
// file's permissions. Empty on success; on failure nothing is left behind.
std::string writeTemporary(const std::string& path, std::string_view bytes, bool hadOld,
                           const struct stat& old, std::string& tempPath) {
    int fd = openTemporary(path, tempPath);
    if (fd < 0) {
        int error = errno;
        return error == ENOSPC || error == EDQUOT || error == EROFS || error == EACCES ||
                       error == EPERM
                   ? writeFailureReason(error)
                   : "一時ファイルを作れません";
    }
    auto fail = [&](int error) {
        close(fd);
        unlink(tempPath.c_str());
        return writeFailureReason(error);
    };
    if (hadOld) fchmod(fd, old.st_mode & 07777);
    if (!writeAll(fd, bytes, true)) return fail(errno);
    if (syncFailsHere(testing::FileSync::Temporary) || fsync(fd) != 0) return fail(errno);
    if (close(fd) != 0) {
        int error = errno;
        unlink(tempPath.c_str());
        return writeFailureReason(error);
    }
    if (killAfterWritten.load() > 0 && killAfterWritten.fetch_sub(1) == 1) raise(SIGKILL);
    return {};
}

std::string renameFailureReason(int error) {
    if (error == EISDIR || error == ENOTEMPTY || error == EEXIST) return kFolderInTheWay;
    return error == EACCES || error == EPERM || error == EROFS ? writeFailureReason(error)
                                                               : kNotReplaced;
}

// Writes the journal and flushes it and its name to disk: the point from which the unit
// is replaced whatever happens. Empty on success; on failure no journal is left.
std::string writeJournal(const std::string& folder, const std::string& journal,
                         const std::vector<JournalEntry>& entries) {
    const int fd = open(journal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno == EEXIST ? std::string(kUnfinished) : writeFailureReason(errno);
    bool written = writeAll(fd, journalText(entries), false) &&
                   !syncFailsHere(testing::FileSync::Journal) && fsync(fd) == 0;
    int error = written ? 0 : errno;
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written &&
        (syncFailsHere(testing::FileSync::JournalFolderEntry) || !syncFolder(folder, false))) {
        written = false;
        error = errno;
    }
    if (written) return {};
    unlink(journal.c_str());
    return writeFailureReason(error);
}

// The file a save of path replaces: path itself, or, when path is a symbolic link (or a
// chain of them), the file it leads to, so that the link stays and the file behind it is
// replaced in its own folder. Empty, with the reason, for a link that leads nowhere or
// in a circle.
std::string saveTarget(const std::string& path, std::string& reason) {
    std::string target = path;
    for (int hops = 0;; ++hops) {
        struct stat info {};
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            if (hops > 0 && errno == ENOENT && lstat(target.c_str(), &info) != 0) {
                reason = kDanglingLink;
                return {};
            }
            return target;
        }
        if (hops == kMostLinks) {
            reason = kLinkLoop;
            return {};
        }
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX),
                         '\0');
        const ssize_t length = readlink(target.c_str(), link.data(), link.size());
        if (length <= 0) {
            reason = kDanglingLink;
            return {};
        }
        link.resize(static_cast<std::size_t>(length));
        target = link.front() == '/' ? link : inFolder(folderOf(target), link);
    }
}

void stopHereIfAsked(int renames) {
    if (killAfter.load() == renames) raise(SIGKILL);
}

}  // namespace

std::string journalPath(const std::string& path) {
    return path.substr(0, baseStart(path)) + "." + baseNameOf(path) + std::string(kJournalSuffix);
}

void removeLeftoverTemporaries(const std::string& folder, std::string_view suffix) {
    tidyFolder(folder, {}, suffix);
}

std::string finishInterruptedReplacements(const std::string& folder) {
    return finishJournals(folder, nullptr);
}

std::string finishInterruptedReplacement(const std::string& linkOrPath) {
    std::string reason;
    const std::string path = saveTarget(linkOrPath, reason);
    if (path.empty()) return {};  // nothing of a link to nowhere was ever replaced
    return finishJournal(folderOf(path), journalPath(path), nullptr);
}

std::string replaceFile(const std::string& linkOrPath, std::string_view bytes) {
    std::string linkReason;
    const std::string path = saveTarget(linkOrPath, linkReason);
    if (path.empty()) return linkReason;
    struct stat old {};
    bool hadOld = false;
    if (std::string reason = replaceableReason(path, old, hadOld); !reason.empty()) return reason;
    if (targetsPending(tidyFolder(folderOf(path), baseNameOf(path)), path)) return kUnfinished;

    std::string tempPath;
    if (std::string reason = writeTemporary(path, bytes, hadOld, old, tempPath); !reason.empty())
        return reason;
    if (renameIntoPlace(tempPath, path) != 0) {
        int error = errno;
        unlink(tempPath.c_str());
        return renameFailureReason(error);
    }
    // The rename itself is durable only once the folder is flushed.
    if (!syncFolder(folderOf(path), true)) return kNotDurable;
    return {};
}

ReplaceFailure replaceFiles(const std::vector<FileReplacement>& given) {
    if (given.empty()) return {};
    // Links are saved through: the unit is the files they lead to.
    std::vector<std::string> targets;
    std::vector<FileReplacement> files;
    targets.reserve(given.size());
    for (const FileReplacement& file : given) {
        std::string reason;
        targets.push_back(saveTarget(file.path, reason));
        if (targets.back().empty()) return {reason, file.path};
    }
    for (std::size_t i = 0; i < given.size(); ++i) files.push_back({targets[i], given[i].bytes});
    // Files that links lead into different folders, or to files that are not one unit's
    // (a ledger's two), cannot share a journal: each is replaced on its own, the last
    // first, as the unit renames them.
    for (const FileReplacement& file : files) {
        if (folderOf(file.path) == folderOf(files.front().path) &&
            journalMayName(baseNameOf(files.front().path), baseNameOf(file.path)))
            continue;
        for (std::size_t done = 0; done < files.size(); ++done) {
            const std::size_t i = files.size() - 1 - done;
            if (std::string reason = replaceFile(files[i].path, files[i].bytes); !reason.empty())
                return {reason, given[i].path};
        }
        return {};
    }
    const std::string folder = folderOf(files.front().path);
    for (const FileReplacement& file : files) {
        if (folderOf(file.path) != folder || baseNameOf(file.path).find('\n') != std::string::npos)
            return {kNotReplaced, file.path};
    }
    const std::string journal = journalPath(files.front().path);
    const std::vector<JournalEntry> pending = tidyFolder(folder, baseNameOf(files.front().path));
    for (const FileReplacement& file : files) {
        if (targetsPending(pending, file.path)) return {kUnfinished, file.path};
    }

    std::vector<struct stat> olds(files.size());
    std::vector<bool> hadOlds(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        bool hadOld = false;
        std::string reason = replaceableReason(files[i].path, olds[i], hadOld);
        if (!reason.empty()) return {reason, files[i].path};
        hadOlds[i] = hadOld;
    }

    std::vector<std::string> temporaries;
    auto removeTemporaries = [&temporaries] {
        for (const std::string& temporary : temporaries) unlink(temporary.c_str());
    };
    std::vector<JournalEntry> entries;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::string tempPath;
        std::string reason =
            writeTemporary(files[i].path, files[i].bytes, hadOlds[i], olds[i], tempPath);
        if (!reason.empty()) {
            removeTemporaries();
            return {reason, files[i].path};
        }
        temporaries.push_back(tempPath);
        entries.push_back({baseNameOf(tempPath), baseNameOf(files[i].path)});
    }
    if (std::string reason = writeJournal(folder, journal, entries); !reason.empty()) {
        removeTemporaries();
        return {reason, files.front().path};
    }

    stopHereIfAsked(0);
    for (std::size_t done = 0; done < files.size(); ++done) {
        const std::size_t i = files.size() - 1 - done;
        if (renameIntoPlace(temporaries[i], files[i].path) != 0) {
            const int error = errno;
            if (done == 0) {
                // Nothing is replaced yet: the unit is given up and the old files stay.
                unlink(journal.c_str());
                removeTemporaries();
            }
            // Otherwise the journal stays: the next replacement or read finishes the unit.
            return {renameFailureReason(error), files[i].path};
        }
        stopHereIfAsked(static_cast<int>(done + 1));
    }
    const bool durable = syncFolder(folder, true);
    unlink(journal.c_str());
    if (!durable) return {kNotDurable, files.front().path};
    return {};
}

std::vector<SetAsideJournal> takeSetAsideJournals() {
    const std::lock_guard<std::mutex> lock(setAsideMutex);
    return std::exchange(setAsideJournals, {});
}

bool nameFitsFileSystem(const std::string& path) {
    long limit = pathconf(folderOf(path).c_str(), _PC_NAME_MAX);
    if (limit <= 0) limit = NAME_MAX;
    const std::size_t name = path.size() - baseStart(path);
    return name + kTemporaryNameExtra <= static_cast<std::size_t>(limit);
}

bool pathExists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

bool isRegularFileItself(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

namespace {

std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes,
                                           ReadFailure* failure, bool followLinks) {
    ReadFailure ignored;
    ReadFailure& why = failure ? *failure : ignored;
    why = ReadFailure::None;
    auto refuse = [&](int fd, ReadFailure reason) -> std::optional<std::string> {
        if (fd >= 0) close(fd);
        why = reason;
        return std::nullopt;
    };
    // Anything but a regular file is refused before it is opened, and again after the
    // open, which does not wait for a FIFO's writer or a device.
    // Without following, a link is refused by lstat, and one put in its place after that
    // by O_NOFOLLOW (ELOOP).
    struct stat info {};
    if ((followLinks ? stat(path.c_str(), &info) : lstat(path.c_str(), &info)) != 0) {
        return refuse(-1, errno == ENOENT || errno == ENOTDIR ? ReadFailure::Missing
                                                              : ReadFailure::Unreadable);
    }
    if (!S_ISREG(info.st_mode)) return refuse(-1, ReadFailure::NotRegularFile);
    int fd = open(path.c_str(),
                  O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        if (errno == ELOOP) return refuse(-1, ReadFailure::NotRegularFile);
        return refuse(-1, errno == ENOENT || errno == ENOTDIR ? ReadFailure::Missing
                                                              : ReadFailure::Unreadable);
    }
    if (fstat(fd, &info) != 0) return refuse(fd, ReadFailure::Unreadable);
    if (!S_ISREG(info.st_mode)) return refuse(fd, ReadFailure::NotRegularFile);
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size > maxBytes) return refuse(fd, ReadFailure::TooLarge);
    // One byte more than the size, so that a file read whole ends in a read of 0 bytes.
    // A file that grows while it is read is read up to one byte past the limit.
    const std::size_t cap = maxBytes == SIZE_MAX ? SIZE_MAX : maxBytes + 1;
    std::string bytes(size + 1, '\0');
    std::size_t got = 0;
    while (true) {
        if (got == bytes.size()) {
            if (got == cap) return refuse(fd, ReadFailure::TooLarge);
            bytes.resize(std::min(cap, bytes.size() * 2));
        }
        ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return refuse(fd, ReadFailure::Unreadable);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    if (got > maxBytes) return refuse(-1, ReadFailure::TooLarge);
    bytes.resize(got);
    return bytes;
}

}  // namespace

std::optional<std::string> readWholeFile(const std::string& path, std::size_t maxBytes,
                                         ReadFailure* failure) {
    return readRegularFile(path, maxBytes, failure, true);
}

std::optional<std::string> readWholeFileNoFollow(const std::string& path, std::size_t maxBytes,
                                                 ReadFailure* failure) {
    return readRegularFile(path, maxBytes, failure, false);
}

bool fileHolds(const std::string& path, std::string_view bytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat info {};
    bool same = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                static_cast<std::size_t>(info.st_size) == bytes.size();
    char buffer[64 << 10];
    std::size_t at = 0;
    while (same) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            same = n == 0 && at == bytes.size();
            break;
        }
        const auto got = static_cast<std::size_t>(n);
        same = got <= bytes.size() - at && std::memcmp(buffer, bytes.data() + at, got) == 0;
        at += got;
    }
    close(fd);
    return same;
}

namespace testing {
void failNextWriteAfter(std::size_t bytes) { failAfter = bytes; }
void failNextFolderSync(int error) { failFolderSync = error; }
void killAfterRenames(int renames) { killAfter = renames; }
void killAfterTemporaries(int temporaries) { killAfterWritten = temporaries; }
std::string journalText(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<JournalEntry> named;
    named.reserve(entries.size());
    for (const auto& [temporary, target] : entries) named.push_back({temporary, target});
    return ledger::journalText(named);
}
void failNextFileSync(FileSync sync, int error, int nth) {
    syncFailure[static_cast<std::size_t>(sync)] = error;
    syncsBeforeFailure[static_cast<std::size_t>(sync)] = nth;
}
void failNextRename(int nth, int error) {
    renameFailure = error;
    renamesBeforeFailure = nth;
}
}  // namespace testing

}  // namespace ledger
