#include "ledger/Summaries.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "ledger/Numbers.h"

namespace ledger {

namespace {

int wholeNumber(double value) {
    const double rounded = roundHalfEven(value);
    return static_cast<int>(std::clamp(rounded, -1000.0, 1000.0));
}

bool inTable(double value, int last) { return value >= 0 && value <= last; }

void addWholeMonths(const LedgerState& state, int first, int last, std::vector<DayRange>& out) {
    for (int m = first; m <= last; ++m) out.push_back({1, lastDayOfMonth(state, m), m});
}

}  // namespace

int sumDayRange(const LedgerState& state, const DayRange& range, int rowCount,
                CategoryTotals& totals) {
    if (range.month < 0 || range.month >= kMonths) return rowCount;
    const int firstDay = std::max(range.firstDay, 0);
    const int lastDay = std::min(range.lastDay, kDays - 1);
    const int slots = std::clamp(rowCount, 0, kMaxRows);
    const auto& codes = state.itemCodes[range.month];
    const auto& amounts = state.itemAmounts[range.month];
    for (int r = 1; r <= slots; ++r) {
        for (int d = firstDay; d <= lastDay; ++d) {
            const int c = codes[d][r];
            if (c == 0 || c > kMaxCategories) continue;
            if (c > rowCount) rowCount = c;
            float sum = amounts[d][r] + totals[c];
            if (std::isinf(sum)) sum = sum > 0 ? FLT_MAX : -FLT_MAX;
            totals[c] = sum;
        }
    }
    return rowCount;
}

int sumDayRanges(const LedgerState& state, const std::vector<DayRange>& ranges, int rowCount,
                 CategoryTotals& totals) {
    for (const DayRange& range : ranges) rowCount = sumDayRange(state, range, rowCount, totals);
    return rowCount;
}

std::vector<DayRange> monthRanges(const LedgerState& state, int month) {
    return {{1, lastDayOfMonth(state, month), month}};
}

std::vector<DayRange> yearRanges(const LedgerState& state) {
    std::vector<DayRange> out;
    addWholeMonths(state, 1, 12, out);
    return out;
}

std::vector<DayRange> closingDayRanges(const LedgerState& state, int month) {
    const int previous = month - 1 == 0 ? 12 : month - 1;
    const int closingDay = state.closingDay;
    return {{closingDay, lastDayOfMonth(state, previous), previous}, {1, closingDay, month}};
}

std::optional<std::vector<DayRange>> dateRanges(const LedgerState& state,
                                                const DateRangeInput& input) {
    auto monthDays = [&state](double month) { return state.daysInMonth[wholeNumber(month)]; };
    if (!inTable(input.startMonth, 12)) return std::nullopt;
    if (!inTable(input.startDay, monthDays(input.startMonth))) return std::nullopt;
    if (!inTable(input.endMonth, 12)) return std::nullopt;
    if (!inTable(input.endDay, monthDays(input.endMonth))) return std::nullopt;

    const int m1 = wholeNumber(input.startMonth);
    const int d1 = wholeNumber(input.startDay);
    const int m2 = wholeNumber(input.endMonth);
    const int d2 = wholeNumber(input.endDay);
    // The months in between are counted from the rounded month numbers, so that a typed
    // fraction ("2.5") neither skips nor repeats a month.
    const int diff = m2 - m1;

    std::vector<DayRange> out;
    if (diff == 0) {
        out.push_back({d1, d2, m1});
        return out;
    }
    out.push_back({d1, lastDayOfMonth(state, m1), m1});
    out.push_back({1, d2, m2});
    if (diff > 0) {
        addWholeMonths(state, m1 + 1, m2 - 1, out);
    } else {
        addWholeMonths(state, m1 + 1, 12, out);
        addWholeMonths(state, 1, m2 - 1, out);  // none when the end month is 0
    }
    return out;
}

std::string monthMemoDigest(const LedgerState& state, int month) {
    std::string digest;
    if (month < 1 || month > 12) return digest;
    for (int d = 1; d <= state.daysInMonth[month]; ++d) {
        const std::string& memo = state.dayMemos[month][d];
        if (memo.empty()) continue;
        digest += std::to_string(d);
        digest += "日\r\n";
        digest += memo;
        digest += "\r\n";
    }
    return digest;
}

}  // namespace ledger
