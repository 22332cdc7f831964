// The state of one ledger year: tables, settings and view state. A plain structure with
// public fields; the windows read and write it directly and meet in it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ledger {

inline constexpr int kMonths = 13;  // month 0..12 (0 is scratch)
inline constexpr int kDays = 32;    // day 0..31 (0 is scratch of the summaries)
inline constexpr int kRows = 11;    // row 0..10 (0 unused)
inline constexpr int kMaxRows = 10;
inline constexpr int kMinRows = 5;
inline constexpr int kMaxCategories = 10;

// What the main window's rows show; no file stores it. A date-range summary keeps the view
// it was asked from.
enum class ViewMode : uint8_t {
    Day = 1,    // one day; both date boxes filled
    Month = 2,  // a month-long summary; the day box empty
    Year = 3,   // the yearly summary; both date boxes empty, the month's commands off
};

// The span a spending target covers; the numbers are those of the settings file.
enum class TargetPeriod : uint8_t {
    Day = 0,
    Month = 1,
    Year = 2,
};

template <typename T>
using DayTable = std::array<std::array<std::array<T, kRows>, kDays>, kMonths>;
using MemoTable = std::array<std::array<std::string, kDays>, kMonths>;

struct LedgerState {
    DayTable<uint8_t> itemCodes{};  // category number per (month, day, row); 0 = none
    DayTable<float> itemAmounts{};  // amount per (month, day, row); 0 = empty
    // No "{}" on the memos: every string starts empty anyway, and clang 14 crashes on the
    // braces for a local LedgerState.
    MemoTable dayMemos;                          // memo per (month, day), UTF-8
    std::array<uint8_t, kMonths> daysInMonth{};  // February counted as 29; [0] stays 0
    std::array<uint8_t, kRows> favoriteCodes{};  // by row number 1..10; 0 or the row number

    std::vector<std::string> categoryNames;  // the category list, UTF-8; number n is [n - 1]

    uint8_t selectedRow = 0;
    uint8_t rowCount = 0;
    uint8_t lastCategoryIndex = 0;
    TargetPeriod targetPeriod = TargetPeriod::Day;
    uint8_t targetItem = 0;  // a position in the categories, then all spending (TargetRule.h)
    float targetAmount = 0;
    std::string currencyUnit;
    uint8_t leapYear = 0;
    uint8_t autoLoad = 0;
    uint8_t startRowCount = 0;
    uint8_t closingDay = 0;
    std::string ledgerName;
    ViewMode viewMode = ViewMode::Day;
    bool dataDirty = false;      // entries or memos changed since the last save
    bool settingsDirty = false;  // settings changed since the last save
    // A ledger's files were read, or a new ledger was confirmed in the settings; a new ledger
    // clears it until then. It says nothing of the window's commands, which stay enabled.
    bool ledgerLoaded = false;
};

// Copies the settings that stay with a ledger from year to year: the start rows, the target,
// auto-load, the closing day, the currency word and the favourite rows. To and From are a
// LedgerState or anything with fields of the same names (the contents of read files).
template <typename To, typename From>
void copyYearSettings(To& to, const From& from) {
    to.startRowCount = from.startRowCount;
    to.targetPeriod = from.targetPeriod;
    to.targetItem = from.targetItem;
    to.targetAmount = from.targetAmount;
    to.autoLoad = from.autoLoad;
    to.closingDay = from.closingDay;
    to.currencyUnit = from.currencyUnit;
    for (int row = 1; row <= kMaxRows; ++row) to.favoriteCodes[row] = from.favoriteCodes[row];
}

inline constexpr std::array<uint8_t, kMonths> kDaysInMonth = {0,  31, 29, 31, 30, 31, 30,
                                                              31, 31, 30, 31, 30, 31};

// Fills daysInMonth(1..12) with 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31.
void fillDaysInMonth(LedgerState& m);

// The month-length rule: 28 for February when leapYear is 0, daysInMonth(month) otherwise.
// Months outside 1..12 have no days (0).
int lastDayOfMonth(const LedgerState& m, int month);

}  // namespace ledger
