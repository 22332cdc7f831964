#include "ledger/MonthSpending.h"

#include "ledger/Holidays.h"
#include "ledger/Numbers.h"
#include "ledger/TargetRule.h"

namespace ledger {

namespace {

constexpr int kSaturday = 6;

// The spending of one item of a day: every entry with a category (category 0) or one
// category's.
double itemOfDay(const LedgerState& state, int month, int day, int category) {
    double sum = 0;
    for (int r = 1; r <= kMaxRows; ++r) {
        const int code = state.itemCodes[month][day][r];
        if (category == 0 ? hasCategory(code) : code == category)
            sum += state.itemAmounts[month][day][r];
    }
    return sum;
}

}  // namespace

bool hasCategory(int code) { return code >= 1 && code <= kMaxCategories; }

MonthSpending monthSpending(const LedgerState& state, int month) {
    MonthSpending out;
    out.month = month;
    if (month < 1 || month > 12) return out;
    out.lastDay = lastDayOfMonth(state, month);
    std::array<double, kRows> byCategory{};
    double uncategorized = 0;
    double total = 0;
    for (int d = 1; d <= out.lastDay; ++d) {
        double categorized = 0;
        double without = 0;
        for (int r = 1; r <= kMaxRows; ++r) {
            const float amount = state.itemAmounts[month][d][r];
            if (amount == 0) continue;
            out.hasEntries[d] = true;
            const int code = state.itemCodes[month][d][r];
            if (hasCategory(code)) {
                categorized += amount;
                byCategory[code] += amount;
            } else {
                without += amount;
            }
        }
        out.dayTotals[d] = toSingle(categorized + without);
        out.dayCategorized[d] = toSingle(categorized);
        out.dayUncategorized[d] = toSingle(without);
        total += categorized;
        uncategorized += without;
    }
    for (int c = 1; c <= kMaxCategories; ++c) out.categoryTotals[c] = toSingle(byCategory[c]);
    out.uncategorized = toSingle(uncategorized);
    out.total = toSingle(total);
    return out;
}

std::vector<CalendarWeek> calendarWeeks(int year, const MonthSpending& spending) {
    std::vector<CalendarWeek> weeks;
    if (spending.lastDay < 1) return weeks;
    int first = 1;
    while (first <= spending.lastDay) {
        const int weekday = weekdayOf(year, spending.month, first);
        int last = first + (kSaturday - weekday);
        if (last > spending.lastDay) last = spending.lastDay;
        double total = 0;
        double uncategorized = 0;
        for (int d = first; d <= last; ++d) {
            total += spending.dayCategorized[d];
            uncategorized += spending.dayUncategorized[d];
        }
        weeks.push_back({first, last, toSingle(total), toSingle(uncategorized)});
        first = last + 1;
    }
    return weeks;
}

std::optional<TargetStatus> targetStatus(const LedgerState& state, const MonthSpending& spending) {
    if (!(state.targetAmount > 0)) return std::nullopt;
    const TargetApplies target = targetApplies(state);
    if (target.kind == TargetKind::None) return std::nullopt;
    const bool allSpending = target.kind == TargetKind::AllSpending;

    TargetStatus out;
    out.period = state.targetPeriod;
    out.allSpending = allSpending;
    out.category = target.category;
    out.amount = state.targetAmount;
    const int month = spending.month;
    switch (state.targetPeriod) {
        case TargetPeriod::Day:
            for (int d = 1; d <= spending.lastDay; ++d) {
                const float spent = allSpending
                                        ? spending.dayTotals[d]
                                        : toSingle(itemOfDay(state, month, d, out.category));
                if (spent > out.amount) {
                    out.daysOver[d] = true;
                    ++out.daysOverCount;
                }
            }
            out.exceeded = out.daysOverCount > 0;
            break;
        case TargetPeriod::Month:
            out.spent = allSpending ? spending.total : spending.categoryTotals[out.category];
            out.exceeded = out.spent > out.amount;
            break;
        case TargetPeriod::Year: {
            double spent = 0;
            for (int m = 1; m <= 12; ++m) {
                for (int d = 1; d <= lastDayOfMonth(state, m); ++d)
                    spent += itemOfDay(state, m, d, out.category);
            }
            out.spent = toSingle(spent);
            out.exceeded = out.spent > out.amount;
            break;
        }
    }
    return out;
}

}  // namespace ledger
