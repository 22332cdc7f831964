// The summing behind the summaries: per-category totals over spans of days, worked out on
// the ledger tables alone. The main window lays the totals into its rows and adds the rows
// that a pass asks for.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "ledger/LedgerState.h"

namespace ledger {

// Totals by category number 1..10, in single precision; [0] stays 0.
using CategoryTotals = std::array<float, kRows>;

// Days firstDay..lastDay of one month, both included; no day when firstDay > lastDay.
struct DayRange {
    int firstDay = 0;
    int lastDay = 0;
    int month = 0;
    bool operator==(const DayRange&) const = default;
};

// One summing pass. The row slots 1..rowCount (the count at the start of the pass) are
// scanned, each over the days of the range in order. An entry whose category number is
// above the current row count raises the row count to that number, so that its row
// exists; the slots of rows added that way are scanned only by later passes. Each entry
// is added into totals[category] in single precision (amount + total). Returns the row
// count the pass ends with.
//
// Nothing outside the tables is read: days beyond 0..31 and months beyond 0..12 hold no
// entries, and a category number above 10 (only a damaged file holds one) is not summed
// and adds no row. A total beyond the single range stays at the largest single value.
int sumDayRange(const LedgerState& state, const DayRange& range, int rowCount,
                CategoryTotals& totals);

// The passes in their order; returns the row count after the last one.
int sumDayRanges(const LedgerState& state, const std::vector<DayRange>& ranges, int rowCount,
                 CategoryTotals& totals);

// The monthly summary: day 1 through the month's summing length (lastDayOfMonth).
std::vector<DayRange> monthRanges(const LedgerState& state, int month);

// The yearly summary: January through December, each month whole.
std::vector<DayRange> yearRanges(const LedgerState& state);

// The closing-day summary of a month: the previous month (December before January) from
// the closing day through its last day, then the month from day 1 through the closing
// day. The closing day thus belongs to two consecutive periods.
std::vector<DayRange> closingDayRanges(const LedgerState& state, int month);

// The numeric values of the four date boxes of the date-range panel, as typed.
struct DateRangeInput {
    double startMonth = 0;
    double startDay = 0;
    double endMonth = 0;
    double endDay = 0;
};

// The passes from the start date through the end date, or nothing when the dates fail the
// check (each month 0..12, each day 0..daysInMonth of its rounded month, so February has
// 29 days and month 0 only day 0). An end month before the start month wraps round the end
// of the ledger year: the start month, the end month, the months after the start month
// through December, then January up to the month before the end month. Months and days
// are the typed values rounded to whole numbers, halves to even.
std::optional<std::vector<DayRange>> dateRanges(const LedgerState& state,
                                                const DateRangeInput& input);

// The memos of a month in one text: for each day 1..daysInMonth(month) (February 29 in
// any year) with a memo, the day number, "日", CR LF, the memo and CR LF.
std::string monthMemoDigest(const LedgerState& state, int month);

}  // namespace ledger
