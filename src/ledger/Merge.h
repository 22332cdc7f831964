// Merging two versions of one ledger year, day by day and settings field by settings field.
//
// Three-way: base is the ledger as last read from or written to disk, mine the ledger in
// memory, theirs the files on disk now (changed by another computer or program):
//
//     LedgerFileContents mine = ledgerContents(state, categories);
//     MergeResult result = mergeLedgers(base, mine, theirs);
//     // show result.conflicts, collect one Choice per conflict, then
//     LedgerFileContents year = resolveConflicts(std::move(result), theirs, choices);
//     applyLedgerFiles(state, year);  // and year.categories into the category box
//
// Two-way, for a sync tool's conflict copy: mergeLedgerCopies(mine, copy). A copy of one
// file only takes the other file's part from mine (a data file copy: mine's settings and
// categories; a settings file copy: mine's days), so that only its own part can differ.
//
// The unit of a merge is a day: its ten rows (category numbers and amounts of rows 1..10,
// whatever the number of rows the window shows) and its memo, for the 366 days the data
// file holds (February 29 always among them). A day changed on one side only takes that
// side; the same change on both sides is no conflict; different changes on both sides are
// a conflict. Settings are merged by the fields of SettingsField in the same way.
//
// Two days are the same when their amounts, their memos and the category numbers of the
// rows that hold an amount are equal. A row without an amount is no entry: the category
// that showing a day pre-fills from the favourite rows, on a row left empty, is not a
// change. Amounts are compared as the file writes them (NaN as 0).
//
// base should be what the files held, parsed (readLedgerFiles, or parseLedgerData and
// parseLedgerSettings of the bytes written): then a re-read of unchanged files equals it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ledger/LedgerFiles.h"
#include "ledger/LedgerState.h"

namespace ledger {

// The parts of the state the two files hold, as LedgerFileContents: months 1..12, days
// 1..kDaysInMonth (rows 1..10 and the memo), the settings, the favourite rows, the name and
// the given category list. What the files do not hold (day 0, month 0, the days after the
// end of a month) stays zero.
LedgerFileContents ledgerContents(const LedgerState& m, const std::vector<std::string>& categories);

// One day of a year, as the data file holds it.
struct DayEntries {
    std::array<uint8_t, kRows> codes{};  // category number by row 1..10; [0] unused
    std::array<float, kRows> amounts{};  // amount by row 1..10; [0] unused
    std::string memo;
};

DayEntries dayEntries(const DayTable<uint8_t>& codes, const DayTable<float>& amounts,
                      const MemoTable& memos, int month, int day);
inline DayEntries dayEntries(const LedgerFileContents& year, int month, int day) {
    return dayEntries(year.itemCodes, year.itemAmounts, year.dayMemos, month, day);
}
// True when the two days are the same in the sense above.
bool sameDay(const DayEntries& a, const DayEntries& b);
// True when no row holds an amount and the memo is empty.
bool isEmptyDay(const DayEntries& day);

// The settings merged one by one. The target is one field: its period, its category and
// its amount belong together. A target for all spending stays for all spending when the
// category list of the merged year has another length.
enum class SettingsField : uint8_t {
    StartRows,     // startRowCount
    Target,        // targetPeriod, targetItem, targetAmount
    LeapYear,      // leapYear
    AutoLoad,      // autoLoad
    LedgerName,    // ledgerName (as the settings file holds it)
    ClosingDay,    // closingDay
    CurrencyUnit,  // currencyUnit
    FavoriteRows,  // favoriteCodes, all ten rows
    Categories,    // categories, the whole list
};
inline constexpr int kSettingsFieldCount = 9;

// One day or one settings field changed differently on the two sides.
struct MergeConflict {
    int month = 0;                                   // 1..12 for a day, 0 for a settings field
    int day = 0;                                     // 1..31 for a day
    SettingsField field = SettingsField::StartRows;  // for a settings field
    DayEntries mine;                                 // for a day: the day on each side
    DayEntries theirs;

    bool isDay() const { return month != 0; }
};

struct MergeResult {
    // Everything merged; a day or field in conflict holds mine's version.
    LedgerFileContents merged;
    // Days in date order, then settings fields in the order of SettingsField. For a
    // settings field each side's value is in the mine and theirs given to the merge.
    std::vector<MergeConflict> conflicts;
    // What merged takes from theirs outside the conflicts: the number of days, and
    // whether any settings field. Both 0 when merged is mine with conflicts aside.
    int daysFromTheirs = 0;
    bool settingsFromTheirs = false;
};

// The three-way merge described above.
MergeResult mergeLedgers(const LedgerFileContents& base, const LedgerFileContents& mine,
                         const LedgerFileContents& theirs);

// The two-way merge of a ledger with a copy of unknown history (a sync tool's conflict
// copy): a day empty on one side takes the other; days that differ and are both not empty
// are conflicts. A settings field that differs is a conflict.
MergeResult mergeLedgerCopies(const LedgerFileContents& mine, const LedgerFileContents& copy);

enum class Choice : uint8_t { Mine, Theirs };

// The final year: result.merged with each conflict i taken from the side choices[i] names
// (theirs is the theirs, or the copy, given to the merge). Conflicts without a choice keep
// mine. The target for all spending is kept for all spending as in the merge.
LedgerFileContents resolveConflicts(MergeResult result, const LedgerFileContents& theirs,
                                    std::span<const Choice> choices);

}  // namespace ledger
