#include "calendar/MonthView.h"

#include <optional>

#include "calendar/CalendarTexts.h"
#include "ledger/Holidays.h"
#include "ledger/MonthSpending.h"
#include "ledger/Numbers.h"
#include "ledger/YearCsv.h"
#include "platform/Text.h"

using platform::fromUtf8;

namespace calendar {

namespace {

constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

QString amountText(double amount, const QString& currency) {
    return fromUtf8(ledger::numberText(ledger::toSingle(amount))) + currency;
}

QString uncategorizedText(float amount, const QString& currency) {
    return amount != 0 ? kNoCategoryTotal.arg(amountText(amount, currency)) : QString();
}

QString periodWord(ledger::TargetPeriod period) {
    switch (period) {
        case ledger::TargetPeriod::Day:
            return kPeriodDay;
        case ledger::TargetPeriod::Month:
            return kPeriodMonth;
        case ledger::TargetPeriod::Year:
            return kPeriodYear;
    }
    return QString();
}

// The target and where the month stands: what is left of it or by how much it is exceeded,
// the days over a daily target, the year so far against a yearly one.
QString targetText(const ledger::LedgerState& state, const ledger::TargetStatus& target,
                   const QString& currency) {
    QString text = kTarget.arg(periodWord(target.period), ui::targetItemWord(state),
                               amountText(target.amount, currency));
    const double difference = static_cast<double>(target.spent) - target.amount;
    const QString standing = target.exceeded ? kExceededBy.arg(amountText(difference, currency))
                                             : kLeft.arg(amountText(-difference, currency));
    switch (target.period) {
        case ledger::TargetPeriod::Day:
            return text + (target.exceeded ? kDaysOver.arg(target.daysOverCount) : kNoDayOver);
        case ledger::TargetPeriod::Month:
            return text + standing;
        case ledger::TargetPeriod::Year:
            return text + kYearSoFar.arg(amountText(target.spent, currency)) + standing;
    }
    return text;
}

QString memoLines(const std::string& memo) {
    QString text = fromUtf8(memo);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

MonthView viewOf(const ledger::LedgerState& state, int year, int month, QDate today, int shownDay,
                 const ledger::MonthSpending& spending,
                 const std::optional<ledger::TargetStatus>& target) {
    const QString currency = fromUtf8(state.currencyUnit);
    MonthView view;
    view.year = year;
    view.month = month;
    view.title = kYearMonth.arg(year).arg(month);
    if (spending.lastDay < 1) return view;

    std::array<QString, ledger::kDays> holidays{};
    for (const ledger::Holiday& h : ledger::japaneseHolidays(year)) {
        if (h.month == month) holidays[h.day] = fromUtf8(h.name);
    }
    const bool todayInMonth = today.year() == year && today.month() == month;
    const int first = ledger::weekdayOf(year, month, 1);
    for (int d = 1; d <= spending.lastDay; ++d) {
        DayView& cell = view.cells[first + d - 1];
        cell.day = d;
        cell.weekday = (first + d - 1) % 7;
        cell.holiday = holidays[d];
        if (!cell.holiday.isEmpty()) {
            cell.kind = DayKind::Holiday;
        } else if (cell.weekday == 0) {
            cell.kind = DayKind::Sunday;
        } else if (cell.weekday == 6) {
            cell.kind = DayKind::Saturday;
        }
        if (spending.hasEntries[d]) cell.total = amountText(spending.dayTotals[d], currency);
        cell.memo = !state.dayMemos[month][d].empty();
        cell.overTarget = target && target->daysOver[d];
        cell.today = todayInMonth && today.day() == d;
        cell.shown = d == shownDay;
    }
    const std::vector<ledger::CalendarWeek> weeks = ledger::calendarWeeks(year, spending);
    view.weeks = static_cast<int>(weeks.size());
    for (int w = 0; w < view.weeks && w < kWeekRows; ++w) {
        view.weekTotals[w] = amountText(weeks[w].total, currency);
        view.weekUncategorized[w] = uncategorizedText(weeks[w].uncategorized, currency);
    }
    view.monthTotal = kMonthTotal.arg(month).arg(amountText(spending.total, currency));
    view.monthUncategorized = uncategorizedText(spending.uncategorized, currency);
    if (target) {
        view.target = targetText(state, *target, currency);
        view.targetExceeded = target->exceeded;
    }
    return view;
}

}  // namespace

QColor weekdayColor(int weekday) {
    return weekday == 0 ? kHolidayColor : weekday == 6 ? kSaturdayColor : kBlack;
}

QColor DayView::numberColor() const {
    switch (kind) {
        case DayKind::Holiday:
        case DayKind::Sunday:
            return kHolidayColor;
        case DayKind::Saturday:
            return kSaturdayColor;
        case DayKind::Weekday:
            break;
    }
    return kBlack;
}

MonthView monthView(const ledger::LedgerState& state, int year, int month, QDate today,
                    int shownDay) {
    const ledger::MonthSpending spending = ledger::monthSpending(state, month);
    return viewOf(state, year, month, today, shownDay, spending,
                  ledger::targetStatus(state, spending));
}

MonthPage monthPage(const ledger::LedgerState& state, int year, int month) {
    const QString currency = fromUtf8(state.currencyUnit);
    const ledger::MonthSpending spending = ledger::monthSpending(state, month);
    const std::optional<ledger::TargetStatus> target = ledger::targetStatus(state, spending);
    MonthPage page;
    page.view = viewOf(state, year, month, QDate(), 0, spending, target);
    page.heading = kPageHeading.arg(fromUtf8(state.ledgerName), page.view.title);

    const int categories =
        std::min<int>(static_cast<int>(state.categoryNames.size()), ledger::kMaxCategories);
    qsizetype targetLine = -1;
    for (int c = 1; c <= ledger::kMaxCategories; ++c) {
        const bool listed = c <= categories;
        if (!listed && spending.categoryTotals[c] == 0) continue;
        if (target && !target->allSpending && target->category == c)
            targetLine = page.categories.size();
        CategoryLine line;
        if (listed) line.name = fromUtf8(state.categoryNames[static_cast<std::size_t>(c - 1)]);
        line.total = amountText(spending.categoryTotals[c], currency);
        page.categories.append(line);
    }
    CategoryLine total;
    total.name = kTotalRow;
    total.total = amountText(spending.total, currency);
    total.isTotal = true;
    if (targetLine < 0) targetLine = page.categories.size();
    page.categories.append(total);
    if (spending.uncategorized != 0) {
        CategoryLine none;
        none.name = kNoCategory;
        none.total = amountText(spending.uncategorized, currency);
        page.categories.append(none);
    }

    if (target) {
        CategoryLine& line = page.categories[targetLine];
        line.target =
            kTargetCell.arg(periodWord(target->period), amountText(target->amount, currency));
        line.exceeded = target->exceeded;
        const double difference = static_cast<double>(target->spent) - target->amount;
        const QString spent = amountText(target->spent, currency);
        switch (target->period) {
            case ledger::TargetPeriod::Day:
                line.result = target->exceeded ? kNotKeptDays.arg(target->daysOverCount) : kKept;
                break;
            case ledger::TargetPeriod::Month:
                line.result = target->exceeded ? kNotKept.arg(amountText(difference, currency))
                                               : kKeptLeft.arg(amountText(-difference, currency));
                break;
            case ledger::TargetPeriod::Year:
                line.result = target->exceeded
                                  ? kYearNotKept.arg(spent, amountText(difference, currency))
                                  : kYearKept.arg(spent, amountText(-difference, currency));
                break;
        }
    }

    for (int d = 1; d <= spending.lastDay; ++d) {
        const std::string& memo = state.dayMemos[month][d];
        if (!memo.empty()) page.memos.append({d, memoLines(memo)});
    }
    return page;
}

int ledgerYear(const ledger::LedgerState& state, QDate today) {
    const std::optional<int> year = ledger::trailingYear(state.ledgerName);
    if (year && *year >= kFirstYear && *year <= kLastYear) return *year;
    return today.year();
}

}  // namespace calendar
