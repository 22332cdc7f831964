// The three files of a ledger in the working directory: the data file
// ledgerName + ".kzd", the settings file ledgerName + "_L" and the startup file "M_sys".
// Records end in CR LF, text fields stand in double quotes, text is CP932.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/AtomicFile.h"
#include "ledger/LedgerNames.h"
#include "ledger/LedgerState.h"

namespace ledger {

inline constexpr const char* kDataSuffix = ".kzd";
inline constexpr const char* kSettingsSuffix = "_L";
inline constexpr const char* kStartupFileName = "M_sys";
// The import memory beside the two ledger files, written with them as one unit once a
// statement was imported (see LedgerState::importMemory).
inline constexpr const char* kImportSuffix = "_I";
inline constexpr int kDataRecords = 366;

// Files larger than these are refused before they are read, and never written: far
// beyond any real ledger (a year of memos of several thousand characters each is a few
// megabytes).
inline constexpr std::size_t kMaxDataFileBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMaxSettingsFileBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMaxImportFileBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMaxStartupFileBytes = std::size_t{64} << 10;
// A ledger name is as long as a file name may be (255 bytes) with ".kzd" after it.
inline constexpr std::size_t kMaxLedgerNameBytes = 255 - 4;

// Why a file could not be read or written. record is the 1-based record (line) number,
// 0 when the whole file is meant.
struct FileError {
    std::string file;
    int record = 0;
    std::string reason;  // Japanese, for the user
};

struct SaveResult {
    bool ok = false;
    FileError error;                  // set when !ok
    bool charactersReplaced = false;  // some characters could not be held by CP932 ("?")
    // After a ledger save: the bytes of each file written, for what is known to be on disk
    // (also after a failure that left the new file in place).
    std::optional<std::string> dataBytes;
    std::optional<std::string> settingsBytes;
    std::optional<std::string> importBytes;  // when the import memory was written
};

// Everything the two ledger files hold, read and checked completely.
struct LedgerFileContents {
    DayTable<uint8_t> itemCodes{};
    DayTable<float> itemAmounts{};
    MemoTable dayMemos;  // no "{}", as in LedgerState
    uint8_t startRowCount = 0;
    TargetPeriod targetPeriod = TargetPeriod::Day;
    uint8_t targetItem = 0;
    float targetAmount = 0;
    uint8_t leapYear = 0;
    uint8_t autoLoad = 0;
    std::string ledgerName;
    uint8_t closingDay = 0;
    std::string currencyUnit;
    std::array<uint8_t, kRows> favoriteCodes{};
    std::vector<std::string> categories;  // 1..kMaxCategories names, in list order
    std::string importMemory;             // the import memory file's text; empty when there is none
};

struct LedgerReadResult {
    std::unique_ptr<LedgerFileContents> contents;  // null on failure
    FileError error;
    std::string dataBytes;  // the files as read, for what is known to be on disk
    std::string settingsBytes;
    std::string importBytes;  // empty when the ledger has no import memory file
};

struct StartupFile {
    uint8_t autoLoad = 0;
    std::string ledgerName;
};

struct StartupReadResult {
    std::optional<StartupFile> file;  // empty when missing or malformed
    bool missing = false;             // the file does not exist
    FileError error;                  // set when it exists but cannot be read
};

// Replaces file by bytes crash-safely; replaced tells that some characters became "?".
SaveResult saveFileBytes(const std::string& file, const std::string& bytes, bool replaced = false);

// Writes the data file ledgerName + ".kzd" (data), the settings file ledgerName + "_L"
// from the settings, favoriteCodes and the category list (settings), or both, crash-safely.
// Both are written as one unit (replaceFiles): neither old file is replaced until both new
// ones are complete and on disk, and a save cut off between the two renames is finished
// by the next read or save of the ledger, through the journal "." + ledgerName +
// ".kzd.journal" that lies beside them until both are in place. Nothing is written when
// either file is refused. On success the flags of the files written become 0; after any
// failure both stay as they were.
SaveResult saveLedgerFiles(LedgerState& m, const std::vector<std::string>& categories,
                           bool data = true, bool settings = true);

// The same save in three steps, so that the slow part can run on another thread while the
// ledger is left alone: prepareLedgerSave makes the files' bytes (CP932) and notes what is
// refused; writePreparedSave checks and writes them, touching nothing of the ledger (any
// thread); finishLedgerSave then clears the flags of the files written. The data file's
// bytes are made in the memory handed in (a string's, so that a large ledger is formatted
// again without asking the system for new memory); a save that worked moves them into
// its result, one that failed leaves them in the prepared file.
struct PreparedFile {
    std::string name;
    const char* fault = nullptr;  // why it is refused before its size is known
    std::string bytes;            // CP932, when not refused
    bool replaced = false;        // some characters were written as "?"
};
struct PreparedSave {
    std::optional<PreparedFile> data;
    std::optional<PreparedFile> settings;
    // With the data file, when the ledger has an import memory: written in the same unit.
    std::optional<PreparedFile> imports;
};
PreparedSave prepareLedgerSave(const LedgerState& m, const std::vector<std::string>& categories,
                               bool data = true, bool settings = true, std::string memory = {});
SaveResult writePreparedSave(PreparedSave& save);
void finishLedgerSave(LedgerState& m, const SaveResult& saved);

// The data file alone; on success dataDirty becomes 0.
SaveResult saveLedgerData(LedgerState& m);

// The settings file alone; on success settingsDirty becomes 0.
SaveResult saveLedgerSettings(LedgerState& m, const std::vector<std::string>& categories);

// Whether a read follows a symbolic link. The ledger's own files may be links the user
// made (a ledger kept elsewhere); a file that came from elsewhere (a sync tool's conflict
// copy, a backup) is read only as a regular file of that very name, as a sync tool can
// bring a link to anywhere.
enum class FollowLinks : uint8_t { Yes, No };

// The reason for the user why a read failed ("ファイルが大きすぎます", ...).
const char* readFailureReason(ReadFailure failure);

// Reads one file of a ledger of at most maxBytes (kMaxDataFileBytes or
// kMaxSettingsFileBytes): a larger one is refused by its size, before it is read. False
// with error (the file, the reason for the user) when it cannot be read.
bool readLedgerFile(const std::string& file, std::size_t maxBytes, std::string& bytes,
                    FileError& error, FollowLinks links = FollowLinks::Yes);

// Reads and checks name + ".kzd" and name + "_L" and, where there is one, reads the import
// memory name + "_I" (a regular file itself, no link followed; its text is checked by the
// caller, who knows its format), after finishing a save of the two that
// was cut off half-way. Nothing in memory is touched.
LedgerReadResult readLedgerFiles(const std::string& name);
// The same for a data file and a settings file of any names (a backup pair).
// importFile: the import memory read with them when it exists (empty: none).
LedgerReadResult readLedgerFilePair(const std::string& dataFile, const std::string& settingsFile,
                                    FollowLinks links = FollowLinks::Yes,
                                    const std::string& importFile = {});

// Puts read files into the block: months 1..12, days 1..daysInMonth(m), the settings,
// favoriteCodes, ledgerName and lastCategoryIndex. Day 0, month 0, viewMode, rowCount,
// selectedRow and the dirty flags stay as they are. The categories are the caller's.
void applyLedgerFiles(LedgerState& m, const LedgerFileContents& contents);
// The same, taking the memos and the category list over instead of copying them; the
// contents keep only what is not text.
void applyLedgerFiles(LedgerState& m, LedgerFileContents&& contents);

// Reads the startup file, after finishing every save of the working directory that was
// cut off half-way (finishInterruptedReplacements), so that nothing read after the start
// sees a ledger's two files half replaced.
StartupReadResult readStartupFile();
SaveResult writeStartupFile(uint8_t autoLoad, const std::string& ledgerName);

// What a start reads before it shows anything: the startup file and, when the start opens
// a ledger (givenLedger, or the startup file's automatic load), that ledger's two files. A
// start can have them read on another thread while its window is built.
struct StartFiles {
    StartupReadResult startup;
    std::string ledgerName;                  // of the files read
    std::optional<LedgerReadResult> ledger;  // when a ledger is to be opened
};
StartFiles readStartFiles(const std::optional<std::string>& givenLedger);

// The byte forms, for the writers and readers above, tests, benchmarks and fuzzing. A large
// data file is made by a few threads at once; the second form into out.
std::string formatLedgerData(const LedgerState& m, bool* replaced = nullptr);
void formatLedgerData(const LedgerState& m, std::string& out, bool* replaced = nullptr);
std::string formatLedgerSettings(const LedgerState& m, const std::vector<std::string>& categories,
                                 bool* replaced = nullptr);
// The same as UTF-8 text, before the conversion to CP932; the second form into out.
std::string formatLedgerDataText(const LedgerState& m);
void formatLedgerDataText(const LedgerState& m, std::string& out);
std::string formatLedgerSettingsText(const LedgerState& m,
                                     const std::vector<std::string>& categories);
std::string formatStartupFile(uint8_t autoLoad, const std::string& ledgerName,
                              bool* replaced = nullptr);
// Each parser fills only its own part of *out; error.file is left for the caller.
bool parseLedgerData(std::string_view bytes, LedgerFileContents& out, FileError& error);
bool parseLedgerSettings(std::string_view bytes, LedgerFileContents& out, FileError& error);
bool parseStartupFile(std::string_view bytes, StartupFile& out, FileError& error);

// True when the data file or the settings file of a ledger of this name exists, or a save
// of it that could not be finished.
bool ledgerFilesExist(const std::string& name);

}  // namespace ledger
