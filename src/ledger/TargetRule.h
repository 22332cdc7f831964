// What the spending target is held against: one category, all spending, or nothing. The
// ledger stores the target as a position in the category list followed by all spending,
// and nothing renumbers it when the list changes; every window reads it through here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/LedgerState.h"

namespace ledger {

enum class TargetKind : uint8_t {
    Category,     // one category's spending
    AllSpending,  // everything spent
    None,         // a position past all spending: it names nothing, nothing is held against it
};

struct TargetApplies {
    TargetKind kind = TargetKind::None;
    int category = 0;  // the category number 1..categoryCount for TargetKind::Category, else 0
    bool operator==(const TargetApplies&) const = default;
};

// Position p below categoryCount is category number p + 1; categoryCount itself is all
// spending. A position beyond that is left by categories removed from the end of the list:
// it names no category (its name is empty, as a row's beyond the list), so no row, total,
// day or month is over it.
TargetApplies targetApplies(int targetItem, int categoryCount);

// The ledger's category count is lastCategoryIndex + 1.
int categoryCount(const LedgerState& state);
TargetApplies targetApplies(const LedgerState& state);

// The item of the target line: allSpendingWord, the category's name, or empty for none.
std::string targetItemWord(int targetItem, const std::vector<std::string>& categories,
                           std::string_view allSpendingWord);
std::string targetItemWord(const LedgerState& state, std::string_view allSpendingWord);

// The target item that means all spending for a list of categoryCount categories: one past
// the last. A target for all spending is moved there whenever the list changes; any other
// target keeps its position.
uint8_t allSpendingItem(int categoryCount);

}  // namespace ledger
