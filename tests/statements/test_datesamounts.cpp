// The forms of dates and amounts statements are written in, and those refused.
#include <QtTest>

#include "StatementTesting.h"
#include "statements/Dates.h"
#include "statements/Words.h"

using namespace statements;

Q_DECLARE_METATYPE(statements::DateOrder)

class TestDatesAmounts : public QObject {
    Q_OBJECT

  private slots:
    void dates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<DateOrder>("order");
        QTest::addColumn<QString>("date");  // empty: refused
        const DateOrder ymd = DateOrder::YearMonthDay;
        QTest::newRow("slashes") << "2026/03/05" << ymd << "2026-03-05";
        QTest::newRow("dashes") << "2026-03-05" << ymd << "2026-03-05";
        QTest::newRow("dots, no zeros") << "2026.3.5" << ymd << "2026-03-05";
        QTest::newRow("kanji") << "2026年3月5日" << ymd << "2026-03-05";
        QTest::newRow("eight digits") << "20260305" << ymd << "2026-03-05";
        QTest::newRow("full-width digits") << "２０２６／０３／０５" << ymd << "2026-03-05";
        QTest::newRow("weekday after") << "2026/03/05(木)" << ymd << "2026-03-05";
        QTest::newRow("time after") << "2026/03/05 12:34" << ymd << "2026-03-05";
        QTest::newRow("two-digit year") << "26/03/05" << ymd << "2026-03-05";
        QTest::newRow("R8.3.5") << "R8.3.5" << ymd << "2026-03-05";
        QTest::newRow("r8/03/05") << "r8/03/05" << ymd << "2026-03-05";
        QTest::newRow("令和8年3月5日") << "令和8年3月5日" << ymd << "2026-03-05";
        QTest::newRow("令和元年") << "令和元年5月1日" << ymd << "2019-05-01";
        QTest::newRow("R元.5.1") << "R元.5.1" << ymd << "2019-05-01";
        QTest::newRow("H31.4.30") << "H31.4.30" << ymd << "2019-04-30";
        QTest::newRow("平成30年12月31日") << "平成30年12月31日" << ymd << "2018-12-31";
        QTest::newRow("平成 past its end") << "H32.1.1" << ymd << "";
        QTest::newRow("M/D/Y") << "03/05/2026" << DateOrder::MonthDayYear << "2026-03-05";
        QTest::newRow("M/D/YY") << "3/5/26" << DateOrder::MonthDayYear << "2026-03-05";
        QTest::newRow("D/M/Y") << "05/03/2026" << DateOrder::DayMonthYear << "2026-03-05";
        QTest::newRow("kanji ignores M/D/Y")
            << "2026年3月5日" << DateOrder::MonthDayYear << "2026-03-05";
        QTest::newRow("no year") << "03-05" << ymd << "03-05";
        QTest::newRow("29 Feb, no year") << "02-29" << ymd << "02-29";
        QTest::newRow("29 Feb 2024") << "2024/02/29" << ymd << "2024-02-29";
        QTest::newRow("29 Feb 2026") << "2026/02/29" << ymd << "";
        QTest::newRow("29 Feb 2100") << "2100/02/29" << ymd << "";
        QTest::newRow("month 13") << "2026/13/01" << ymd << "";
        QTest::newRow("day 0") << "2026/03/00" << ymd << "";
        QTest::newRow("31 April") << "20260431" << ymd << "";
        QTest::newRow("year 0") << "0000/03/05" << ymd << "";
        QTest::newRow("words") << "昨日" << ymd << "";
        QTest::newRow("empty") << "" << ymd << "";
        QTest::newRow("four numbers") << "2026/03/05/01" << ymd << "";
        QTest::newRow("huge number") << "2026/99999999999/05" << ymd << "";
    }
    void dates() {
        QFETCH(QString, text);
        QFETCH(DateOrder, order);
        QFETCH(QString, date);
        const auto parsed = parseDate(text.toStdString(), order);
        QCOMPARE(parsed ? q(formatDate(*parsed)) : QString(), date);
    }

    void amounts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qlonglong>("yen");
        QTest::addColumn<QString>("reason");  // empty: read
        QTest::newRow("plain") << "1500" << 1500LL << "";
        QTest::newRow("commas") << "1,234,567" << 1234567LL << "";
        QTest::newRow("¥") << "¥1,500" << 1500LL << "";
        QTest::newRow("￥") << "￥1,500" << 1500LL << "";
        QTest::newRow("backslash of Shift-JIS") << "\\1,500" << 1500LL << "";
        QTest::newRow("円") << "1,500円" << 1500LL << "";
        QTest::newRow("full-width") << "１，５００" << 1500LL << "";
        QTest::newRow("full-width minus") << "－１５００" << -1500LL << "";
        QTest::newRow("leading minus") << "-1500" << -1500LL << "";
        QTest::newRow("minus sign U+2212") << "−1500" << -1500LL << "";
        QTest::newRow("trailing minus") << "1,500-" << -1500LL << "";
        QTest::newRow("△") << "△1,500" << -1500LL << "";
        QTest::newRow("▲") << "▲1500" << -1500LL << "";
        QTest::newRow("minus before ¥") << "-¥1,500" << -1500LL << "";
        QTest::newRow("plus") << "+1500" << 1500LL << "";
        QTest::newRow("spaces") << "  1500 " << 1500LL << "";
        QTest::newRow("whole decimals") << "1500.00" << 1500LL << "";
        QTest::newRow("zero") << "0" << 0LL << "";
        QTest::newRow("the largest exact") << "16,777,216" << 16777216LL << "";
        QTest::newRow("the largest, negative") << "-16777216" << -16777216LL << "";
        QTest::newRow("one beyond")
            << "16,777,217" << 0LL << q(words::kAmountTooLarge) + "16,777,217";
        QTest::newRow("far beyond") << "99999999999999999999999" << 0LL
                                    << q(words::kAmountTooLarge) + "99999999999999999999999";
        QTest::newRow("a fraction") << "250.5" << 0LL << q(words::kFraction) + "250.5";
        QTest::newRow("a small fraction") << "1500.01" << 0LL << q(words::kFraction) + "1500.01";
        QTest::newRow("empty") << "" << 0LL << q(words::kNoAmount);
        QTest::newRow("letters") << "abc" << 0LL << q(words::kBadAmount) + "abc";
        QTest::newRow("two minus signs") << "-1500-" << 0LL << q(words::kBadAmount) + "-1500-";
        QTest::newRow("two numbers") << "15 00円 3" << 0LL << q(words::kBadAmount) + "15 00円 3";
        QTest::newRow("comma first") << ",500" << 0LL << q(words::kBadAmount) + ",500";
        QTest::newRow("two points") << "1.5.0" << 0LL << q(words::kBadAmount) + "1.5.0";
    }
    void amounts() {
        QFETCH(QString, text);
        QFETCH(qlonglong, yen);
        QFETCH(QString, reason);
        std::string why;
        const auto parsed = parseYen(text.toStdString(), &why);
        QCOMPARE(q(why), reason);
        QCOMPARE(parsed.has_value(), reason.isEmpty());
        if (parsed) QCOMPARE(*parsed, yen);
    }

    // A day's category total stays exact in single precision: an import that would pass
    // 16,777,216 is refused for that row.
    void sumStaysExact_data() {
        QTest::addColumn<double>("existing");
        QTest::addColumn<qlonglong>("added");
        QTest::addColumn<bool>("exact");
        QTest::newRow("small") << 1500.0 << 300LL << true;
        QTest::newRow("to the limit") << 16777000.0 << 216LL << true;
        QTest::newRow("past the limit") << 16777000.0 << 217LL << false;
        QTest::newRow("negative past") << -16777216.0 << -1LL << false;
        QTest::newRow("a fraction already there") << 0.5 << 100LL << false;
    }
    void sumStaysExact() {
        QFETCH(double, existing);
        QFETCH(qlonglong, added);
        QFETCH(bool, exact);
        QCOMPARE(statements::sumStaysExact(existing, added), exact);
    }
};

QTEST_APPLESS_MAIN(TestDatesAmounts)
#include "test_datesamounts.moc"
