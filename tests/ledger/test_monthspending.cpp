// The month as the calendar shows it: every entry of a day in its total, the weeks from
// Sunday to Saturday and the month with their totals counted as the summaries count them
// (an entry without a category apart), the month's totals per category, and the spending
// target held against each day, the month or the year.
#include <QtTest>

#include "ledger/LedgerState.h"
#include "ledger/MonthSpending.h"
#include "ledger/Summaries.h"

using namespace ledger;

namespace {

struct Entry {
    int month, day, row, code;
    float amount;
};

// Categories 食費 (1), 光熱費 (2), 交通費 (3). June 2026 begins on a Monday.
LedgerState ledgerWith(std::initializer_list<Entry> entries) {
    LedgerState m;
    fillDaysInMonth(m);
    m.categoryNames = {"食費", "光熱費", "交通費"};
    m.lastCategoryIndex = 2;
    for (const Entry& e : entries) {
        m.itemCodes[e.month][e.day][e.row] = static_cast<uint8_t>(e.code);
        m.itemAmounts[e.month][e.day][e.row] = e.amount;
    }
    return m;
}

const std::initializer_list<Entry> kJune = {
    {6, 1, 1, 1, 1200},  {6, 1, 2, 2, 3000},  // Monday: 4200
    {6, 6, 1, 1, 800},                        // Saturday
    {6, 7, 1, 1, 500},   {6, 7, 3, 0, 250},   // Sunday: one entry without a category
    {6, 7, 10, 3, 50},                        // row 10 counts whatever the rows shown
    {6, 30, 1, 1, 1000}, {6, 30, 2, 7, 99},   // a number beyond the list, counted as 集計 does
    {6, 30, 4, 11, 5},                        // a number above 10 (a damaged file): none
    {5, 31, 1, 1, 7777}, {7, 1, 1, 1, 8888},  // the months around June
};

void setTarget(LedgerState& m, TargetPeriod period, int item, float amount) {
    m.targetPeriod = period;
    m.targetItem = static_cast<uint8_t>(item);
    m.targetAmount = amount;
}

QString weeksText(const std::vector<CalendarWeek>& weeks) {
    QStringList out;
    for (const CalendarWeek& w : weeks) {
        out << QStringLiteral("%1-%2:%3").arg(w.firstDay).arg(w.lastDay).arg(w.total);
        if (w.uncategorized != 0) out.last() += QStringLiteral("(%1)").arg(w.uncategorized);
    }
    return out.join(' ');
}

QString daysOver(const TargetStatus& t) {
    QStringList out;
    for (int d = 1; d < kDays; ++d) {
        if (t.daysOver[d]) out << QString::number(d);
    }
    return out.join(' ');
}

}  // namespace

class TestMonthSpending : public QObject {
    Q_OBJECT

  private slots:
    // A day's total is every entry of it; the month's total is what 月の集計 shows, and an
    // entry without a category is counted apart.
    void dayTotalsAndCategories() {
        const LedgerState m = ledgerWith(kJune);
        const MonthSpending s = monthSpending(m, 6);
        QCOMPARE(s.lastDay, 30);
        QCOMPARE(s.dayTotals[1], 4200.0F);
        QCOMPARE(s.dayTotals[6], 800.0F);
        QCOMPARE(s.dayTotals[7], 800.0F);
        QCOMPARE(s.dayCategorized[7], 550.0F);
        QCOMPARE(s.dayUncategorized[7], 250.0F);
        QCOMPARE(s.dayTotals[30], 1104.0F);
        QCOMPARE(s.dayUncategorized[30], 5.0F);
        QCOMPARE(s.dayTotals[2], 0.0F);
        QVERIFY(s.hasEntries[7] && !s.hasEntries[2]);
        QCOMPARE(s.total, 6649.0F);
        QCOMPARE(s.categoryTotals[1], 3500.0F);
        QCOMPARE(s.categoryTotals[2], 3000.0F);
        QCOMPARE(s.categoryTotals[3], 50.0F);
        QCOMPARE(s.categoryTotals[7], 99.0F);
        QCOMPARE(s.uncategorized, 255.0F);

        // The monthly summary over every row: its category totals added up.
        CategoryTotals summary{};
        sumDayRanges(m, monthRanges(m, 6), kMaxRows, summary);
        double summaryTotal = 0;
        for (int c = 1; c <= kMaxCategories; ++c) {
            QCOMPARE(s.categoryTotals[c], summary[c]);
            summaryTotal += summary[c];
        }
        QCOMPARE(static_cast<double>(s.total), summaryTotal);
    }

    void weeksFromSundayToSaturday_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("leapYear");
        QTest::addColumn<QString>("expected");
        QTest::newRow("June 2026 from a Monday")
            << 2026 << 6 << 0 << "1-6:5000 7-13:550(250) 14-20:0 21-27:0 28-30:1099(5)";
        QTest::newRow("February 2026: four whole weeks")
            << 2026 << 2 << 0 << "1-7:0 8-14:0 15-21:0 22-28:0";
        QTest::newRow("February 2026 with the leap flag: a 29th") << 2026 << 2 << 1
                                                                  << "1-7:0 8-14:0 15-21:0 "
                                                                     "22-28:0 29-29:0";
        QTest::newRow("May 2026: six rows")
            << 2026 << 5 << 0 << "1-2:0 3-9:0 10-16:0 17-23:0 24-30:0 31-31:7777";
    }
    void weeksFromSundayToSaturday() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, leapYear);
        QFETCH(QString, expected);
        LedgerState m = ledgerWith(kJune);
        m.leapYear = static_cast<uint8_t>(leapYear);
        QCOMPARE(weeksText(calendarWeeks(year, monthSpending(m, month))), expected);
    }

    void noMonthNoDays() {
        const LedgerState m = ledgerWith(kJune);
        QCOMPARE(monthSpending(m, 0).lastDay, 0);
        QCOMPARE(monthSpending(m, 13).total, 0.0F);
        QVERIFY(calendarWeeks(2026, monthSpending(m, 13)).empty());
    }

    void dailyTarget_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<float>("amount");
        QTest::addColumn<QString>("over");
        // All spending: the day's total, a total equal to the target is kept.
        QTest::newRow("all spending over 800") << 3 << 800.0F << "1 30";
        QTest::newRow("all spending over 799") << 3 << 799.0F << "1 6 7 30";
        // A category: the day's entries of it added up.
        QTest::newRow("食費 over 900") << 0 << 900.0F << "1 30";
        QTest::newRow("光熱費 over 2999") << 1 << 2999.0F << "1";
    }
    void dailyTarget() {
        QFETCH(int, item);
        QFETCH(float, amount);
        QFETCH(QString, over);
        LedgerState m = ledgerWith(kJune);
        setTarget(m, TargetPeriod::Day, item, amount);
        const std::optional<TargetStatus> t = targetStatus(m, monthSpending(m, 6));
        QVERIFY(t);
        QCOMPARE(daysOver(*t), over);
        QCOMPARE(t->daysOverCount, over.split(' ').size());
        QVERIFY(t->exceeded);
    }

    void monthlyAndYearlyTargets_data() {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("item");
        QTest::addColumn<float>("amount");
        QTest::addColumn<float>("spent");
        QTest::addColumn<bool>("exceeded");
        // All spending of a month or the year is the summary's total: without the entries
        // that have no category.
        QTest::newRow("month, all spending, kept") << 1 << 3 << 6649.0F << 6649.0F << false;
        QTest::newRow("month, all spending, exceeded") << 1 << 3 << 6000.0F << 6649.0F << true;
        QTest::newRow("month, 食費") << 1 << 0 << 3000.0F << 3500.0F << true;
        QTest::newRow("year, 食費, every month") << 2 << 0 << 30000.0F << 20165.0F << false;
        QTest::newRow("year, all spending, kept") << 2 << 3 << 23314.0F << 23314.0F << false;
    }
    void monthlyAndYearlyTargets() {
        QFETCH(int, period);
        QFETCH(int, item);
        QFETCH(float, amount);
        QFETCH(float, spent);
        QFETCH(bool, exceeded);
        LedgerState m = ledgerWith(kJune);
        setTarget(m, static_cast<TargetPeriod>(period), item, amount);
        const std::optional<TargetStatus> t = targetStatus(m, monthSpending(m, 6));
        QVERIFY(t);
        QCOMPARE(t->spent, spent);
        QCOMPARE(t->exceeded, exceeded);
        QCOMPARE(t->allSpending, item == 3);
        QCOMPARE(daysOver(*t), QString());
    }

    // A target of 0 is none, and so is an item past all spending (after categories were
    // removed).
    void noTarget() {
        LedgerState m = ledgerWith(kJune);
        setTarget(m, TargetPeriod::Day, 0, 0);
        QVERIFY(!targetStatus(m, monthSpending(m, 6)));
        setTarget(m, TargetPeriod::Month, 4, 1000);
        QVERIFY(!targetStatus(m, monthSpending(m, 6)));
    }
};

QTEST_APPLESS_MAIN(TestMonthSpending)
#include "test_monthspending.moc"
