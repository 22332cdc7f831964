// The three files of a ledger in the working directory: the data file
// LedgerName + ".kzd", the settings file LedgerName + "_L" and the startup file "M_sys".
// Records end in CR LF, text fields stand in double quotes, text is CP932.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/Module1.h"

namespace ledger {

inline constexpr const char* kDataSuffix = ".kzd";
inline constexpr const char* kSettingsSuffix = "_L";
inline constexpr const char* kStartupFileName = "M_sys";
inline constexpr int kDataRecords = 366;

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
};

// Everything the two ledger files hold, read and checked completely.
struct LedgerFileContents {
    DayTable<uint8_t> ItemCodes{};
    DayTable<float> ItemAmounts{};
    MemoTable DayMemos{};
    uint8_t StartRowCount = 0;
    uint8_t TargetPeriod = 0;
    uint8_t TargetItem = 0;
    float TargetAmount = 0;
    uint8_t LeapYear = 0;
    uint8_t AutoLoad = 0;
    std::string LedgerName;
    uint8_t ClosingDay = 0;
    std::string CurrencyUnit;
    std::array<uint8_t, kRows> FavoriteCodes{};
    std::vector<std::string> Categories;  // 1..kMaxCategories names, in list order
};

struct LedgerReadResult {
    std::unique_ptr<LedgerFileContents> contents;  // null on failure
    FileError error;
};

struct StartupFile {
    uint8_t AutoLoad = 0;
    std::string LedgerName;
};

struct StartupReadResult {
    std::optional<StartupFile> file;  // empty when missing or malformed
    bool missing = false;             // the file does not exist
    FileError error;                  // set when it exists but cannot be read
};

// Writes LedgerName + ".kzd" crash-safely; on success DataDirty becomes 0.
SaveResult SaveLedgerData(Module1& m);

// Writes LedgerName + "_L" from the settings, FavoriteCodes and the category list;
// on success SettingsDirty becomes 0.
SaveResult SaveLedgerSettings(Module1& m, const std::vector<std::string>& categories);

// Reads and checks name + ".kzd" and name + "_L". Nothing in memory is touched.
LedgerReadResult ReadLedgerFiles(const std::string& name);

// Puts read files into the block: months 1..12, days 1..DaysInMonth(m), the settings,
// FavoriteCodes, LedgerName and LastCategoryIndex. Day 0, month 0, ViewMode, RowCount,
// SelectedRow and the dirty flags stay as they are. The categories are the caller's.
void ApplyLedgerFiles(Module1& m, const LedgerFileContents& contents);

StartupReadResult ReadStartupFile();
SaveResult WriteStartupFile(uint8_t autoLoad, const std::string& ledgerName);

// The byte forms, for the writers and readers above, tests, benchmarks and fuzzing.
std::string FormatLedgerData(const Module1& m, bool* replaced = nullptr);
std::string FormatLedgerSettings(const Module1& m, const std::vector<std::string>& categories,
                                 bool* replaced = nullptr);
std::string FormatStartupFile(uint8_t autoLoad, const std::string& ledgerName,
                              bool* replaced = nullptr);
// Each parser fills only its own part of *out; error.file is left for the caller.
bool ParseLedgerData(std::string_view bytes, LedgerFileContents& out, FileError& error);
bool ParseLedgerSettings(std::string_view bytes, LedgerFileContents& out, FileError& error);
bool ParseStartupFile(std::string_view bytes, StartupFile& out, FileError& error);

// Characters a ledger name may not hold: it names files in the working directory.
inline constexpr std::string_view kNameForbiddenCharacters = "\"*+,/:<>?\\|";
// True when name holds none of kNameForbiddenCharacters and no control character.
bool IsUsableLedgerName(std::string_view name);

}  // namespace ledger
