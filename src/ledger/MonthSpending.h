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
// without, as the day's total line adds the rows it shows. Sums are taken in double
// precision and held in single, as the ledger's amounts are.
struct MonthSpending {
    int month = 0;
    int lastDay = 0;                       // the month-length rule (lastDayOfMonth)
    std::array<float, kDays> dayTotals{};  // days 1..lastDay
    std::array<bool, kDays> hasEntries{};  // a day with an amount other than 0
    float total = 0;                       // the month's days added up
    CategoryTotals categoryTotals{};       // by category number 1..categories
    float uncategorized = 0;               // no category, or a number beyond the list
};

// Months outside 1..12 have no days.
MonthSpending monthSpending(const LedgerState& state, int month);

// One row of the calendar: the days of the month from a Sunday (or the 1st) to the next
// Saturday (or the last day), and their total.
struct CalendarWeek {
    int firstDay = 0;
    int lastDay = 0;
    float total = 0;
    bool operator==(const CalendarWeek&) const = default;
};

// The weeks of the month in the given year, 4 to 6 of them.
std::vector<CalendarWeek> calendarWeeks(int year, const MonthSpending& spending);

// The spending target as the calendar holds it: the target's category (or all spending)
// over the target's period (targetApplies). A target of 0 or less counts as none, and so
// does one that names nothing.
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
