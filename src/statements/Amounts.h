// Amounts as statements write them, in whole yen: 1500, 1,500, "1,500", ¥1,500, ￥1,500,
// 1,500円, full-width digits (１，５００), a plus sign, a leading or a trailing minus
// (-1500, 1500-), △ or ▲ for a negative amount, decimals that are whole (1500.00).
// The ledger keeps amounts as single-precision numbers, whole yen exactly up to
// 16,777,216: an amount beyond it, or with a fraction of a yen, is refused with the reason.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace statements {

// The largest amount, and day's total of a category, that single precision holds exactly.
inline constexpr long long kMaxExactYen = 16'777'216;

// The amount in yen, or nothing with the reason (words::kNoAmount, kBadAmount,
// kFraction, kAmountTooLarge, followed by the text where it names it).
std::optional<long long> parseYen(std::string_view text, std::string* reason = nullptr);

// True when the text holds no amount: empty, spaces, or a lone dash of an empty cell.
bool isBlankAmount(std::string_view text);

// True when a day's category total of `existing` yen plus `added` stays a whole number
// that single precision holds exactly (|total| ≤ 16,777,216).
bool sumStaysExact(double existing, long long added);

// "1,500" / "-1,500": the amount with grouping commas, as the preview shows it.
std::string formatYen(long long yen);

}  // namespace statements
