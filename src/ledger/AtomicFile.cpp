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
#include <string>

namespace ledger {
namespace {

// Bytes after which the next replaceFile fails; SIZE_MAX when unarmed.
std::atomic<std::size_t> failAfter{SIZE_MAX};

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

// The temporary files of path are named "." + base name + "." + pid + "-" + n + ".tmp".
std::string temporaryName(const std::string& path, unsigned n) {
    return "." + baseNameOf(path) + "." + std::to_string(getpid()) + "-" + std::to_string(n) +
           ".tmp";
}

// The process id in a temporary file name of path, 0 when name is none.
pid_t temporaryOwner(std::string_view name, const std::string& path) {
    const std::string prefix = "." + baseNameOf(path) + ".";
    constexpr std::string_view suffix = ".tmp";
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return 0;
    std::string_view rest = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return 0;
    auto digits = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return 0;
    long pid = 0;
    auto parsed = std::from_chars(rest.data(), rest.data() + dash, pid);
    if (parsed.ec != std::errc() || pid <= 0 || pid > INT_MAX) return 0;
    return static_cast<pid_t>(pid);
}

// Removes what saves of path killed half-way left behind: temporary files of path whose
// process no longer runs. Those of running processes (this one included) are theirs.
void removeLeftoverTemporaries(const std::string& path) {
    DIR* folder = opendir(folderOf(path).c_str());
    if (folder == nullptr) return;
    while (const dirent* entry = readdir(folder)) {
        const pid_t owner = temporaryOwner(entry->d_name, path);
        if (owner == 0 || owner == getpid()) continue;
        if (kill(owner, 0) == 0 || errno != ESRCH) continue;
        struct stat info {};
        if (fstatat(dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode))
            unlinkat(dirfd(folder), entry->d_name, 0);
    }
    closedir(folder);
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

std::size_t baseStart(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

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

bool writeAll(int fd, std::string_view bytes) {
    std::size_t limit = failAfter.exchange(SIZE_MAX);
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

}  // namespace

std::string replaceFile(const std::string& path, std::string_view bytes) {
    struct stat old {};
    bool hadOld = stat(path.c_str(), &old) == 0;
    if (hadOld && S_ISDIR(old.st_mode)) return "同じ名前のフォルダがあります";
    // The rename needs only the folder's permission; a file made read-only stays as it is.
    if (hadOld && S_ISREG(old.st_mode) && isWriteProtected(path, old.st_mode))
        return writeFailureReason(EACCES);
    removeLeftoverTemporaries(path);

    std::string tempPath;
    int fd = openTemporary(path, tempPath);
    if (fd < 0) {
        int error = errno;
        return error == ENOSPC || error == EDQUOT || error == EROFS || error == EACCES ||
                       error == EPERM
                   ? writeFailureReason(error)
                   : "一時ファイルを作れません";
    }
    auto fail = [&](const std::string& reason) {
        close(fd);
        unlink(tempPath.c_str());
        return reason;
    };
    if (hadOld) fchmod(fd, old.st_mode & 07777);
    if (!writeAll(fd, bytes)) return fail(writeFailureReason(errno));
    if (fsync(fd) != 0) return fail(writeFailureReason(errno));
    if (close(fd) != 0) {
        int error = errno;
        unlink(tempPath.c_str());
        return writeFailureReason(error);
    }
    if (rename(tempPath.c_str(), path.c_str()) != 0) {
        int error = errno;
        unlink(tempPath.c_str());
        if (error == EISDIR || error == ENOTEMPTY || error == EEXIST)
            return "同じ名前のフォルダがあります";
        return error == EACCES || error == EPERM || error == EROFS ? writeFailureReason(error)
                                                                   : "ファイルを置き換えられません";
    }
    // Make the rename itself durable; a failure here leaves a complete file either way.
    int folder = open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return {};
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

std::optional<std::string> readWholeFile(const std::string& path, std::size_t maxBytes,
                                         ReadFailure* failure) {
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
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return refuse(-1, errno == ENOENT || errno == ENOTDIR ? ReadFailure::Missing
                                                              : ReadFailure::Unreadable);
    }
    if (!S_ISREG(info.st_mode)) return refuse(-1, ReadFailure::NotRegularFile);
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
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

namespace testing {
void failNextWriteAfter(std::size_t bytes) { failAfter = bytes; }
}  // namespace testing

}  // namespace ledger
