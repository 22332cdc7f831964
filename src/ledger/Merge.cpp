#include "ledger/Merge.h"

#include <cmath>
#include <utility>

#include "ledger/TargetRule.h"

namespace ledger {
namespace {

// An amount as the data file writes it: NaN becomes 0 (and -0 equals 0 anyway).
float fileAmount(float value) { return std::isnan(value) ? 0.0f : value; }

bool sameDayIn(const LedgerFileContents& a, const LedgerFileContents& b, int month, int day) {
    const auto& amountsA = a.itemAmounts[month][day];
    const auto& amountsB = b.itemAmounts[month][day];
    for (int row = 1; row <= kMaxRows; ++row) {
        const float amount = fileAmount(amountsA[row]);
        if (amount != fileAmount(amountsB[row])) return false;
        if (amount != 0 && a.itemCodes[month][day][row] != b.itemCodes[month][day][row])
            return false;
    }
    return a.dayMemos[month][day] == b.dayMemos[month][day];
}

bool emptyDayIn(const LedgerFileContents& year, int month, int day) {
    for (int row = 1; row <= kMaxRows; ++row) {
        if (fileAmount(year.itemAmounts[month][day][row]) != 0) return false;
    }
    return year.dayMemos[month][day].empty();
}

void putDay(LedgerFileContents& year, int month, int day, const DayEntries& entries) {
    for (int row = 1; row <= kMaxRows; ++row) {
        year.itemCodes[month][day][row] = entries.codes[row];
        year.itemAmounts[month][day][row] = entries.amounts[row];
    }
    year.dayMemos[month][day] = entries.memo;
}

void copyDay(LedgerFileContents& to, const LedgerFileContents& from, int month, int day) {
    to.itemCodes[month][day] = from.itemCodes[month][day];
    to.itemAmounts[month][day] = from.itemAmounts[month][day];
    to.dayMemos[month][day] = from.dayMemos[month][day];
}

bool targetForAll(const LedgerFileContents& year) {
    return targetApplies(year.targetItem, static_cast<int>(year.categories.size())).kind ==
           TargetKind::AllSpending;
}

bool sameField(const LedgerFileContents& a, const LedgerFileContents& b, SettingsField field) {
    switch (field) {
        case SettingsField::StartRows:
            return a.startRowCount == b.startRowCount;
        case SettingsField::Target: {
            if (a.targetPeriod != b.targetPeriod) return false;
            if (fileAmount(a.targetAmount) != fileAmount(b.targetAmount)) return false;
            const bool forAll = targetForAll(a);
            if (forAll != targetForAll(b)) return false;
            return forAll || a.targetItem == b.targetItem;
        }
        case SettingsField::LeapYear:
            return a.leapYear == b.leapYear;
        case SettingsField::AutoLoad:
            return a.autoLoad == b.autoLoad;
        case SettingsField::LedgerName:
            return a.ledgerName == b.ledgerName;
        case SettingsField::ClosingDay:
            return a.closingDay == b.closingDay;
        case SettingsField::CurrencyUnit:
            return a.currencyUnit == b.currencyUnit;
        case SettingsField::FavoriteRows:
            for (int row = 1; row <= kMaxRows; ++row) {
                if (a.favoriteCodes[row] != b.favoriteCodes[row]) return false;
            }
            return true;
        case SettingsField::Categories:
            return a.categories == b.categories;
    }
    return true;
}

void copyField(LedgerFileContents& to, const LedgerFileContents& from, SettingsField field) {
    switch (field) {
        case SettingsField::StartRows:
            to.startRowCount = from.startRowCount;
            break;
        case SettingsField::Target:
            to.targetPeriod = from.targetPeriod;
            to.targetItem = from.targetItem;
            to.targetAmount = from.targetAmount;
            break;
        case SettingsField::LeapYear:
            to.leapYear = from.leapYear;
            break;
        case SettingsField::AutoLoad:
            to.autoLoad = from.autoLoad;
            break;
        case SettingsField::LedgerName:
            to.ledgerName = from.ledgerName;
            break;
        case SettingsField::ClosingDay:
            to.closingDay = from.closingDay;
            break;
        case SettingsField::CurrencyUnit:
            to.currencyUnit = from.currencyUnit;
            break;
        case SettingsField::FavoriteRows:
            for (int row = 1; row <= kMaxRows; ++row)
                to.favoriteCodes[row] = from.favoriteCodes[row];
            break;
        case SettingsField::Categories:
            to.categories = from.categories;
            break;
    }
}

// Points a target for all spending at the entry after the last category of year.
void settleTarget(LedgerFileContents& year, bool forAll) {
    if (forAll) year.targetItem = allSpendingItem(static_cast<int>(year.categories.size()));
}

MergeConflict dayConflict(const LedgerFileContents& mine, const LedgerFileContents& theirs,
                          int month, int day) {
    MergeConflict conflict;
    conflict.month = month;
    conflict.day = day;
    conflict.mine = dayEntries(mine, month, day);
    conflict.theirs = dayEntries(theirs, month, day);
    return conflict;
}

MergeConflict fieldConflict(SettingsField field) {
    MergeConflict conflict;
    conflict.field = field;
    return conflict;
}

template <typename Visit>
void forEachFileDay(Visit visit) {
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= kDaysInMonth[month]; ++day) visit(month, day);
    }
}

template <typename Visit>
void forEachField(Visit visit) {
    for (int i = 0; i < kSettingsFieldCount; ++i) visit(static_cast<SettingsField>(i));
}

}  // namespace

LedgerFileContents ledgerContents(const LedgerState& m,
                                  const std::vector<std::string>& categories) {
    LedgerFileContents year;
    forEachFileDay([&](int month, int day) {
        for (int row = 1; row <= kMaxRows; ++row) {
            year.itemCodes[month][day][row] = m.itemCodes[month][day][row];
            year.itemAmounts[month][day][row] = m.itemAmounts[month][day][row];
        }
        year.dayMemos[month][day] = m.dayMemos[month][day];
    });
    copyYearSettings(year, m);
    year.leapYear = m.leapYear;
    year.ledgerName = m.ledgerName;
    year.categories = categories;
    return year;
}

DayEntries dayEntries(const DayTable<uint8_t>& codes, const DayTable<float>& amounts,
                      const MemoTable& memos, int month, int day) {
    DayEntries entries;
    for (int row = 1; row <= kMaxRows; ++row) {
        entries.codes[row] = codes[month][day][row];
        entries.amounts[row] = amounts[month][day][row];
    }
    entries.memo = memos[month][day];
    return entries;
}

bool sameDay(const DayEntries& a, const DayEntries& b) {
    for (int row = 1; row <= kMaxRows; ++row) {
        const float amount = fileAmount(a.amounts[row]);
        if (amount != fileAmount(b.amounts[row])) return false;
        if (amount != 0 && a.codes[row] != b.codes[row]) return false;
    }
    return a.memo == b.memo;
}

bool isEmptyDay(const DayEntries& day) {
    for (int row = 1; row <= kMaxRows; ++row) {
        if (fileAmount(day.amounts[row]) != 0) return false;
    }
    return day.memo.empty();
}

MergeResult mergeLedgers(const LedgerFileContents& base, const LedgerFileContents& mine,
                         const LedgerFileContents& theirs) {
    MergeResult result;
    result.merged = mine;
    LedgerFileContents& merged = result.merged;

    forEachFileDay([&](int month, int day) {
        if (sameDayIn(theirs, base, month, day)) return;  // mine, changed or not
        if (sameDayIn(mine, base, month, day)) {
            copyDay(merged, theirs, month, day);
            ++result.daysFromTheirs;
        } else if (!sameDayIn(mine, theirs, month, day)) {
            result.conflicts.push_back(dayConflict(mine, theirs, month, day));
        }
    });

    bool targetForAllSpending = targetForAll(mine);
    forEachField([&](SettingsField field) {
        if (sameField(theirs, base, field)) return;
        if (sameField(mine, base, field)) {
            copyField(merged, theirs, field);
            result.settingsFromTheirs = true;
            if (field == SettingsField::Target) targetForAllSpending = targetForAll(theirs);
        } else if (!sameField(mine, theirs, field)) {
            result.conflicts.push_back(fieldConflict(field));
        }
    });
    settleTarget(merged, targetForAllSpending);
    return result;
}

MergeResult mergeLedgerCopies(const LedgerFileContents& mine, const LedgerFileContents& copy) {
    MergeResult result;
    result.merged = mine;
    LedgerFileContents& merged = result.merged;

    forEachFileDay([&](int month, int day) {
        if (sameDayIn(mine, copy, month, day) || emptyDayIn(copy, month, day)) return;
        if (emptyDayIn(mine, month, day)) {
            copyDay(merged, copy, month, day);
            ++result.daysFromTheirs;
        } else {
            result.conflicts.push_back(dayConflict(mine, copy, month, day));
        }
    });

    forEachField([&](SettingsField field) {
        if (!sameField(mine, copy, field)) result.conflicts.push_back(fieldConflict(field));
    });
    settleTarget(merged, targetForAll(mine));
    return result;
}

LedgerFileContents resolveConflicts(MergeResult result, const LedgerFileContents& theirs,
                                    std::span<const Choice> choices) {
    LedgerFileContents& merged = result.merged;
    bool targetForAllSpending = targetForAll(merged);
    for (std::size_t i = 0; i < result.conflicts.size() && i < choices.size(); ++i) {
        if (choices[i] != Choice::Theirs) continue;
        const MergeConflict& conflict = result.conflicts[i];
        if (conflict.isDay()) {
            putDay(merged, conflict.month, conflict.day, conflict.theirs);
            continue;
        }
        copyField(merged, theirs, conflict.field);
        if (conflict.field == SettingsField::Target) targetForAllSpending = targetForAll(theirs);
    }
    settleTarget(merged, targetForAllSpending);
    return std::move(merged);
}

}  // namespace ledger
