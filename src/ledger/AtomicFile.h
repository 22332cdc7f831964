// Crash-safe replacement of a file: the bytes go to a temporary file in the same
// folder, are flushed to disk and the temporary file is renamed over the old one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ledger {

// Returns an empty text on success, otherwise why it failed (the old file is intact).
// An existing file the user cannot write is not replaced, and one without any write
// permission is not replaced even for root. Temporary files that earlier saves of path
// left behind (of processes that no longer run) are removed first.
std::string replaceFile(const std::string& path, std::string_view bytes);

enum class ReadFailure { None, Missing, Unreadable, NotRegularFile, TooLarge };

// Reads a whole regular file of at most maxBytes; empty when it cannot be read, with
// *failure saying why. A FIFO, a device or a folder is refused without waiting for it.
std::optional<std::string> readWholeFile(const std::string& path, std::size_t maxBytes = SIZE_MAX,
                                         ReadFailure* failure = nullptr);

// True when the file system of path's folder can hold a file of path's name, and the
// temporary file replaceFile writes beside it (whose name is longer).
bool nameFitsFileSystem(const std::string& path);

// True when something (a file, a folder) of this name exists.
bool pathExists(const std::string& path);

namespace testing {
// Makes the next replaceFile fail after writing this many bytes of its temporary file.
void failNextWriteAfter(std::size_t bytes);
}  // namespace testing

}  // namespace ledger
