#include "ledger/ImportIntoDays.h"

#include <algorithm>
#include <cmath>

namespace ledger {
namespace {

constexpr std::string_view kNoSuchDay = "家計簿の年にない日付です";
constexpr std::string_view kNoSuchCategory = "家計簿の項目ではありません";
constexpr std::string_view kDayFull = "その日の10行がほかの記入でうまっています";
constexpr std::string_view kNotExact =
    "その日のこの項目の合計が16,777,216を超え、正確に記録できません";
constexpr std::string_view kNotWhole = "その日のこの項目の金額に1円未満の端数があります";

struct Tables {
    DayTable<uint8_t>& codes;
    DayTable<float>& amounts;
    int categoryCount;
    bool leapYear;
};

bool isLedgerDay(const Tables& t, int month, int day) {
    if (month < 1 || month > 12 || day < 1) return false;
    const int last = month == 2 && !t.leapYear ? 28 : kDaysInMonth[month];
    return day <= last;
}

ImportPlacement place(Tables& t, const ImportEntry& e) {
    if (!isLedgerDay(t, e.month, e.day)) return {ImportMiss::NoSuchDay};
    if (e.category < 1 || e.category > t.categoryCount) return {ImportMiss::NoSuchCategory};
    auto& codes = t.codes[e.month][e.day];
    auto& amounts = t.amounts[e.month][e.day];
    int row = 0;
    double categoryTotal = 0;
    for (int r = 1; r <= kMaxRows; ++r) {
        if (codes[r] != e.category) continue;
        if (row == 0) row = r;
        categoryTotal += amounts[r];
    }
    if (row > 0) {
        const double rowAmount = amounts[row];
        if (rowAmount != std::floor(rowAmount) || categoryTotal != std::floor(categoryTotal))
            return {ImportMiss::NotWhole};
        if (!sumStaysExact(rowAmount, e.amount) || !sumStaysExact(categoryTotal, e.amount))
            return {ImportMiss::NotExact};
        amounts[row] = static_cast<float>(rowAmount + static_cast<double>(e.amount));
        return {ImportMiss::None, row, false};
    }
    if (!sumStaysExact(0, e.amount)) return {ImportMiss::NotExact};
    for (int r = 1; r <= kMaxRows; ++r) {
        if (codes[r] != 0 || amounts[r] != 0) continue;
        codes[r] = static_cast<uint8_t>(e.category);
        amounts[r] = static_cast<float>(e.amount);
        return {ImportMiss::None, r, true};
    }
    return {ImportMiss::DayFull};
}

// Places every entry on the tables given, which a plan takes as a copy.
std::vector<ImportPlacement> placeAll(Tables& t, const std::vector<ImportEntry>& entries) {
    std::vector<ImportPlacement> out;
    out.reserve(entries.size());
    for (const ImportEntry& e : entries) out.push_back(place(t, e));
    return out;
}

int countOf(std::size_t categories) {
    return static_cast<int>(std::min<std::size_t>(categories, kMaxCategories));
}

template <typename Year>
std::vector<ImportPlacement> planOn(const Year& year, int categoryCount,
                                    const std::vector<ImportEntry>& entries) {
    DayTable<uint8_t> codes = year.itemCodes;
    DayTable<float> amounts = year.itemAmounts;
    Tables t{codes, amounts, categoryCount, year.leapYear != 0};
    return placeAll(t, entries);
}

template <typename Year>
std::vector<ImportPlacement> importOn(Year& year, int categoryCount,
                                      const std::vector<ImportEntry>& entries) {
    Tables t{year.itemCodes, year.itemAmounts, categoryCount, year.leapYear != 0};
    return placeAll(t, entries);
}

bool anyFits(const std::vector<ImportPlacement>& placements) {
    for (const ImportPlacement& p : placements)
        if (p.fits()) return true;
    return false;
}

}  // namespace

bool sumStaysExact(double existing, long long added) {
    if (existing != std::floor(existing)) return false;
    const double total = existing + static_cast<double>(added);
    return std::fabs(total) <= static_cast<double>(kMaxExactAmount);
}

std::string_view importMissReason(ImportMiss miss) {
    switch (miss) {
        case ImportMiss::None:
            return {};
        case ImportMiss::NoSuchDay:
            return kNoSuchDay;
        case ImportMiss::NoSuchCategory:
            return kNoSuchCategory;
        case ImportMiss::DayFull:
            return kDayFull;
        case ImportMiss::NotExact:
            return kNotExact;
        case ImportMiss::NotWhole:
            return kNotWhole;
    }
    return {};
}

std::vector<ImportPlacement> planImport(const LedgerState& state,
                                        const std::vector<ImportEntry>& entries) {
    return planOn(state, countOf(state.categoryNames.size()), entries);
}

std::vector<ImportPlacement> planImport(const LedgerFileContents& contents,
                                        const std::vector<ImportEntry>& entries) {
    return planOn(contents, countOf(contents.categories.size()), entries);
}

std::vector<ImportPlacement> importIntoDays(LedgerState& state,
                                            const std::vector<ImportEntry>& entries) {
    std::vector<ImportPlacement> placements =
        importOn(state, countOf(state.categoryNames.size()), entries);
    if (anyFits(placements)) state.dataDirty = true;
    return placements;
}

std::vector<ImportPlacement> importIntoDays(LedgerFileContents& contents,
                                            const std::vector<ImportEntry>& entries) {
    return importOn(contents, countOf(contents.categories.size()), entries);
}

int lastUsedRow(const LedgerState& state, int month, int day) {
    if (month < 0 || month >= kMonths || day < 0 || day >= kDays) return 0;
    for (int r = kMaxRows; r >= 1; --r)
        if (state.itemCodes[month][day][r] != 0 || state.itemAmounts[month][day][r] != 0) return r;
    return 0;
}

}  // namespace ledger
