// Japan's public holidays year by year against the published lists: the fixed days, the
// Monday holidays, the equinoxes, substitute days after a Sunday holiday (Golden Week's
// among them) and the bridge day between two holidays; the years of changed rules; the
// weekday of a date.
#include <QtTest>

#include "ledger/Holidays.h"

using namespace ledger;

namespace {

QString listed(int year) {
    QStringList out;
    for (const Holiday& h : japaneseHolidays(year))
        out << QStringLiteral("%1/%2 %3")
                   .arg(h.month)
                   .arg(h.day)
                   .arg(QString::fromStdString(h.name));
    return out.join(QStringLiteral(", "));
}

}  // namespace

class TestHolidays : public QObject {
    Q_OBJECT

  private slots:
    void holidaysOfTheYear_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("expected");
        // 11 February, 11 August, 22 September and 3 November on a Sunday; Golden Week
        // ending on a Sunday.
        QTest::newRow("2024") << 2024
                              << "1/1 元日, 1/8 成人の日, 2/11 建国記念の日, 2/12 振替休日, "
                                 "2/23 天皇誕生日, 3/20 春分の日, 4/29 昭和の日, 5/3 憲法記念日, "
                                 "5/4 みどりの日, 5/5 こどもの日, 5/6 振替休日, 7/15 海の日, "
                                 "8/11 山の日, 8/12 振替休日, 9/16 敬老の日, 9/22 秋分の日, "
                                 "9/23 振替休日, 10/14 スポーツの日, 11/3 文化の日, "
                                 "11/4 振替休日, 11/23 勤労感謝の日";
        // 4 May on a Sunday: its substitute passes over 5 May to the 6th.
        QTest::newRow("2025") << 2025
                              << "1/1 元日, 1/13 成人の日, 2/11 建国記念の日, 2/23 天皇誕生日, "
                                 "2/24 振替休日, 3/20 春分の日, 4/29 昭和の日, 5/3 憲法記念日, "
                                 "5/4 みどりの日, 5/5 こどもの日, 5/6 振替休日, 7/21 海の日, "
                                 "8/11 山の日, 9/15 敬老の日, 9/23 秋分の日, 10/13 スポーツの日, "
                                 "11/3 文化の日, 11/23 勤労感謝の日, 11/24 振替休日";
        // 3 May on a Sunday; the bridge day between 敬老の日 and 秋分の日.
        QTest::newRow("2026") << 2026
                              << "1/1 元日, 1/12 成人の日, 2/11 建国記念の日, 2/23 天皇誕生日, "
                                 "3/20 春分の日, 4/29 昭和の日, 5/3 憲法記念日, 5/4 みどりの日, "
                                 "5/5 こどもの日, 5/6 振替休日, 7/20 海の日, 8/11 山の日, "
                                 "9/21 敬老の日, 9/22 国民の休日, 9/23 秋分の日, "
                                 "10/12 スポーツの日, 11/3 文化の日, 11/23 勤労感謝の日";
        // The vernal equinox on a Sunday.
        QTest::newRow("2027") << 2027
                              << "1/1 元日, 1/11 成人の日, 2/11 建国記念の日, 2/23 天皇誕生日, "
                                 "3/21 春分の日, 3/22 振替休日, 4/29 昭和の日, 5/3 憲法記念日, "
                                 "5/4 みどりの日, 5/5 こどもの日, 7/19 海の日, 8/11 山の日, "
                                 "9/20 敬老の日, 9/23 秋分の日, 10/11 スポーツの日, 11/3 文化の日, "
                                 "11/23 勤労感謝の日";
        // A leap year without a Sunday holiday.
        QTest::newRow("2028") << 2028
                              << "1/1 元日, 1/10 成人の日, 2/11 建国記念の日, 2/23 天皇誕生日, "
                                 "3/20 春分の日, 4/29 昭和の日, 5/3 憲法記念日, 5/4 みどりの日, "
                                 "5/5 こどもの日, 7/17 海の日, 8/11 山の日, 9/18 敬老の日, "
                                 "9/22 秋分の日, 10/9 スポーツの日, 11/3 文化の日, "
                                 "11/23 勤労感謝の日";
        // 昭和の日 and the autumnal equinox on a Sunday.
        QTest::newRow("2029") << 2029
                              << "1/1 元日, 1/8 成人の日, 2/11 建国記念の日, 2/12 振替休日, "
                                 "2/23 天皇誕生日, 3/20 春分の日, 4/29 昭和の日, 4/30 振替休日, "
                                 "5/3 憲法記念日, 5/4 みどりの日, 5/5 こどもの日, 7/16 海の日, "
                                 "8/11 山の日, 9/17 敬老の日, 9/23 秋分の日, 9/24 振替休日, "
                                 "10/8 スポーツの日, 11/3 文化の日, 11/23 勤労感謝の日";
        QTest::newRow("2030") << 2030
                              << "1/1 元日, 1/14 成人の日, 2/11 建国記念の日, 2/23 天皇誕生日, "
                                 "3/20 春分の日, 4/29 昭和の日, 5/3 憲法記念日, 5/4 みどりの日, "
                                 "5/5 こどもの日, 5/6 振替休日, 7/15 海の日, 8/11 山の日, "
                                 "8/12 振替休日, 9/16 敬老の日, 9/23 秋分の日, "
                                 "10/14 スポーツの日, 11/3 文化の日, 11/4 振替休日, "
                                 "11/23 勤労感謝の日";
        // The Olympic years moved 海の日, スポーツの日 and 山の日.
        QTest::newRow("2020") << 2020
                              << "1/1 元日, 1/13 成人の日, 2/11 建国記念の日, 2/23 天皇誕生日, "
                                 "2/24 振替休日, 3/20 春分の日, 4/29 昭和の日, 5/3 憲法記念日, "
                                 "5/4 みどりの日, 5/5 こどもの日, 5/6 振替休日, 7/23 海の日, "
                                 "7/24 スポーツの日, 8/10 山の日, 9/21 敬老の日, 9/22 秋分の日, "
                                 "11/3 文化の日, 11/23 勤労感謝の日";
        QTest::newRow("2021") << 2021
                              << "1/1 元日, 1/11 成人の日, 2/11 建国記念の日, 2/23 天皇誕生日, "
                                 "3/20 春分の日, 4/29 昭和の日, 5/3 憲法記念日, 5/4 みどりの日, "
                                 "5/5 こどもの日, 7/22 海の日, 7/23 スポーツの日, 8/8 山の日, "
                                 "8/9 振替休日, 9/20 敬老の日, 9/23 秋分の日, 11/3 文化の日, "
                                 "11/23 勤労感謝の日";
        // The enthronement: two holidays of the year and two bridge days around 1 May; no
        // 天皇誕生日.
        QTest::newRow("2019") << 2019
                              << "1/1 元日, 1/14 成人の日, 2/11 建国記念の日, 3/21 春分の日, "
                                 "4/29 昭和の日, 4/30 国民の休日, 5/1 天皇の即位の日, "
                                 "5/2 国民の休日, 5/3 憲法記念日, 5/4 みどりの日, 5/5 こどもの日, "
                                 "5/6 振替休日, 7/15 海の日, 8/11 山の日, 8/12 振替休日, "
                                 "9/16 敬老の日, 9/23 秋分の日, 10/14 体育の日, "
                                 "10/22 即位礼正殿の儀の行われる日, 11/3 文化の日, 11/4 振替休日, "
                                 "11/23 勤労感謝の日";
        // Before 2007: みどりの日 on 29 April, 4 May a bridge day, and the substitute only on
        // the Monday (1 January 2006 was a Sunday).
        QTest::newRow("2006") << 2006
                              << "1/1 元日, 1/2 振替休日, 1/9 成人の日, 2/11 建国記念の日, "
                                 "3/21 春分の日, 4/29 みどりの日, 5/3 憲法記念日, 5/4 国民の休日, "
                                 "5/5 こどもの日, 7/17 海の日, 9/18 敬老の日, 9/23 秋分の日, "
                                 "10/9 体育の日, 11/3 文化の日, 11/23 勤労感謝の日, "
                                 "12/23 天皇誕生日";
        // Fixed 海の日 and 敬老の日 before 2003; the bridge day on a Saturday.
        QTest::newRow("2002") << 2002
                              << "1/1 元日, 1/14 成人の日, 2/11 建国記念の日, "
                                 "3/21 春分の日, 4/29 みどりの日, 5/3 憲法記念日, "
                                 "5/4 国民の休日, 5/5 こどもの日, 5/6 振替休日, 7/20 海の日, "
                                 "9/15 敬老の日, 9/16 振替休日, 9/23 秋分の日, "
                                 "10/14 体育の日, 11/3 文化の日, 11/4 振替休日, "
                                 "11/23 勤労感謝の日, 12/23 天皇誕生日";
        // The first year of 海の日 and 敬老の日 on Mondays (20 July 2003 was a Sunday, so the
        // fixed day would have brought a substitute on the 21st).
        QTest::newRow("2003") << 2003
                              << "1/1 元日, 1/13 成人の日, 2/11 建国記念の日, 3/21 春分の日, "
                                 "4/29 みどりの日, 5/3 憲法記念日, 5/5 こどもの日, 7/21 海の日, "
                                 "9/15 敬老の日, 9/23 秋分の日, 10/13 体育の日, 11/3 文化の日, "
                                 "11/23 勤労感謝の日, 11/24 振替休日, 12/23 天皇誕生日";
        // A bridge day between 敬老の日 and 秋分の日 with the equinox on the 23rd, and the
        // last year without 山の日.
        QTest::newRow("2015") << 2015
                              << "1/1 元日, 1/12 成人の日, 2/11 建国記念の日, 3/21 春分の日, "
                                 "4/29 昭和の日, 5/3 憲法記念日, 5/4 みどりの日, 5/5 こどもの日, "
                                 "5/6 振替休日, 7/20 海の日, 9/21 敬老の日, 9/22 国民の休日, "
                                 "9/23 秋分の日, 10/12 体育の日, 11/3 文化の日, "
                                 "11/23 勤労感謝の日, 12/23 天皇誕生日";
        // 2009's silver week: a bridge day between 敬老の日 and 秋分の日.
        QTest::newRow("2009") << 2009
                              << "1/1 元日, 1/12 成人の日, 2/11 建国記念の日, 3/20 春分の日, "
                                 "4/29 昭和の日, 5/3 憲法記念日, 5/4 みどりの日, 5/5 こどもの日, "
                                 "5/6 振替休日, 7/20 海の日, 9/21 敬老の日, 9/22 国民の休日, "
                                 "9/23 秋分の日, 10/12 体育の日, 11/3 文化の日, "
                                 "11/23 勤労感謝の日, 12/23 天皇誕生日";
    }
    void holidaysOfTheYear() {
        QFETCH(int, year);
        QFETCH(QString, expected);
        QCOMPARE(listed(year), expected);
    }

    // Before 2007 a Sunday between two holidays stayed a Sunday (4 May 2003); from 2007 a
    // Sunday 4 May is みどりの日 and pushes the substitute day to the 6th (2008).
    void sundayBetweenHolidays() {
        QVERIFY(!listed(2003).contains(QStringLiteral("5/4 ")));
        QVERIFY(
            listed(2008).contains(QStringLiteral("5/4 みどりの日, 5/5 こどもの日, 5/6 振替休日")));
    }

    void yearsOutsideTheRulesHaveNone() {
        QVERIFY(japaneseHolidays(kFirstHolidayYear - 1).empty());
        QVERIFY(japaneseHolidays(kLastHolidayYear + 1).empty());
        QVERIFY(!japaneseHolidays(kLastHolidayYear).empty());
    }

    void weekdays_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("weekday");
        QTest::newRow("1 Jan 2026, Thursday") << 2026 << 1 << 1 << 4;
        QTest::newRow("29 Feb 2024, Thursday") << 2024 << 2 << 29 << 4;
        QTest::newRow("29 Feb 2025 counts as 1 March, Saturday") << 2025 << 2 << 29 << 6;
        QTest::newRow("31 Dec 2025, Wednesday") << 2025 << 12 << 31 << 3;
        QTest::newRow("1 Mar 2100, Monday (no leap day)") << 2100 << 3 << 1 << 1;
        QTest::newRow("1 Jan 2000, Saturday") << 2000 << 1 << 1 << 6;
    }
    void weekdays() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(int, weekday);
        QCOMPARE(weekdayOf(year, month, day), weekday);
    }
};

QTEST_APPLESS_MAIN(TestHolidays)
#include "test_holidays.moc"
