#include "ledger/Numbers.h"

#include <locale.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace ledger {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Blanks, tabs and line feeds, which the leading-number reading skips anywhere.
bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool IsExponentMark(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// Converts a clean decimal text "[-]digits[.digits][e[-]digits]" independently of the
// process locale (the windowing toolkit may set LC_NUMERIC). Overflow gives +-HUGE_VAL.
double ConvertDecimal(const std::string& clean) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return strtod_l(clean.c_str(), nullptr, c_locale);
}

double Finite(double value) {
    if (std::isnan(value)) return 0;
    if (std::isinf(value)) return value > 0 ? DBL_MAX : -DBL_MAX;
    return value;
}

double WholeNumberValue(std::string_view text, std::size_t i, int base) {
    double value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (IsSkipped(c)) continue;
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            break;
        }
        if (digit >= base) break;
        value = value * base + digit;
    }
    return Finite(value);
}

// Lays out the digits of a value printed in scientific form as a plain decimal without
// trailing zeros: "1.234568e+07" -> "12345680", "3.000000e-01" -> "0.3".
std::string PlainFromScientific(const char* first, const char* last) {
    std::string out;
    const char* p = first;
    bool negative = false;
    if (p != last && *p == '-') {
        negative = true;
        ++p;
    }
    std::string digits;
    for (; p != last && *p != 'e'; ++p) {
        if (IsDigit(*p)) digits.push_back(*p);
    }
    int exponent = 0;
    if (p != last) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), last, exponent);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) return "0";
    if (negative) out.push_back('-');
    if (exponent >= 0) {
        std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits;
            out.append(whole - digits.size(), '0');
        } else {
            out.append(digits, 0, whole);
            out.push_back('.');
            out.append(digits, whole, std::string::npos);
        }
    } else {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

template <typename T>
std::string SignificantText(T value, int significant) {
    if (std::isnan(value)) return "0";
    if (std::isinf(value))
        value = value > 0 ? std::numeric_limits<T>::max() : -std::numeric_limits<T>::max();
    if (value == 0) return "0";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                std::chars_format::scientific, significant - 1);
    return PlainFromScientific(buffer, result.ptr);
}

}  // namespace

double NumericValue(std::string_view text) {
    std::size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && IsSkipped(text[i])) ++i;
    };
    skip();
    if (i < text.size() && text[i] == '&') {
        ++i;
        skip();
        if (i < text.size() && (text[i] == 'H' || text[i] == 'h'))
            return WholeNumberValue(text, i + 1, 16);
        if (i < text.size() && (text[i] == 'O' || text[i] == 'o'))
            return WholeNumberValue(text, i + 1, 8);
        return 0;
    }
    std::string clean;
    clean.reserve(text.size() + 2);
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') clean.push_back('-');
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (IsSkipped(c)) continue;
        if (IsDigit(c)) {
            clean.push_back(c);
            digits = true;
        } else if (c == '.' && !point) {
            clean.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    skip();
    if (i < text.size() && IsExponentMark(text[i])) {
        std::string exponent = "e";
        ++i;
        skip();
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            if (text[i] == '-') exponent.push_back('-');
            ++i;
        }
        bool exponentDigits = false;
        for (; i < text.size(); ++i) {
            char c = text[i];
            if (IsSkipped(c)) continue;
            if (!IsDigit(c)) break;
            exponent.push_back(c);
            exponentDigits = true;
        }
        if (exponentDigits) clean += exponent;
    }
    return Finite(ConvertDecimal(clean));
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    double lower = std::floor(value);
    double fraction = value - lower;
    if (fraction < 0.5) return lower;
    if (fraction > 0.5) return lower + 1;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

std::optional<double> StrictNumericValue(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin])) ++begin;
    while (end > begin && blank(text[end - 1])) --end;
    std::string_view t = text.substr(begin, end - begin);

    std::string clean;
    clean.reserve(t.size());
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-') clean.push_back('-');
        ++i;
    }
    bool digits = false;
    for (; i < t.size(); ++i) {
        if (IsDigit(t[i])) {
            clean.push_back(t[i]);
            digits = true;
        } else if (t[i] == ',' && digits && i + 1 < t.size() && IsDigit(t[i + 1])) {
            // digit grouping: only between digits of the whole part
        } else {
            break;
        }
    }
    if (i < t.size() && t[i] == '.') {
        clean.push_back('.');
        for (++i; i < t.size() && IsDigit(t[i]); ++i) {
            clean.push_back(t[i]);
            digits = true;
        }
    }
    if (!digits) return std::nullopt;
    if (i < t.size() && IsExponentMark(t[i])) {
        clean.push_back('e');
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) clean.push_back(t[i++]);
        bool exponentDigits = false;
        for (; i < t.size() && IsDigit(t[i]); ++i) {
            clean.push_back(t[i]);
            exponentDigits = true;
        }
        if (!exponentDigits) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    double value = ConvertDecimal(clean);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::string NumberText(float value) { return SignificantText(value, 7); }

std::string NumberText15(double value) { return SignificantText(value, 15); }

std::string AmountFileText(float value) {
    if (std::isnan(value) || value == 0) return "0";
    if (std::isinf(value)) value = value > 0 ? FLT_MAX : -FLT_MAX;
    char buffer[128];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

float ToSingle(double value) {
    if (std::isnan(value)) return 0;
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

}  // namespace ledger
