// What a month calendar and a printed month show of the ledger: the spending of each day,
// the weeks from Sunday to Saturday with their totals, the month's totals per category and
// the spending target held against the days, the month or the year.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "ledger/LedgerState.h"
#include "ledger/Summaries.h"

namespace ledger {

// A month's spending. A day's total is every entry of its ten rows, with a category or
// without, as the day's total line adds the rows it shows. The month's total counts as the
// summaries do: the entries with a category number (1..10, one beyond the list included);
// an entry without one is counted apart, in uncategorized. Sums are taken in double
// precision and held in single, as the ledger's amounts are.
struct MonthSpending {
    int month = 0;
    int lastDay = 0;                              // the month-length rule (lastDayOfMonth)
    std::array<float, kDays> dayTotals{};         // days 1..lastDay, every entry
    std::array<float, kDays> dayCategorized{};    // the day's entries with a category
    std::array<float, kDays> dayUncategorized{};  // the day's entries without one
    std::array<bool, kDays> hasEntries{};         // a day with an amount other than 0
    float total = 0;                              // the entries with a category
    CategoryTotals categoryTotals{};              // by category number 1..10
    float uncategorized = 0;                      // no category (0, or a number above 10)
};

// Whether an entry of this category number counts in a category's total (1..10), as the
// summaries count it.
bool hasCategory(int code);

// Months outside 1..12 have no days.
MonthSpending monthSpending(const LedgerState& state, int month);

// One row of the calendar: the days of the month from a Sunday (or the 1st) to the next
// Saturday (or the last day), their total as the month's is counted and, apart, their
// entries without a category.
struct CalendarWeek {
    int firstDay = 0;
    int lastDay = 0;
    float total = 0;
    float uncategorized = 0;
    bool operator==(const CalendarWeek&) const = default;
};

// The weeks of the month in the given year, 4 to 6 of them.
std::vector<CalendarWeek> calendarWeeks(int year, const MonthSpending& spending);

// The spending target as the calendar holds it: the target's category (or all spending)
// over the target's period (targetApplies), as the main window holds it: all spending of a
// day is the day's total, of a month or the year the total of the entries with a category,
// as the summaries count it. A target of 0 or less counts as none, and so does one that
// names nothing.
struct TargetStatus {
    TargetPeriod period = TargetPeriod::Day;
    bool allSpending = false;
    int category = 0;  // the category number when not allSpending
    float amount = 0;  // the target
    // Day: the days of the month over the target; month and year: the period's spending.
    std::array<bool, kDays> daysOver{};
    int daysOverCount = 0;
    float spent = 0;
    bool exceeded = false;  // day: any day over; month, year: spent > amount
};

std::optional<TargetStatus> targetStatus(const LedgerState& state, const MonthSpending& spending);

}  // namespace ledger
