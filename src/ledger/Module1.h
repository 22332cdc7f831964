// The shared state block of one ledger year: tables, settings and view state.
// A plain structure with public fields; the windows read and write it directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ledger {

inline constexpr int kMonths = 13;  // month 0..12 (0 is scratch)
inline constexpr int kDays = 32;    // day 0..31 (0 is scratch of the summaries)
inline constexpr int kRows = 11;    // row 0..10 (0 unused)
inline constexpr int kMaxRows = 10;
inline constexpr int kMinRows = 5;
inline constexpr int kMaxCategories = 10;

// Flags of 16 bits hold -1 for yes and 0 for no.
inline constexpr int16_t kYes = -1;
inline constexpr int16_t kNo = 0;

template <typename T>
using DayTable = std::array<std::array<std::array<T, kRows>, kDays>, kMonths>;
using MemoTable = std::array<std::array<std::string, kDays>, kMonths>;

struct Module1 {
    DayTable<uint8_t> ItemCodes{};               // category number per (month, day, row); 0 = none
    DayTable<float> ItemAmounts{};               // amount per (month, day, row); 0 = empty
    MemoTable DayMemos{};                        // memo per (month, day), UTF-8
    std::array<uint8_t, kMonths> DaysInMonth{};  // February counted as 29; [0] stays 0
    std::array<uint8_t, kRows> FavoriteCodes{};  // by row number 1..10; 0 or the row number

    uint8_t SelectedRow = 0;
    uint8_t RowCount = 0;
    uint8_t LastCategoryIndex = 0;
    uint8_t TargetPeriod = 0;  // 0 one day, 1 one month, 2 one year
    uint8_t TargetItem = 0;    // 0-based category index; LastCategoryIndex + 1 = all spending
    float TargetAmount = 0;
    std::string CurrencyUnit;
    uint8_t LeapYear = 0;
    uint8_t AutoLoad = 0;
    uint8_t StartRowCount = 0;
    uint8_t ClosingDay = 0;
    std::string LedgerName;
    uint8_t ViewMode = 0;  // 1 one day, 2 month summary, 3 yearly summary
    int16_t DataDirty = 0;
    int16_t SettingsDirty = 0;
    uint8_t LedgerLoaded = 0;
};

inline constexpr std::array<uint8_t, kMonths> kDaysInMonth = {0,  31, 29, 31, 30, 31, 30,
                                                              31, 31, 30, 31, 30, 31};

// Fills DaysInMonth(1..12) with 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31.
void FillDaysInMonth(Module1& m);

// The month-length rule: 28 for February when LeapYear is 0, DaysInMonth(month) otherwise.
// Months outside 1..12 have no days (0).
int LastDayOfMonth(const Module1& m, int month);

}  // namespace ledger
