// Crash-safe replacement of a file: the bytes go to a temporary file in the same
// folder, are flushed to disk and the temporary file is renamed over the old one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ledger {

// Returns an empty text on success, otherwise why it failed (the old file is intact).
std::string replaceFile(const std::string& path, std::string_view bytes);

// True when the file system of path's folder can hold a file of path's name, and the
// temporary file replaceFile writes beside it (whose name is longer).
bool nameFitsFileSystem(const std::string& path);

// True when something (a file, a folder) of this name exists.
bool pathExists(const std::string& path);

// Reads a whole file; empty when it cannot be opened. *missing tells whether it
// does not exist.
std::optional<std::string> readWholeFile(const std::string& path, bool* missing = nullptr);

namespace testing {
// Makes the next replaceFile fail after writing this many bytes of its temporary file.
void failNextWriteAfter(std::size_t bytes);
}  // namespace testing

}  // namespace ledger
