#include "statements/Amounts.h"

#include <cmath>

#include "ledger/ImportIntoDays.h"
#include "statements/Csv.h"
#include "statements/Dates.h"
#include "statements/Words.h"

namespace statements {
namespace {

// Signs and marks in UTF-8 (after halfWidth: full-width ones are ASCII by then).
constexpr std::string_view kYenSign = "\xC2\xA5";  // ¥ U+00A5
constexpr std::string_view kYenWord = "円";
constexpr std::string_view kMinusSign = "\xE2\x88\x92";  // − U+2212
constexpr std::string_view kWhiteTriangle = "△";
constexpr std::string_view kBlackTriangle = "▲";

bool startsWithAt(std::string_view text, std::size_t i, std::string_view what) {
    return text.substr(i).starts_with(what);
}

void fail(std::string* reason, std::string_view why, std::string_view text) {
    if (!reason) return;
    *reason = why;
    if (why != words::kNoAmount) *reason += text;
}

}  // namespace

bool isBlankAmount(std::string_view text) {
    const std::string normal = halfWidth(text);
    const std::string_view rest = trimmed(normal);
    return rest.empty() || rest == "-";
}

std::optional<long long> parseYen(std::string_view input, std::string* reason) {
    // ￥ is U+FFE5, outside the range halfWidth turns into ASCII; it is a yen sign too.
    const std::string normal = halfWidth(input);
    const std::string_view text = normal;
    bool negative = false;
    bool digitsSeen = false, afterDigits = false, inFraction = false, fractionNonZero = false;
    bool tooLarge = false;
    long long value = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (afterDigits) return fail(reason, words::kBadAmount, input), std::nullopt;
            if (inFraction) {
                fractionNonZero |= c != '0';
            } else {
                digitsSeen = true;
                value = value * 10 + (c - '0');
                if (value > kMaxExactYen) {
                    tooLarge = true;
                    value = kMaxExactYen + 1;
                }
            }
            ++i;
            continue;
        }
        if (c == ',' && digitsSeen && !inFraction && !afterDigits) {
            ++i;
            continue;
        }
        if (c == '.' && digitsSeen && !inFraction && !afterDigits) {
            inFraction = true;
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '+' || c == '\\') {
            if (digitsSeen && c != ' ' && c != '\t') afterDigits = true;
            ++i;
            continue;
        }
        if (c == '-' || startsWithAt(text, i, kMinusSign) ||
            startsWithAt(text, i, kWhiteTriangle) || startsWithAt(text, i, kBlackTriangle)) {
            // One sign, before the digits or right after them.
            if (negative) return fail(reason, words::kBadAmount, input), std::nullopt;
            negative = true;
            if (digitsSeen) afterDigits = true;
            i += c == '-' ? 1 : kMinusSign.size();  // the three marks are three bytes each
            continue;
        }
        if (startsWithAt(text, i, kYenSign) || startsWithAt(text, i, "\xEF\xBF\xA5")) {
            if (digitsSeen) return fail(reason, words::kBadAmount, input), std::nullopt;
            i += startsWithAt(text, i, kYenSign) ? kYenSign.size() : 3;
            continue;
        }
        if (startsWithAt(text, i, kYenWord) && digitsSeen) {
            afterDigits = true;
            i += kYenWord.size();
            continue;
        }
        return fail(reason, words::kBadAmount, input), std::nullopt;
    }
    if (!digitsSeen) {
        if (text.find_first_not_of(" \t") == std::string::npos)
            return fail(reason, words::kNoAmount, input), std::nullopt;
        return fail(reason, words::kBadAmount, input), std::nullopt;
    }
    if (fractionNonZero) return fail(reason, words::kFraction, input), std::nullopt;
    if (tooLarge) return fail(reason, words::kAmountTooLarge, input), std::nullopt;
    return negative ? -value : value;
}

// The ledger's rule, where its amounts are kept.
static_assert(kMaxExactYen == ledger::kMaxExactAmount);
bool sumStaysExact(double existing, long long added) {
    return ledger::sumStaysExact(existing, added);
}

std::string formatYen(long long yen) {
    const bool negative = yen < 0;
    std::string digits = std::to_string(negative ? -yen : yen);
    std::string out;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        if (k > 0 && (digits.size() - k) % 3 == 0) out += ',';
        out += digits[k];
    }
    return negative ? "-" + out : out;
}

}  // namespace statements
