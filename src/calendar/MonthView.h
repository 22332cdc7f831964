// What the month calendar and the printed month show, worked out from the ledger: the
// cells of the grid from Sunday to Saturday, the week totals, the month's total and the
// target; for the printed month also the totals per category and the memos. The window and
// the page draw the same view.
#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <array>

#include "ledger/LedgerState.h"

namespace calendar {

inline constexpr int kWeekRows = 6;
inline constexpr int kCells = 7 * kWeekRows;

enum class DayKind { Weekday, Saturday, Sunday, Holiday };

// The colour of a weekday's heading, Sunday (0) first, in the window and on the page.
QColor weekdayColor(int weekday);

struct DayView {
    int day = 0;  // 0: a cell before the 1st or after the last day
    int weekday = 0;
    DayKind kind = DayKind::Weekday;
    QString holiday;  // the holiday's name
    QString total;    // every entry of the day, with the currency word; empty without entries
    bool memo = false;
    bool overTarget = false;  // over a daily target
    bool today = false;
    bool shown = false;  // the day the main window shows
    QColor numberColor() const;
    bool operator==(const DayView&) const = default;
};

struct MonthView {
    int year = 0;
    int month = 0;  // 1..12
    QString title;  // "2026年6月"
    std::array<DayView, kCells> cells{};
    int weeks = 0;  // the week rows in use, 4..6
    // The week's and the month's totals count the entries with a category, as 集計 does;
    // those without one are shown apart ("項目なし　250円"), empty when there are none.
    std::array<QString, kWeekRows> weekTotals{};
    std::array<QString, kWeekRows> weekUncategorized{};
    QString monthTotal;          // "6月の合計　6649円"
    QString monthUncategorized;  // "項目なし　250円"
    QString target;              // the target and how the month stands to it; empty without one
    bool targetExceeded = false;
};

// The month of the ledger in the given year: holidays of that year, the month-length rule
// of the ledger, today framed, shownDay (0 for none) marked.
MonthView monthView(const ledger::LedgerState& state, int year, int month, QDate today,
                    int shownDay);

// The printed month: the view with the totals per category and the memos.
struct CategoryLine {
    QString name;
    QString total;
    QString target;  // on the line the target is held against
    QString result;
    bool exceeded = false;
    bool isTotal = false;  // the 合計 line
};

struct MemoLine {
    int day = 0;
    QString text;  // line breaks as LF
};

struct MonthPage {
    QString heading;  // the ledger's name and the month
    MonthView view;
    // Each category (and a number beyond the list with entries, nameless as in 集計), then
    // 合計, then 項目なし when there are entries without a category.
    QList<CategoryLine> categories;
    QList<MemoLine> memos;
};

MonthPage monthPage(const ledger::LedgerState& state, int year, int month);

// The year of the ledger: its name's trailing year, else today's.
int ledgerYear(const ledger::LedgerState& state, QDate today);

}  // namespace calendar
