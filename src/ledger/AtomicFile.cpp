#include "ledger/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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
        tempPath = path.substr(0, base) + "." + path.substr(base) + "." + std::to_string(getpid()) +
                   "-" + std::to_string(counter++) + ".tmp";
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

std::optional<std::string> readWholeFile(const std::string& path, bool* missing) {
    if (missing) *missing = false;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (missing) *missing = errno == ENOENT || errno == ENOTDIR;
        return std::nullopt;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return std::nullopt;
    }
    // One byte more than the size, so that a file read whole ends in a read of 0 bytes.
    std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t got = 0;
    while (true) {
        if (got == bytes.size()) bytes.resize(bytes.size() * 2);
        ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    bytes.resize(got);
    return bytes;
}

namespace testing {
void failNextWriteAfter(std::size_t bytes) { failAfter = bytes; }
}  // namespace testing

}  // namespace ledger
