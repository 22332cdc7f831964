// Adding imported transactions to the day rows. Each transaction's amount goes to its
// category's row of its day: a category already on the day gets the sum (its first row);
// a new one takes the day's first free row slot (neither a category nor an amount), of the
// ten a day has whatever number of rows the window shows. A transaction does not fit, with
// the reason, when its day is not in the ledger's year, its category is not one of the
// ledger's, the ten slots are all taken by other entries, or the day's total of the
// category (or the row) would no longer be an exact whole number of yen in single
// precision. planImport tells all of that before anything is added, on the same rules.
#pragma once

#include <string_view>
#include <vector>

#include "ledger/LedgerFiles.h"
#include "ledger/LedgerState.h"

namespace ledger {

// The largest whole amount single precision holds exactly, and with it every whole number
// below: a day's category total of imported yen stays within it.
inline constexpr long long kMaxExactAmount = 16'777'216;

// True when `existing` plus `added` is a whole number that single precision holds exactly
// (|total| ≤ kMaxExactAmount); false for an existing amount with a fraction.
bool sumStaysExact(double existing, long long added);

struct ImportEntry {
    int month = 0;         // 1..12
    int day = 0;           // 1..the month's last day (the month-length rule of the ledger)
    int category = 0;      // the ledger's category number, 1..the number of categories
    long long amount = 0;  // whole yen; a refund is negative
};

enum class ImportMiss {
    None,            // fits
    NoSuchDay,       // the date is not a day of the ledger's year
    NoSuchCategory,  // the number is not one of the ledger's categories
    DayFull,         // the day's ten rows are all taken by other entries
    NotExact,        // the day's total of the category would pass kMaxExactAmount
    NotWhole,        // the category's amount on that day already has a fraction of a yen
};

// The reason the import window shows; empty for None.
std::string_view importMissReason(ImportMiss miss);

// Where one transaction goes: its row 1..10, or the reason it does not fit (row 0).
struct ImportPlacement {
    ImportMiss miss = ImportMiss::None;
    int row = 0;
    bool newRow = false;  // the category was not on the day before (a free slot taken)
    bool fits() const { return miss == ImportMiss::None; }
    bool operator==(const ImportPlacement&) const = default;
};

// The placement of each entry, in order, as importIntoDays would place them: the entries
// before it count (two of one new category on a day share the row the first one takes).
// Nothing is changed.
std::vector<ImportPlacement> planImport(const LedgerState& state,
                                        const std::vector<ImportEntry>& entries);
std::vector<ImportPlacement> planImport(const LedgerFileContents& contents,
                                        const std::vector<ImportEntry>& entries);

// Adds each entry that fits and returns the placements (planImport's). The state's data
// becomes unsaved when something was added.
std::vector<ImportPlacement> importIntoDays(LedgerState& state,
                                            const std::vector<ImportEntry>& entries);
std::vector<ImportPlacement> importIntoDays(LedgerFileContents& contents,
                                            const std::vector<ImportEntry>& entries);

// The last row slot of the day that holds a category or an amount, 0 for an empty day: the
// rows the window has to show for the day to show all of its entries.
int lastUsedRow(const LedgerState& state, int month, int day);

}  // namespace ledger
