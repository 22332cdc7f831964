// Moving between days and months with the four arrows: month and year ends, the
// month-length rule in both leap settings, storing and showing the rows, favourites,
// the memo marker, and the return from a summary.
#include "Form1Fixture.h"
#include "mainwindow/Colors.h"

using form1::TextColor;

namespace {

const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);

// Starts the window with three categories on the given day, as after a ledger load.
Form1& StartOn(Form1Fixture& f, int month, int day) {
    platform::testing::SetToday(QDate(2024, month, day));  // 29 February exists in 2024
    Form1& w = f.Start();
    w.FillCategories({"食費", "光熱費", "交通費"});
    w.M.LastCategoryIndex = 2;
    return w;
}

QString Month(const Form1Fixture& f) { return f.W<QLineEdit>("Text1")->text(); }
QString Day(const Form1Fixture& f) { return f.W<QLineEdit>("Text2")->text(); }

}  // namespace

class TestNavigation : public QObject {
    Q_OBJECT

  private slots:
    void arrows_data();
    void arrows();
    void entriesSurviveSteppingAwayAndBack();
    void favouriteRowsFillEmptySlots();
    void memoMarkerFollowsTheDay();
    void returnFromMonthSummary_data();
    void returnFromMonthSummary();
    void returnFromYearSummary();
    void monthArrowsInMonthView();
};

void TestNavigation::arrows_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("leap");
    QTest::addColumn<int>("arrow");  // 1 month back, 2 month forward, 3 day back, 4 day forward
    QTest::addColumn<QString>("toMonth");
    QTest::addColumn<QString>("toDay");

    QTest::newRow("day -> on 31 Dec") << 12 << 31 << 0 << 4 << "1"
                                      << "1";
    QTest::newRow("day <- on 1 Jan") << 1 << 1 << 0 << 3 << "12"
                                     << "31";
    QTest::newRow("day <- on 1 Mar") << 3 << 1 << 0 << 3 << "2"
                                     << "28";
    QTest::newRow("day <- on 1 Mar, leap") << 3 << 1 << 1 << 3 << "2"
                                           << "29";
    QTest::newRow("day -> on 28 Feb") << 2 << 28 << 0 << 4 << "3"
                                      << "1";
    QTest::newRow("day -> on 28 Feb, leap") << 2 << 28 << 1 << 4 << "2"
                                            << "29";
    QTest::newRow("day -> on 29 Feb, leap") << 2 << 29 << 1 << 4 << "3"
                                            << "1";
    QTest::newRow("day -> on 30 Apr") << 4 << 30 << 0 << 4 << "5"
                                      << "1";
    QTest::newRow("day -> on 30 Jan") << 1 << 30 << 0 << 4 << "1"
                                      << "31";
    QTest::newRow("day <- on 1 May") << 5 << 1 << 1 << 3 << "4"
                                     << "30";
    QTest::newRow("day <- on 10 Jun") << 6 << 10 << 0 << 3 << "6"
                                      << "9";
    QTest::newRow("month -> on 31 Jan") << 1 << 31 << 0 << 2 << "2"
                                        << "28";
    QTest::newRow("month -> on 31 Jan, leap") << 1 << 31 << 1 << 2 << "2"
                                              << "29";
    QTest::newRow("month <- on 31 May") << 5 << 31 << 0 << 1 << "4"
                                        << "30";
    QTest::newRow("month -> on 15 Mar") << 3 << 15 << 0 << 2 << "4"
                                        << "15";
    QTest::newRow("month -> on 10 Dec") << 12 << 10 << 0 << 2 << "1"
                                        << "10";
    QTest::newRow("month <- on 10 Jan") << 1 << 10 << 1 << 1 << "12"
                                        << "10";
    QTest::newRow("month <- on 31 Mar, leap") << 3 << 31 << 1 << 1 << "2"
                                              << "29";
    QTest::newRow("month <- on 30 Mar") << 3 << 30 << 0 << 1 << "2"
                                        << "28";
}

void TestNavigation::arrows() {
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(int, leap);
    QFETCH(int, arrow);
    QFETCH(QString, toMonth);
    QFETCH(QString, toDay);

    Form1Fixture f;
    StartOn(f, month, day);
    f.state->LeapYear = static_cast<uint8_t>(leap);
    f.Click(QStringLiteral("Command(%1)").arg(arrow));
    QCOMPARE(Month(f), toMonth);
    QCOMPARE(Day(f), toDay);
    QCOMPARE(int(f.state->ViewMode), 1);
    QCOMPARE(QApplication::focusWidget(), f.Money(1));
}

void TestNavigation::entriesSurviveSteppingAwayAndBack() {
    Form1Fixture f;
    StartOn(f, 12, 31);
    ledger::Module1& m = *f.state;
    QTest::mouseClick(f.RowLabel(2), Qt::LeftButton);
    emit f.W<QComboBox>("Combo1")->activated(2);
    f.Type(1, "1500");
    f.Type(2, "250.5");
    f.Type(3, "12円");

    f.Click("Command(4)");  // into the next year's 1 January
    QCOMPARE(m.ItemAmounts[12][31][1], 1500.0f);
    QCOMPARE(m.ItemAmounts[12][31][2], 250.5f);
    QCOMPARE(m.ItemAmounts[12][31][3], 12.0f);  // stored by its leading number
    QCOMPARE(int(m.ItemCodes[12][31][2]), 3);
    for (int i = 1; i <= 5; ++i) {
        QCOMPARE(f.Money(i)->text(), QString());
        QCOMPARE(f.RowLabel(i)->text(), QString());
    }
    QCOMPARE(f.Total(), QStringLiteral("0"));
    f.Type(1, "9");

    f.Click("Command(3)");
    QCOMPARE(Month(f), QStringLiteral("12"));
    QCOMPARE(Day(f), QStringLiteral("31"));
    QCOMPARE(f.Money(1)->text(), QStringLiteral("1500"));
    QCOMPARE(f.Money(2)->text(), QStringLiteral("250.5"));
    QCOMPARE(f.Money(3)->text(), QStringLiteral("12"));
    QCOMPARE(f.RowLabel(2)->text(), QStringLiteral("交通費"));
    QCOMPARE(f.Total(), QStringLiteral("1762.5"));
    QCOMPARE(f.Money(1)->selectedText(), QStringLiteral("1500"));
    QCOMPARE(m.ItemAmounts[1][1][1], 9.0f);

    // Rows beyond the shown ones keep their stored values.
    m.ItemAmounts[12][30][7] = 70;
    f.Click("Command(3)");
    QCOMPARE(m.ItemAmounts[12][30][7], 70.0f);
}

void TestNavigation::favouriteRowsFillEmptySlots() {
    Form1Fixture f;
    StartOn(f, 6, 15);
    ledger::Module1& m = *f.state;
    m.FavoriteCodes[1] = 1;
    m.FavoriteCodes[3] = 3;
    m.ItemCodes[6][16][1] = 2;  // a row with its own category keeps it
    const int16_t dirty = m.DataDirty;

    f.Click("Command(4)");
    QCOMPARE(f.RowLabel(1)->text(), QStringLiteral("光熱費"));
    QCOMPARE(int(m.ItemCodes[6][16][1]), 2);
    QCOMPARE(f.RowLabel(3)->text(), QStringLiteral("交通費"));
    QCOMPARE(int(m.ItemCodes[6][16][3]), 3);
    QCOMPARE(f.RowLabel(2)->text(), QString());
    QCOMPARE(int(m.ItemCodes[6][16][2]), 0);
    QCOMPARE(m.DataDirty, dirty);

    // A category number beyond the list shows as empty rather than failing.
    m.ItemCodes[6][17][4] = 9;
    f.Click("Command(4)");
    QCOMPARE(f.RowLabel(4)->text(), QString());
}

void TestNavigation::memoMarkerFollowsTheDay() {
    Form1Fixture f;
    StartOn(f, 6, 15);
    f.state->DayMemos[6][16] = "病院";
    auto* marker = f.W<QLabel>("Label8");
    f.Click("Command(4)");
    QVERIFY(marker->isVisible());
    f.Click("Command(4)");
    QVERIFY(!marker->isVisible());
}

void TestNavigation::returnFromMonthSummary_data() {
    QTest::addColumn<int>("today");
    QTest::addColumn<QString>("shownMonth");
    QTest::addColumn<int>("arrow");
    QTest::addColumn<int>("startRows");
    QTest::addColumn<int>("summaryRows");
    QTest::addColumn<QString>("day");
    QTest::addColumn<int>("rows");

    QTest::newRow("day -> back to today") << 15 << "3" << 4 << 5 << 8 << "15" << 5;
    QTest::newRow("day <- back to today") << 15 << "3" << 3 << 5 << 5 << "15" << 5;
    QTest::newRow("31st kept inside April") << 31 << "4" << 4 << 5 << 7 << "30" << 5;
    QTest::newRow("31st kept inside February") << 31 << "2" << 3 << 5 << 5 << "28" << 5;
    QTest::newRow("start rows 8 from 10") << 15 << "3" << 4 << 8 << 10 << "15" << 8;
    QTest::newRow("start rows 8 from 5") << 15 << "3" << 4 << 8 << 5 << "15" << 8;
    QTest::newRow("start rows 3 give five") << 15 << "3" << 4 << 3 << 9 << "15" << 5;
}

void TestNavigation::returnFromMonthSummary() {
    QFETCH(int, today);
    QFETCH(QString, shownMonth);
    QFETCH(int, arrow);
    QFETCH(int, startRows);
    QFETCH(int, summaryRows);
    QFETCH(QString, day);
    QFETCH(int, rows);

    Form1Fixture f;
    Form1& w = StartOn(f, 5, today);
    ledger::Module1& m = *f.state;
    m.StartRowCount = static_cast<uint8_t>(startRows);
    m.ItemAmounts[shownMonth.toInt()][day.toInt()][1] = 321;

    // A month summary as the summaries leave it: day box empty, totals in the rows, red.
    f.W<QLineEdit>("Text1")->setText(shownMonth);
    f.W<QLineEdit>("Text2")->clear();
    m.ViewMode = 2;
    while (m.RowCount < summaryRows) w.Command1_Click();
    f.Money(2)->setText("5000");
    f.RowLabel(2)->setText("光熱費");
    form1::SetTextColor(f.W<QLabel>("Label4"), kRed);
    form1::SetTextColor(f.RowLabel(2), kRed);

    f.Click(QStringLiteral("Command(%1)").arg(arrow));
    QCOMPARE(Month(f), shownMonth);
    QCOMPARE(Day(f), day);
    QCOMPARE(int(m.ViewMode), 1);
    QCOMPARE(int(m.RowCount), rows);
    QCOMPARE(int(m.StartRowCount), startRows);  // the setting is not changed
    QCOMPARE(platform::Twips(w.centralWidget()->height()), 5430 + (rows - 5) * 480);
    QCOMPARE(TextColor(f.W<QLabel>("Label4")), kBlack);
    for (int i = 1; i <= rows; ++i) QCOMPARE(TextColor(f.RowLabel(i)), kBlack);
    QCOMPARE(f.Money(1)->text(), QStringLiteral("321"));
    QCOMPARE(f.Money(2)->text(), QString());
    QCOMPARE(f.Total(), QStringLiteral("321"));
    // The summary's totals went to day 0, the scratch day.
    QCOMPARE(m.ItemAmounts[shownMonth.toInt()][0][2], 5000.0f);
}

void TestNavigation::returnFromYearSummary() {
    Form1Fixture f;
    StartOn(f, 7, 20);
    ledger::Module1& m = *f.state;
    f.W<QLineEdit>("Text1")->clear();
    f.W<QLineEdit>("Text2")->clear();
    m.ViewMode = 3;
    f.Money(1)->setText("100");

    f.Click("Command(3)");
    QCOMPARE(Month(f), QStringLiteral("7"));
    QCOMPARE(Day(f), QStringLiteral("20"));
    QCOMPARE(int(m.ViewMode), 1);
    QVERIFY(f.Action("menu2")->isEnabled());
    QVERIFY(f.Action("menu8")->isEnabled());
    QCOMPARE(m.ItemAmounts[7][0][1], 100.0f);  // stored once the month was taken
}

void TestNavigation::monthArrowsInMonthView() {
    Form1Fixture f;
    StartOn(f, 7, 20);
    ledger::Module1& m = *f.state;

    // From the year view a month arrow becomes the month view of the next month.
    f.W<QLineEdit>("Text1")->clear();
    f.W<QLineEdit>("Text2")->clear();
    m.ViewMode = 3;
    f.Click("Command(2)");
    QCOMPARE(Month(f), QStringLiteral("8"));
    QCOMPARE(Day(f), QString());
    QCOMPARE(int(m.ViewMode), 2);

    // In the month view the month wraps and no day is shown.
    f.W<QLineEdit>("Text1")->setText("1");
    f.Money(3)->setText("42");
    f.Click("Command(1)");
    QCOMPARE(Month(f), QStringLiteral("12"));
    QCOMPARE(Day(f), QString());
    QCOMPARE(m.ItemAmounts[1][0][3], 42.0f);
    QCOMPARE(f.Money(3)->text(), QStringLiteral("42"));  // left to the monthly summary
}

QTEST_MAIN(TestNavigation)
#include "test_navigation.moc"
