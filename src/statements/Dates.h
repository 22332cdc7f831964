// Dates as statements write them: 2026/03/05, 2026-03-05, 2026.3.5, 2026年3月5日,
// 20260305, the Japanese eras (R8.3.5, R8/3/5, 令和8年3月5日, 令和元年5月1日, H31.4.30,
// 平成31年4月30日), two-digit years (26/03/05 as 2026), full-width digits, a weekday or a
// time after the date (2026/03/05(木), 2026/03/05 12:34). The numeric forms with a
// separator follow a given order, so 03/05/2026 reads as 5 March in month-day-year order.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace statements {

enum class DateOrder {
    YearMonthDay,
    MonthDayYear,
    DayMonthYear,
};

struct Date {
    int year = 0;  // 0: the text gave no year (03-05)
    int month = 0;
    int day = 0;
    auto operator<=>(const Date&) const = default;
};

// The date of the text, or nothing when it is none (a month or day out of range, 30
// February, 29 February of a common year). A month and day alone (03-05, 3/5, 3月5日)
// give year 0 and allow 29 February.
std::optional<Date> parseDate(std::string_view text, DateOrder order = DateOrder::YearMonthDay);

// "2026-03-05" (or "03-05" without a year).
std::string formatDate(const Date& date);

// The days of the month in that year (February by the Gregorian rule; year 0: 29).
int daysInMonth(int year, int month);

// The text with full-width digits, letters and ASCII symbols (U+FF01..U+FF5E) as ASCII
// and U+3000 as a space.
std::string halfWidth(std::string_view text);

}  // namespace statements
