#include "ledger/Numbers.h"

#include <locale.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace ledger {
namespace {

// The longest number text, sign aside, that is written as plain digits.
constexpr std::size_t kPlainNumberWidth = 15;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Blanks, tabs and line feeds, which the leading-number reading skips anywhere.
bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool isExponentMark(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// Converts a clean decimal text "[-]digits[.digits][e[-]digits]" independently of the
// process locale (the windowing toolkit may set LC_NUMERIC). Overflow gives +-HUGE_VAL.
double convertDecimal(const std::string& clean) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return strtod_l(clean.c_str(), nullptr, c_locale);
}

double finite(double value) {
    if (std::isnan(value)) return 0;
    if (std::isinf(value)) return value > 0 ? DBL_MAX : -DBL_MAX;
    return value;
}

// Lays out the digits of a value printed in scientific form as a plain decimal without
// trailing zeros: "1.234568e+07" -> "12345680", "3.000000e-01" -> "0.3".
std::string plainFromScientific(const char* first, const char* last) {
    std::string out;
    const char* p = first;
    bool negative = false;
    if (p != last && *p == '-') {
        negative = true;
        ++p;
    }
    std::string digits;
    for (; p != last && *p != 'e'; ++p) {
        if (isDigit(*p)) digits.push_back(*p);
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

// The same digits in exponent form without trailing zeros: "9.000000e+99" -> "9E+99",
// "1.500000e-20" -> "1.5E-20".
std::string exponentFromScientific(const char* first, const char* last) {
    const char* e = std::find(first, last, 'e');
    std::string mantissa(first, e);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0') mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    int exponent = 0;
    if (e != last) std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), last, exponent);
    return mantissa + (exponent < 0 ? "E-" : "E+") + std::to_string(std::abs(exponent));
}

template <typename T>
std::string significantText(T value, int significant) {
    if (std::isnan(value)) return "0";
    if (std::isinf(value))
        value = value > 0 ? std::numeric_limits<T>::max() : -std::numeric_limits<T>::max();
    if (value == 0) return "0";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                std::chars_format::scientific, significant - 1);
    std::string plain = plainFromScientific(buffer, result.ptr);
    // A box shows about fifteen characters: a longer plain text would show as a cut-off
    // row of digits. Whole parts beyond fifteen digits, and the long rows of zeros of tiny
    // values, are written in exponent form; a long fraction stays plain, its exponent
    // form being no shorter.
    const std::size_t width = plain.size() - (plain[0] == '-' ? 1 : 0);
    if (width <= kPlainNumberWidth) return plain;
    std::string exponentForm = exponentFromScientific(buffer, result.ptr);
    const bool wholePartTooLong = std::fabs(value) >= static_cast<T>(1e15);
    return wholePartTooLong || exponentForm.size() < plain.size() ? exponentForm : plain;
}

}  // namespace

bool readSignedDigits(std::string_view text, std::size_t& i, std::string& clean,
                      bool passOverBlanks) {
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') clean.push_back('-');
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (passOverBlanks && isSkipped(c)) continue;
        if (isDigit(c)) {
            digits = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
        clean.push_back(c);
    }
    return digits;
}

namespace {

// What the leading-number reading took of a text: the value, where it stopped, and whether
// it read a digit (a lone sign or point reads none).
struct LeadingNumber {
    double value = 0;
    std::size_t end = 0;
    bool digits = false;
};

LeadingNumber wholeNumber(std::string_view text, std::size_t i, int base) {
    LeadingNumber n;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (isSkipped(c)) continue;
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
        n.value = n.value * base + digit;
        n.digits = true;
    }
    n.value = finite(n.value);
    n.end = i;
    return n;
}

LeadingNumber readLeadingNumber(std::string_view text) {
    std::size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && isSkipped(text[i])) ++i;
    };
    skip();
    LeadingNumber n;
    if (i < text.size() && text[i] == '&') {
        ++i;
        skip();
        if (i < text.size() && (text[i] == 'H' || text[i] == 'h'))
            return wholeNumber(text, i + 1, 16);
        if (i < text.size() && (text[i] == 'O' || text[i] == 'o'))
            return wholeNumber(text, i + 1, 8);
        n.end = i;
        return n;
    }
    std::string clean;
    clean.reserve(text.size() + 2);
    n.digits = readSignedDigits(text, i, clean, true);
    n.end = i;
    if (!n.digits) return n;
    skip();
    if (i < text.size() && isExponentMark(text[i])) {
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
            if (isSkipped(c)) continue;
            if (!isDigit(c)) break;
            exponent.push_back(c);
            exponentDigits = true;
        }
        if (exponentDigits) clean += exponent;
        n.end = i;
    }
    n.value = finite(convertDecimal(clean));
    return n;
}

// The yen signs a price is written with before its number, U+00A5 and the full-width
// U+FFE5, and the yen written after it.
constexpr std::string_view kYenSigns[] = {"\xC2\xA5", "\xEF\xBF\xA5"};
constexpr std::string_view kYenAfter = "\xE5\x86\x86";  // 円

}  // namespace

double numericValue(std::string_view text) { return readLeadingNumber(text).value; }

bool readsAsNumber(std::string_view text) {
    const LeadingNumber n = readLeadingNumber(text);
    std::size_t i = n.end;
    auto skip = [&] {
        while (i < text.size() && isSkipped(text[i])) ++i;
    };
    skip();
    if (n.digits && text.substr(i, kYenAfter.size()) == kYenAfter) {
        i += kYenAfter.size();
        skip();
    }
    return i == text.size();
}

double roundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    double lower = std::floor(value);
    double fraction = value - lower;
    if (fraction < 0.5) return lower;
    if (fraction > 0.5) return lower + 1;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

std::optional<double> strictNumericValue(std::string_view text) {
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
        if (isDigit(t[i])) {
            clean.push_back(t[i]);
            digits = true;
        } else if (t[i] == ',' && digits && i + 1 < t.size() && isDigit(t[i + 1])) {
            // digit grouping: only between digits of the whole part
        } else {
            break;
        }
    }
    if (i < t.size() && t[i] == '.') {
        clean.push_back('.');
        for (++i; i < t.size() && isDigit(t[i]); ++i) {
            clean.push_back(t[i]);
            digits = true;
        }
    }
    if (!digits) return std::nullopt;
    if (i < t.size() && isExponentMark(t[i])) {
        clean.push_back('e');
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) clean.push_back(t[i++]);
        bool exponentDigits = false;
        for (; i < t.size() && isDigit(t[i]); ++i) {
            clean.push_back(t[i]);
            exponentDigits = true;
        }
        if (!exponentDigits) return std::nullopt;
    }
    if (i != t.size()) return std::nullopt;
    double value = convertDecimal(clean);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::string numberText(float value) { return significantText(value, 7); }

std::string numberText15(double value) { return significantText(value, 15); }

std::string amountFileText(float value) {
    if (std::isnan(value) || value == 0) return "0";
    if (std::isinf(value)) value = value > 0 ? FLT_MAX : -FLT_MAX;
    char buffer[128];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

float toSingle(double value) {
    if (std::isnan(value)) return 0;
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

std::string asciiNumberCharacters(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // U+FF0B..U+FF19 (＋，－．／０..９) are EF BC 8B..EF BC 99; U+2212 is E2 88 92.
        if (c == 0xEF && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0xBC) {
            const auto last = static_cast<unsigned char>(utf8[i + 2]);
            if (last >= 0x8B && last <= 0x99 && last != 0x8F) {  // not the full-width slash
                out += static_cast<char>(last - 0x8B + '+');
                i += 2;
                continue;
            }
        }
        if (c == 0xE2 && utf8.substr(i, 3) == "\xE2\x88\x92") {
            out += '-';
            i += 2;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

std::string plainNumberText(std::string_view utf8) {
    std::string out = asciiNumberCharacters(utf8);
    out.erase(std::remove(out.begin(), out.end(), ','), out.end());
    // A yen sign before the number, after the blanks and a sign that may lead it.
    std::size_t i = 0;
    while (i < out.size() && isSkipped(out[i])) ++i;
    if (i < out.size() && (out[i] == '+' || out[i] == '-')) ++i;
    for (std::string_view yen : kYenSigns) {
        if (std::string_view(out).substr(i, yen.size()) == yen) {
            out.erase(i, yen.size());
            break;
        }
    }
    return out;
}

}  // namespace ledger
