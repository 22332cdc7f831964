#include "ledger/MonthSpending.h"

#include "ledger/Holidays.h"
#include "ledger/Numbers.h"
#include "ledger/TargetRule.h"

namespace ledger {

namespace {

constexpr int kSaturday = 6;

int listedCategories(const LedgerState& state) {
    const int listed = static_cast<int>(state.categoryNames.size());
    return listed > kMaxCategories ? kMaxCategories : listed;
}

// The spending of one item of a day: all of it (category 0) or one category's.
double itemOfDay(const LedgerState& state, int month, int day, int category) {
    double sum = 0;
    for (int r = 1; r <= kMaxRows; ++r) {
        if (category == 0 || state.itemCodes[month][day][r] == category)
            sum += state.itemAmounts[month][day][r];
    }
    return sum;
}

}  // namespace

MonthSpending monthSpending(const LedgerState& state, int month) {
    MonthSpending out;
    out.month = month;
    if (month < 1 || month > 12) return out;
    out.lastDay = lastDayOfMonth(state, month);
    const int categories = listedCategories(state);
    std::array<double, kRows> byCategory{};
    double uncategorized = 0;
    double total = 0;
    for (int d = 1; d <= out.lastDay; ++d) {
        double day = 0;
        for (int r = 1; r <= kMaxRows; ++r) {
            const float amount = state.itemAmounts[month][d][r];
            if (amount == 0) continue;
            day += amount;
            out.hasEntries[d] = true;
            const int code = state.itemCodes[month][d][r];
            if (code >= 1 && code <= categories) {
                byCategory[code] += amount;
            } else {
                uncategorized += amount;
            }
        }
        out.dayTotals[d] = toSingle(day);
        total += day;
    }
    for (int c = 1; c <= categories; ++c) out.categoryTotals[c] = toSingle(byCategory[c]);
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
        for (int d = first; d <= last; ++d) total += spending.dayTotals[d];
        weeks.push_back({first, last, toSingle(total)});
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
