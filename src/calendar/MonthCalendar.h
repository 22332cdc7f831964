// A window beside the main window with the month it shows as a calendar: weeks in rows
// from Sunday to Saturday, each day with its number, its total and a mark for a memo,
// Sundays and public holidays red, Saturdays blue, a day over a daily target red and today
// framed; each week's total beside it, the month's total and the target below, the weeks'
// and the month's totals as 集計 counts them, with the entries without a category shown
// apart. Only the week rows the month has are shown. Esc closes it, Page Up and Page Down
// are its month arrows.
//
// The window changes only its own controls: the main window hands it a MonthView to show,
// and it says through its signals which day was chosen and which month arrow was pressed.
#pragma once

#include <QWidget>
#include <array>

#include "calendar/MonthView.h"

class QLabel;
class QPushButton;

// One day of the grid (or an empty cell before the 1st and after the last day). A click,
// Enter or the space bar chooses its day; the arrow keys move to the neighbouring days.
class DayCell : public QWidget {
    Q_OBJECT

  public:
    DayCell(int index, QWidget* parent);

    void showDay(const calendar::DayView& day, int month);
    const calendar::DayView& day() const { return shown; }
    bool framed() const { return shown.today; }  // today's frame

    const int index;                 // 0..41, Sunday of the first row first
    QLabel* numberLabel = nullptr;   // "dayNumber"
    QLabel* memoMark = nullptr;      // "memoMark": the day has a memo
    QLabel* holidayLabel = nullptr;  // "holidayName"
    QLabel* totalLabel = nullptr;    // "dayTotal"

  signals:
    void chosen(int day);
    void moveRequested(int index, int step);  // an arrow key: -1, +1, -7, +7

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    calendar::DayView shown;
    int shownMonth = 0;
    bool first = true;  // nothing shown yet
};

class MonthCalendar : public QWidget {
    Q_OBJECT

  public:
    explicit MonthCalendar(QWidget* parent = nullptr);

    void showMonth(const calendar::MonthView& month);
    const calendar::MonthView& month() const { return shown; }
    DayCell* cellOfDay(int day) const;  // null for a day the month does not have

    // --- Controls, each with its objectName ---
    QPushButton* monthBackButton = nullptr;                 // "calendarMonthBack": ←
    QLabel* titleLabel = nullptr;                           // "calendarTitle": 2026年6月
    QPushButton* monthForwardButton = nullptr;              // "calendarMonthForward": →
    std::array<QLabel*, 7> weekdayLabels{};                 // "weekday(0)".."weekday(6)": 日..土
    QLabel* weekTotalHeader = nullptr;                      // "weekTotalHeader": 週の合計
    std::array<DayCell*, calendar::kCells> cells{};         // "cell(0)".."cell(41)"
    std::array<QLabel*, calendar::kWeekRows> weekTotals{};  // "weekTotal(1)".."weekTotal(6)"
    // "weekNoCategory(1)".."(6)", inside each week's total: 項目なし　250円, hidden without.
    std::array<QLabel*, calendar::kWeekRows> weekUncategorized{};
    QLabel* monthTotalLabel = nullptr;          // "monthTotal"
    QLabel* monthUncategorizedLabel = nullptr;  // "monthNoCategory": 項目なし　250円, or hidden
    QLabel* targetLabel = nullptr;              // "monthTarget"

  signals:
    void dayChosen(int day);
    // The month arrows, numbered as the main window's: 1 month back, 2 month forward.
    void monthStepped(int index);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void moveFocus(int index, int step);

    calendar::MonthView shown;
};
