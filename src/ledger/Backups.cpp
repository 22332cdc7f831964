#include "ledger/Backups.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <system_error>

#include "ledger/AtomicFile.h"
#include "ledger/LedgerFiles.h"

namespace ledger {

namespace {

std::string joinPath(const std::string& folder, const std::string& name) {
    return folder + "/" + name;
}

// Removes the pairs retention no longer keeps; a pair whose other half is missing is left.
void pruneBackups(const std::string& ledgerName, const BackupTime& now) {
    std::vector<BackupPair> pairs = listBackupPairs(ledgerName);
    std::reverse(pairs.begin(), pairs.end());  // oldest first, as retention counts them
    std::vector<BackupStamp> stamps;
    stamps.reserve(pairs.size());
    for (const BackupPair& pair : pairs) stamps.push_back(pair.stamp);
    const std::vector<bool> keep = backupsToKeep(stamps, now);
    const std::string folder = backupFolder(ledgerName);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (keep[i]) continue;
        std::remove(pairs[i].dataPath.c_str());
        std::remove(pairs[i].settingsPath.c_str());
        if (!pairs[i].importPath.empty()) std::remove(pairs[i].importPath.c_str());
        std::remove(joinPath(folder, backupStem(pairs[i].stamp) + kBackupNoteSuffix).c_str());
    }
}

// The stamp of a note file's name, "<stem>.note".
std::optional<BackupStamp> noteStamp(const std::string& name) {
    const std::string_view suffix(kBackupNoteSuffix);
    if (!name.ends_with(suffix)) return std::nullopt;
    const std::optional<BackupFile> file =
        parseBackupFileName(name.substr(0, name.size() - suffix.size()) + kDataSuffix);
    if (!file) return std::nullopt;
    return file->stamp;
}

// The two levels of a ledger's backup folder, outermost first.
std::vector<std::string> backupFolderLevels(const std::string& ledgerName) {
    std::vector<std::string> levels{kBackupFolderName};
    const std::string folder = backupFolder(ledgerName);
    if (folder != levels.front() && folder != levels.front() + "/") levels.push_back(folder);
    return levels;
}

// True when the backup kept (a regular file itself, of at most maxBytes) holds the same bytes
// as the file: their sizes first, then both read piece by piece up to the first difference.
bool sameFileBytes(const std::string& kept, const std::string& file, std::size_t maxBytes) {
    const int keptFd =
        ::open(kept.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    if (keptFd < 0) return false;
    const int fileFd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fileFd < 0) {
        ::close(keptFd);
        return false;
    }
    struct stat keptInfo {
    }, fileInfo{};
    bool same = ::fstat(keptFd, &keptInfo) == 0 && ::fstat(fileFd, &fileInfo) == 0 &&
                S_ISREG(keptInfo.st_mode) && S_ISREG(fileInfo.st_mode) &&
                keptInfo.st_size == fileInfo.st_size &&
                static_cast<std::size_t>(keptInfo.st_size) <= maxBytes;
    // A piece of each at a time, read whole (a read may return less than asked).
    const auto readPiece = [](int fd, char* into, std::size_t size) -> std::ptrdiff_t {
        std::size_t got = 0;
        while (got < size) {
            const ssize_t n = ::read(fd, into + got, size - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return -1;
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        return static_cast<std::ptrdiff_t>(got);
    };
    constexpr std::size_t kPiece = 64 << 10;
    std::vector<char> pieces(2 * kPiece);
    while (same) {
        const std::ptrdiff_t a = readPiece(keptFd, pieces.data(), kPiece);
        const std::ptrdiff_t b = readPiece(fileFd, pieces.data() + kPiece, kPiece);
        same = a >= 0 && a == b &&
               std::memcmp(pieces.data(), pieces.data() + kPiece, static_cast<std::size_t>(a)) == 0;
        if (a <= 0) break;
    }
    ::close(keptFd);
    ::close(fileFd);
    return same;
}

constexpr const char* kBackupFolderNotOwn = "控えのフォルダがリンクかファイルになっています";

}  // namespace

bool backupFolderIsOwn(const std::string& ledgerName) {
    for (const std::string& level : backupFolderLevels(ledgerName)) {
        struct stat info {};
        if (::lstat(level.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    }
    return true;
}

std::string makeBackupFolder(const std::string& ledgerName) {
    for (const std::string& level : backupFolderLevels(ledgerName)) {
        struct stat info {};
        if (::lstat(level.c_str(), &info) != 0) {
            if (errno != ENOENT || (::mkdir(level.c_str(), 0777) != 0 && errno != EEXIST))
                return "控えのフォルダを作れません";
            if (::lstat(level.c_str(), &info) != 0) return "控えのフォルダを作れません";
        }
        if (!S_ISDIR(info.st_mode)) return kBackupFolderNotOwn;
    }
    return std::string();
}

BackupTime localBackupTime(long long secondsSinceEpoch) {
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    localtime_r(&t, &local);
    return BackupTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                      local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)};
}

std::vector<BackupPair> listBackupPairs(const std::string& ledgerName) {
    const std::string folder = backupFolder(ledgerName);
    if (!backupFolderIsOwn(ledgerName)) return {};
    // What a keeping of a backup left when it was killed; a pair missing one half stays
    // on disk, unlisted: it may be all there is of that state.
    removeLeftoverTemporaries(folder);
    struct Found {
        bool data = false, settings = false, imports = false;
        std::string note;
    };
    std::map<BackupStamp, Found> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // Backups are hard links or copies: a symbolic link there came from elsewhere.
        if (!std::filesystem::is_regular_file(entry.symlink_status(error))) continue;
        if (const std::optional<BackupStamp> stamp = noteStamp(name)) {
            std::string note =
                readWholeFileNoFollow(joinPath(folder, name), kMaxBackupNoteBytes).value_or("");
            while (!note.empty() && (note.back() == '\n' || note.back() == '\r')) note.pop_back();
            found[*stamp].note = std::move(note);
            continue;
        }
        const std::optional<BackupFile> file = parseBackupFileName(name);
        if (!file) continue;
        Found& halves = found[file->stamp];
        (file->kind == LedgerFileKind::Data       ? halves.data
         : file->kind == LedgerFileKind::Settings ? halves.settings
                                                  : halves.imports) = true;
    }
    std::vector<BackupPair> pairs;
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        if (!it->second.data || !it->second.settings) continue;
        pairs.push_back(
            BackupPair{it->first, joinPath(folder, backupFileName(it->first, LedgerFileKind::Data)),
                       joinPath(folder, backupFileName(it->first, LedgerFileKind::Settings)),
                       it->second.imports
                           ? joinPath(folder, backupFileName(it->first, LedgerFileKind::Imports))
                           : std::string(),
                       it->second.note});
    }
    return pairs;
}

std::string keepBackupPair(const std::string& ledgerName, const std::string& dataBytes,
                           const std::string& settingsBytes, const BackupTime& time,
                           const BackupTime& now, const std::string& importBytes,
                           const std::string& note) {
    const std::string folder = backupFolder(ledgerName);
    if (std::string failed = makeBackupFolder(ledgerName); !failed.empty()) return failed;
    BackupStamp stamp{time, 1};
    while (pathExists(joinPath(folder, backupFileName(stamp, LedgerFileKind::Data))) ||
           pathExists(joinPath(folder, backupFileName(stamp, LedgerFileKind::Settings))) ||
           pathExists(joinPath(folder, backupFileName(stamp, LedgerFileKind::Imports))) ||
           pathExists(joinPath(folder, backupStem(stamp) + kBackupNoteSuffix))) {
        if (++stamp.sequence > 9999) return "同じ時刻の控えが多すぎます";
    }
    // The note, the import memory and the settings half first: a pair is listed only once
    // its data half is there too.
    std::string failed;
    if (!note.empty())
        failed = replaceFile(joinPath(folder, backupStem(stamp) + kBackupNoteSuffix), note + "\n");
    if (failed.empty() && !importBytes.empty())
        failed = replaceFile(joinPath(folder, backupFileName(stamp, LedgerFileKind::Imports)),
                             importBytes);
    if (failed.empty())
        failed = replaceFile(joinPath(folder, backupFileName(stamp, LedgerFileKind::Settings)),
                             settingsBytes);
    if (failed.empty())
        failed =
            replaceFile(joinPath(folder, backupFileName(stamp, LedgerFileKind::Data)), dataBytes);
    if (!failed.empty()) return failed;
    pruneBackups(ledgerName, now);
    return std::string();
}

std::string backUpLedgerFiles(const std::string& ledgerName, const BackupTime& now) {
    // The import memory, where there is one, first; the settings; the data file last.
    std::vector<std::string> files = {ledgerName + kSettingsSuffix, ledgerName + kDataSuffix};
    std::vector<LedgerFileKind> kinds = {LedgerFileKind::Settings, LedgerFileKind::Data};
    std::vector<struct stat> info(2);
    const bool present[2] = {::stat(files[0].c_str(), &info[0]) == 0,
                             ::stat(files[1].c_str(), &info[1]) == 0};
    if (!present[0] && !present[1]) return std::string();  // nothing saved yet
    if (!present[0] || !present[1] || !S_ISREG(info[0].st_mode) || !S_ISREG(info[1].st_mode))
        return "家計簿の二つのファイルがそろっていません";
    // The import memory is never followed through a link (it may come from elsewhere).
    struct stat imports {};
    const std::string importFile = ledgerName + kImportSuffix;
    if (::lstat(importFile.c_str(), &imports) == 0 && S_ISREG(imports.st_mode)) {
        files.insert(files.begin(), importFile);
        kinds.insert(kinds.begin(), LedgerFileKind::Imports);
        info.insert(info.begin(), imports);
    }
    const std::size_t count = files.size();
    const struct stat& dataInfo = info.back();

    // A state kept already (a save with nothing changed since) is not kept twice.
    const std::vector<BackupPair> pairs = listBackupPairs(ledgerName);
    if (!pairs.empty() && pairs.front().importPath.empty() == (count == 2)) {
        std::vector<std::string> newest = {pairs.front().settingsPath, pairs.front().dataPath};
        if (count == 3) newest.insert(newest.begin(), pairs.front().importPath);
        // The very files (a save since has not replaced them) or the same bytes again (a
        // save with nothing changed wrote new files).
        const auto sameFiles = [&] {
            for (std::size_t i = 0; i < count; ++i) {
                struct stat kept {};
                if (::stat(newest[i].c_str(), &kept) != 0 || kept.st_dev != info[i].st_dev ||
                    kept.st_ino != info[i].st_ino)
                    return false;
            }
            return true;
        };
        const auto sameBytes = [&] {
            for (std::size_t i = 0; i < count; ++i) {
                if (!sameFileBytes(newest[i], files[i], maxFileBytes(kinds[i]))) return false;
            }
            return true;
        };
        if (sameFiles() || sameBytes()) return std::string();
    }

    const std::string folder = backupFolder(ledgerName);
    if (std::string failed = makeBackupFolder(ledgerName); !failed.empty()) return failed;
    BackupStamp stamp{localBackupTime(dataInfo.st_mtime), 1};
    auto taken = [&] {
        return pathExists(joinPath(folder, backupFileName(stamp, LedgerFileKind::Settings))) ||
               pathExists(joinPath(folder, backupFileName(stamp, LedgerFileKind::Data))) ||
               pathExists(joinPath(folder, backupFileName(stamp, LedgerFileKind::Imports)));
    };
    while (taken()) {
        if (++stamp.sequence > 9999) return "同じ時刻の控えが多すぎます";
    }
    // A save replaces the files by renaming new ones over them, so a second name for the
    // files as they are keeps that state at no cost. Where the file system has no hard
    // links the bytes are copied. The data half last: a pair is listed only once its data
    // half is there too.
    for (std::size_t i = 0; i < count; ++i) {
        const std::string kept = joinPath(folder, backupFileName(stamp, kinds[i]));
        // Through a symbolic link the file behind it is kept, not the link.
        const int follow = kinds[i] == LedgerFileKind::Imports ? 0 : AT_SYMLINK_FOLLOW;
        if (::linkat(AT_FDCWD, files[i].c_str(), AT_FDCWD, kept.c_str(), follow) == 0) continue;
        const std::optional<std::string> bytes =
            kinds[i] == LedgerFileKind::Imports
                ? readWholeFileNoFollow(files[i], maxFileBytes(kinds[i]))
                : readWholeFile(files[i], maxFileBytes(kinds[i]));
        if (!bytes) return "「" + files[i] + "」を読めません";
        std::string failed = replaceFile(kept, *bytes);
        if (!failed.empty()) return failed;
    }
    pruneBackups(ledgerName, now);
    return std::string();
}

}  // namespace ledger
