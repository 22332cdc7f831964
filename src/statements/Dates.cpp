#include "statements/Dates.h"

#include <cstdio>
#include <string>
#include <utility>

namespace statements {
namespace {

struct Era {
    std::string_view letter;  // R, H
    std::string_view name;    // 令和, 平成
    int offset;               // the Gregorian year of the era's year 0
    int lastYear;             // the era's last year (0: still running)
};

constexpr Era kEras[] = {
    {"R", "令和", 2018, 0},
    {"H", "平成", 1988, 31},
};

constexpr std::string_view kFirstYear = "元";  // 令和元年: the era's first year

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The text before a weekday in parentheses or a time: "2026/03/05(木)", "2026/03/05 12:34".
std::string_view dateOnly(std::string_view text) {
    const std::size_t cut = text.find_first_of(" (T");
    return cut == std::string_view::npos ? text : text.substr(0, cut);
}

bool isSeparator(std::string_view text, std::size_t i, std::size_t& length) {
    static constexpr std::string_view kSeparators[] = {"/", "-", ".", "年", "月", "日"};
    for (std::string_view s : kSeparators) {
        if (text.substr(i).starts_with(s)) {
            length = s.size();
            return true;
        }
    }
    return false;
}

// A date's numbers, each with its count of digits: three at most.
struct Numbers {
    std::pair<int, int> items[3];
    std::size_t count = 0;
    bool empty() const { return count == 0; }
    std::size_t size() const { return count; }
    const std::pair<int, int>& operator[](std::size_t i) const { return items[i]; }
    // False when there would be more than three: no date has them.
    bool add(int value, int digits) {
        if (count == 3) return false;
        items[count++] = {value, digits};
        return true;
    }
};

// The numbers of the text, split at separators; false at anything else or at more than
// three numbers.
bool numbersOf(std::string_view text, Numbers& numbers) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (isDigit(text[i])) {
            int value = 0, digits = 0;
            while (i < text.size() && isDigit(text[i])) {
                if (++digits > 8) return false;
                value = value * 10 + (text[i] - '0');
                ++i;
            }
            if (!numbers.add(value, digits)) return false;
            continue;
        }
        if (text.substr(i).starts_with(kFirstYear) && numbers.empty()) {
            numbers.add(1, 1);
            i += kFirstYear.size();
            continue;
        }
        std::size_t length = 0;
        if (!isSeparator(text, i, length)) return false;
        i += length;
    }
    return true;
}

std::optional<Date> checked(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    return Date{year, month, day};
}

// A year as written: two digits are of this century; year 0 is no year.
std::optional<Date> withYear(const std::pair<int, int>& year, int month, int day) {
    const int full = year.second <= 2 ? 2000 + year.first : year.first;
    if (full < 1) return std::nullopt;
    return checked(full, month, day);
}

}  // namespace

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month != 2) return kDays[month];
    const bool leap = year == 0 || (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0));
    return leap ? 29 : 28;
}

std::string halfWidth(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // U+FF01..U+FF5E: EF BC 81..BF, EF BD 80..9E. U+3000: E3 80 80.
        if (c == 0xEF && i + 2 < text.size()) {
            const auto b = static_cast<unsigned char>(text[i + 1]);
            const auto d = static_cast<unsigned char>(text[i + 2]);
            if (b == 0xBC && d >= 0x81 && d <= 0xBF) {
                out += static_cast<char>(d - 0x81 + 0x21);
                i += 2;
                continue;
            }
            if (b == 0xBD && d >= 0x80 && d <= 0x9E) {
                out += static_cast<char>(d - 0x80 + 0x60);
                i += 2;
                continue;
            }
        }
        if (c == 0xE3 && i + 2 < text.size() && text[i + 1] == '\x80' && text[i + 2] == '\x80') {
            out += ' ';
            i += 2;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

std::optional<Date> parseDate(std::string_view input, DateOrder order) {
    const std::string normal = halfWidth(input);
    std::string_view text = normal;
    while (text.starts_with(' ')) text.remove_prefix(1);
    while (text.ends_with(' ')) text.remove_suffix(1);

    const Era* era = nullptr;
    for (const Era& e : kEras) {
        if (text.starts_with(e.name)) {
            text.remove_prefix(e.name.size());
            era = &e;
        } else if (text.size() > 1 && (text[0] == e.letter[0] || text[0] == e.letter[0] + 32) &&
                   (isDigit(text[1]) || text.substr(1).starts_with(kFirstYear))) {
            text.remove_prefix(1);
            era = &e;
        }
        if (era) break;
    }
    text = dateOnly(text);
    if (text.empty()) return std::nullopt;

    if (!era && text.size() == 8 && text.find_first_not_of("0123456789") == std::string::npos) {
        const int value = std::stoi(std::string(text));
        return withYear({value / 10000, 4}, value / 100 % 100, value % 100);
    }
    Numbers numbers;
    if (!numbersOf(text, numbers)) return std::nullopt;
    // The kanji form and the eras always go year, month, day.
    const bool kanji = text.find("月") != std::string_view::npos;
    if (era || kanji) order = DateOrder::YearMonthDay;
    if (era) {
        if (numbers.size() != 3 || numbers[0].first < 1) return std::nullopt;
        if (era->lastYear != 0 && numbers[0].first > era->lastYear) return std::nullopt;
        return checked(era->offset + numbers[0].first, numbers[1].first, numbers[2].first);
    }
    if (numbers.size() == 2) {
        // A month and a day: in month-first order unless the day comes first.
        if (order == DateOrder::DayMonthYear) return checked(0, numbers[1].first, numbers[0].first);
        return checked(0, numbers[0].first, numbers[1].first);
    }
    if (numbers.size() != 3) return std::nullopt;
    switch (order) {
        case DateOrder::YearMonthDay:
            return withYear(numbers[0], numbers[1].first, numbers[2].first);
        case DateOrder::MonthDayYear:
            return withYear(numbers[2], numbers[0].first, numbers[1].first);
        case DateOrder::DayMonthYear:
            return withYear(numbers[2], numbers[1].first, numbers[0].first);
    }
    return std::nullopt;
}

std::string formatDate(const Date& date) {
    if (date.year >= 0 && date.month >= 0 && date.day >= 0) {
        // What the printf below writes, without its cost: fingerprints hold one a line.
        auto append = [](std::string& out, int value, std::size_t width) {
            const std::string digits = std::to_string(value);
            if (digits.size() < width) out.append(width - digits.size(), '0');
            out += digits;
        };
        std::string out;
        if (date.year != 0) {
            append(out, date.year, 4);
            out += '-';
        }
        append(out, date.month, 2);
        out += '-';
        append(out, date.day, 2);
        return out;
    }
    char text[32];
    if (date.year == 0) {
        std::snprintf(text, sizeof text, "%02d-%02d", date.month, date.day);
    } else {
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    }
    return text;
}

}  // namespace statements
