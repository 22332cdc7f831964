#include "ledger/TargetRule.h"

namespace ledger {

namespace {

std::string wordOf(const TargetApplies& target, const std::vector<std::string>& categories,
                   std::string_view allSpendingWord) {
    switch (target.kind) {
        case TargetKind::AllSpending:
            return std::string(allSpendingWord);
        case TargetKind::Category: {
            const auto index = static_cast<std::size_t>(target.category - 1);
            return index < categories.size() ? categories[index] : std::string();
        }
        case TargetKind::None:
            break;
    }
    return std::string();
}

}  // namespace

TargetApplies targetApplies(int targetItem, int categoryCount) {
    if (targetItem >= 0 && targetItem < categoryCount)
        return {TargetKind::Category, targetItem + 1};
    if (targetItem == categoryCount) return {TargetKind::AllSpending, 0};
    return {TargetKind::None, 0};
}

int categoryCount(const LedgerState& state) { return state.lastCategoryIndex + 1; }

TargetApplies targetApplies(const LedgerState& state) {
    return targetApplies(state.targetItem, categoryCount(state));
}

std::string targetItemWord(int targetItem, const std::vector<std::string>& categories,
                           std::string_view allSpendingWord) {
    return wordOf(targetApplies(targetItem, static_cast<int>(categories.size())), categories,
                  allSpendingWord);
}

std::string targetItemWord(const LedgerState& state, std::string_view allSpendingWord) {
    return wordOf(targetApplies(state), state.categoryNames, allSpendingWord);
}

uint8_t allSpendingItem(int categoryCount) { return static_cast<uint8_t>(categoryCount); }

}  // namespace ledger
