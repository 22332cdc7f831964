// Moving between days and months with the four arrows and their keys: month and year ends,
// the month-length rule in both leap settings, storing and showing the rows, favourites,
// the memo marker, the return from a summary, and where the focus starts and lands.
#include "MainWindowFixture.h"
#include "ui/Colors.h"

using ui::textColor;

namespace {

const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);

// Starts the window with three categories on the given day, as after a ledger load.
// withLedger: a ledger of the three categories is loaded at start, for the summaries.
MainWindow& startOn(MainWindowFixture& f, int month, int day, bool withLedger = false) {
    platform::testing::setToday(QDate(2024, month, day));  // 29 February exists in 2024
    if (withLedger) {
        ledger::LedgerState m = samples::ledger("kakeibo");
        MainWindowFixture::writeLedger(m, {"食費", "光熱費", "交通費"});
    }
    MainWindow& w = f.start();
    if (withLedger && !f.state->ledgerLoaded) qFatal("ledger not loaded");
    w.fillCategories({"食費", "光熱費", "交通費"});
    w.state.lastCategoryIndex = 2;
    return w;
}

// The yearly summary, chosen in the menu 集計.
void showYearSummary(const MainWindowFixture& f) {
    emit f.control<QMenu>("menu02")->aboutToShow();
    f.action("menu5")->trigger();
}

QString monthBoxText(const MainWindowFixture& f) { return f.control<QLineEdit>("Text1")->text(); }
QString dayBoxText(const MainWindowFixture& f) { return f.control<QLineEdit>("Text2")->text(); }

}  // namespace

class TestNavigation : public QObject {
    Q_OBJECT

  private slots:
    void arrows_data();
    void arrows();
    void entriesSurviveSteppingAwayAndBack();
    void lastShownRowIsStored();
    void favouriteRowsFillEmptySlots();
    void memoMarkerFollowsTheDay();
    void returnFromMonthSummary_data();
    void returnFromMonthSummary();
    void returnFromYearSummary();
    void monthArrowsInMonthView();
    void startsInTheFirstAmountBox_data();
    void startsInTheFirstAmountBox();
    void keysStepLikeTheArrows_data();
    void keysStepLikeTheArrows();
    void dateKeysWaitWhileAPanelIsOpen();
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

    MainWindowFixture f;
    startOn(f, month, day);
    f.state->leapYear = static_cast<uint8_t>(leap);
    f.click(QStringLiteral("Command(%1)").arg(arrow));
    QCOMPARE(monthBoxText(f), toMonth);
    QCOMPARE(dayBoxText(f), toDay);
    QCOMPARE(f.state->viewMode, ledger::ViewMode::Day);
    QCOMPARE(QApplication::focusWidget(), f.amountBox(1));
}

void TestNavigation::entriesSurviveSteppingAwayAndBack() {
    MainWindowFixture f;
    startOn(f, 12, 31);
    ledger::LedgerState& m = *f.state;
    QTest::mouseClick(f.rowCaption(2), Qt::LeftButton);
    emit f.control<QComboBox>("Combo1")->activated(2);
    f.type(1, "1500");
    f.type(2, "250.5");
    f.type(3, "12円");

    f.click("Command(4)");  // into the next year's 1 January
    QCOMPARE(m.itemAmounts[12][31][1], 1500.0f);
    QCOMPARE(m.itemAmounts[12][31][2], 250.5f);
    QCOMPARE(m.itemAmounts[12][31][3], 12.0f);  // stored by its leading number
    QCOMPARE(int(m.itemCodes[12][31][2]), 3);
    for (int i = 1; i <= 5; ++i) {
        QCOMPARE(f.amountBox(i)->text(), QString());
        QCOMPARE(f.rowCaption(i)->text(), QString());
    }
    QCOMPARE(f.total(), QStringLiteral("0"));
    f.type(1, "9");

    f.click("Command(3)");
    QCOMPARE(monthBoxText(f), QStringLiteral("12"));
    QCOMPARE(dayBoxText(f), QStringLiteral("31"));
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("1500"));
    QCOMPARE(f.amountBox(2)->text(), QStringLiteral("250.5"));
    QCOMPARE(f.amountBox(3)->text(), QStringLiteral("12"));
    QCOMPARE(f.rowCaption(2)->text(), QStringLiteral("交通費"));
    QCOMPARE(f.total(), QStringLiteral("1762.5"));
    QCOMPARE(f.amountBox(1)->selectedText(), QStringLiteral("1500"));
    QCOMPARE(m.itemAmounts[1][1][1], 9.0f);

    // Rows beyond the shown ones keep their stored values.
    m.itemAmounts[12][30][7] = 70;
    f.click("Command(3)");
    QCOMPARE(m.itemAmounts[12][30][7], 70.0f);
}

void TestNavigation::lastShownRowIsStored() {
    MainWindowFixture f;
    startOn(f, 6, 15);
    f.type(5, "40");
    f.click("Command(4)");
    QCOMPARE(f.state->itemAmounts[6][15][5], 40.0f);
    f.click("Command(3)");
    QCOMPARE(f.amountBox(5)->text(), QStringLiteral("40"));
}

void TestNavigation::favouriteRowsFillEmptySlots() {
    MainWindowFixture f;
    startOn(f, 6, 15);
    ledger::LedgerState& m = *f.state;
    m.favoriteCodes[1] = 1;
    m.favoriteCodes[3] = 3;
    m.itemCodes[6][16][1] = 2;  // a row with its own category keeps it
    const bool dirty = m.dataDirty;

    f.click("Command(4)");
    QCOMPARE(f.rowCaption(1)->text(), QStringLiteral("光熱費"));
    QCOMPARE(int(m.itemCodes[6][16][1]), 2);
    QCOMPARE(f.rowCaption(3)->text(), QStringLiteral("交通費"));
    QCOMPARE(int(m.itemCodes[6][16][3]), 3);
    QCOMPARE(f.rowCaption(2)->text(), QString());
    QCOMPARE(int(m.itemCodes[6][16][2]), 0);
    QCOMPARE(m.dataDirty, dirty);

    // A category number beyond the list shows as empty rather than failing.
    m.itemCodes[6][17][4] = 9;
    f.click("Command(4)");
    QCOMPARE(f.rowCaption(4)->text(), QString());
}

void TestNavigation::memoMarkerFollowsTheDay() {
    MainWindowFixture f;
    startOn(f, 6, 15);
    f.state->dayMemos[6][16] = "病院";
    auto* marker = f.control<QLabel>("Label8");
    f.click("Command(4)");
    QVERIFY(marker->isVisible());
    f.click("Command(4)");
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

    MainWindowFixture f;
    MainWindow& w = startOn(f, 5, today);
    ledger::LedgerState& m = *f.state;
    m.startRowCount = static_cast<uint8_t>(startRows);
    m.itemAmounts[shownMonth.toInt()][day.toInt()][1] = 321;

    // A month summary as the summaries leave it: day box empty, totals in the rows, red.
    f.control<QLineEdit>("Text1")->setText(shownMonth);
    f.control<QLineEdit>("Text2")->clear();
    m.viewMode = ledger::ViewMode::Month;
    while (m.rowCount < summaryRows) w.addRow();
    f.amountBox(2)->setText("5000");
    f.rowCaption(2)->setText("光熱費");
    ui::setTextColor(f.control<QLabel>("Label4"), kRed);
    ui::setTextColor(f.rowCaption(2), kRed);

    f.click(QStringLiteral("Command(%1)").arg(arrow));
    QCOMPARE(monthBoxText(f), shownMonth);
    QCOMPARE(dayBoxText(f), day);
    QCOMPARE(m.viewMode, ledger::ViewMode::Day);
    QCOMPARE(int(m.rowCount), rows);
    QCOMPARE(int(m.startRowCount), startRows);  // the setting is not changed
    QCOMPARE(platform::twips(w.centralWidget()->height()), 5430 + (rows - 5) * 480);
    QCOMPARE(textColor(f.control<QLabel>("Label4")), kBlack);
    for (int i = 1; i <= rows; ++i) QCOMPARE(textColor(f.rowCaption(i)), kBlack);
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("321"));
    QCOMPARE(f.amountBox(2)->text(), QString());
    QCOMPARE(f.total(), QStringLiteral("321"));
    // The summary's totals went to day 0, the scratch day.
    QCOMPARE(m.itemAmounts[shownMonth.toInt()][0][2], 5000.0f);
}

void TestNavigation::returnFromYearSummary() {
    MainWindowFixture f;
    startOn(f, 7, 20, true);
    ledger::LedgerState& m = *f.state;
    showYearSummary(f);
    QCOMPARE(monthBoxText(f), QString());
    f.amountBox(1)->setText("100");

    f.click("Command(3)");
    QCOMPARE(monthBoxText(f), QStringLiteral("7"));
    QCOMPARE(dayBoxText(f), QStringLiteral("20"));
    QCOMPARE(m.viewMode, ledger::ViewMode::Day);
    QVERIFY(f.action("menu2")->isEnabled());
    QVERIFY(f.action("menu8")->isEnabled());
    QCOMPARE(m.itemAmounts[7][0][1], 100.0f);  // stored once the month was taken
}

void TestNavigation::monthArrowsInMonthView() {
    MainWindowFixture f;
    startOn(f, 7, 20);
    ledger::LedgerState& m = *f.state;

    // From the year view a month arrow becomes the month view of the next month.
    f.control<QLineEdit>("Text1")->clear();
    f.control<QLineEdit>("Text2")->clear();
    m.viewMode = ledger::ViewMode::Year;
    f.click("Command(2)");
    QCOMPARE(monthBoxText(f), QStringLiteral("8"));
    QCOMPARE(dayBoxText(f), QString());
    QCOMPARE(m.viewMode, ledger::ViewMode::Month);

    // In the month view the month wraps and no day is shown.
    f.control<QLineEdit>("Text1")->setText("1");
    f.amountBox(3)->setText("42");
    f.click("Command(1)");
    QCOMPARE(monthBoxText(f), QStringLiteral("12"));
    QCOMPARE(dayBoxText(f), QString());
    QCOMPARE(m.itemAmounts[1][0][3], 42.0f);
    QCOMPARE(f.amountBox(3)->text(), QString());  // December's summary: no entries
}

void TestNavigation::startsInTheFirstAmountBox_data() {
    QTest::addColumn<bool>("ledger");
    QTest::newRow("with the automatic load") << true;
    QTest::newRow("without a ledger") << false;
}

// The window opens with the focus in the first amount box, its amount selected for typing
// over, not on the month arrow.
void TestNavigation::startsInTheFirstAmountBox() {
    QFETCH(bool, ledger);
    MainWindowFixture f;
    if (ledger) {
        ledger::LedgerState m = samples::ledger("household");
        m.currencyUnit = "円";
        m.itemAmounts[6][15][1] = 1200;
        MainWindowFixture::writeLedger(m, {"食費"});
    }
    f.start();
    QCOMPARE(f.state->ledgerLoaded, ledger);
    QCOMPARE(QApplication::focusWidget(), f.amountBox(1));
    QCOMPARE(f.amountBox(1)->selectedText(), ledger ? QStringLiteral("1200") : QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("7"));
}

void TestNavigation::keysStepLikeTheArrows_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("shown");  // "M/D" a day, "M/" a month summary, "/" the year's
    QTest::addColumn<int>("leap");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("to");  // "M/D", or "M/" for the next month summary

    const QKeySequence altLeft(Qt::ALT | Qt::Key_Left);
    const QKeySequence altRight(Qt::ALT | Qt::Key_Right);
    const QKeySequence ctrlPageUp(Qt::CTRL | Qt::Key_PageUp);
    const QKeySequence ctrlPageDown(Qt::CTRL | Qt::Key_PageDown);
    const QKeySequence ctrlHome(Qt::CTRL | Qt::Key_Home);
    const QDate june15(2024, 6, 15);
    QTest::newRow("Alt+→ on 31 Dec") << june15 << "12/31" << 0 << altRight << "1/1";
    QTest::newRow("Alt+← on 1 Mar") << june15 << "3/1" << 0 << altLeft << "2/28";
    QTest::newRow("Alt+← on 1 Mar, leap") << june15 << "3/1" << 1 << altLeft << "2/29";
    QTest::newRow("Ctrl+PageUp on 31 May") << june15 << "5/31" << 0 << ctrlPageUp << "4/30";
    QTest::newRow("Ctrl+PageDown on 10 Dec") << june15 << "12/10" << 0 << ctrlPageDown << "1/10";
    QTest::newRow("Ctrl+Home from 3 Aug") << june15 << "8/3" << 0 << ctrlHome << "6/15";
    QTest::newRow("Ctrl+Home on 29 Feb, no leap day in the ledger")
        << QDate(2024, 2, 29) << "3/10" << 0 << ctrlHome << "2/28";
    QTest::newRow("Ctrl+Home from August's summary") << june15 << "8/" << 0 << ctrlHome << "6/15";
    QTest::newRow("Ctrl+Home from the year's summary") << june15 << "/" << 0 << ctrlHome << "6/15";
    QTest::newRow("Alt+→ from August's summary") << june15 << "8/" << 0 << altRight << "8/15";
    QTest::newRow("Ctrl+PageDown in August's summary")
        << june15 << "8/" << 0 << ctrlPageDown << "9/";
}

// Each key does what its arrow does, storing what was typed first, and leaves the focus in
// the first amount box, also in the month view, where the arrow leaves it on itself.
void TestNavigation::keysStepLikeTheArrows() {
    QFETCH(QDate, today);
    QFETCH(QString, shown);
    QFETCH(int, leap);
    QFETCH(QKeySequence, key);
    QFETCH(QString, to);

    MainWindowFixture f;
    const QString shownMonth = shown.section('/', 0, 0);
    const QString shownDay = shown.section('/', 1, 1);
    MainWindow& w = startOn(f, today.month(), today.day(), shownMonth.isEmpty());
    ledger::LedgerState& m = *f.state;
    m.leapYear = static_cast<uint8_t>(leap);
    if (shownMonth.isEmpty()) {
        showYearSummary(f);
    } else {
        f.control<QLineEdit>("Text1")->setText(shownMonth);
        f.control<QLineEdit>("Text2")->setText(shownDay);
    }
    if (shownDay.isEmpty()) {
        m.viewMode = shownMonth.isEmpty() ? ledger::ViewMode::Year : ledger::ViewMode::Month;
        f.amountBox(1)->setText("5000");  // a total of the summary
    } else {
        w.showDay();
        f.type(2, "250");
    }
    const int toMonth = to.section('/', 0, 0).toInt();
    const QString toDay = to.section('/', 1, 1);
    m.itemAmounts[toMonth][toDay.toInt()][1] = 321;

    QWidget* target = MainWindowFixture::focused(f.amountBox(2));
    QTest::keyClick(target, key[0].key(), key[0].keyboardModifiers());
    QCOMPARE(monthBoxText(f), QString::number(toMonth));
    QCOMPARE(dayBoxText(f), toDay);
    QCOMPARE(m.viewMode, toDay.isEmpty() ? ledger::ViewMode::Month : ledger::ViewMode::Day);
    if (!shownDay.isEmpty())
        QCOMPARE(m.itemAmounts[shownMonth.toInt()][shownDay.toInt()][2], 250.0f);
    QCOMPARE(QApplication::focusWidget(), f.amountBox(1));
    if (!toDay.isEmpty()) QCOMPARE(f.amountBox(1)->selectedText(), QStringLiteral("321"));
    if (shownMonth.isEmpty()) {  // the summaries of a month can be chosen again
        QVERIFY(f.action("menu2")->isEnabled());
        QVERIFY(f.action("menu8")->isEnabled());
    }
}

// While a panel covers the rows (the file list, the favourite rows) or the date arrows
// (the date range), the keys of the arrows and the memo do nothing, as their buttons.
void TestNavigation::dateKeysWaitWhileAPanelIsOpen() {
    MainWindowFixture f;
    startOn(f, 6, 15);
    QTest::keyClick(MainWindowFixture::focused(f.amountBox(1)), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(f.control<QWidget>("Frame1")->isVisible());
    for (const QKeySequence& key :
         {QKeySequence(Qt::ALT | Qt::Key_Right), QKeySequence(Qt::CTRL | Qt::Key_PageDown),
          QKeySequence(Qt::CTRL | Qt::Key_M)}) {
        QTest::keyClick(QApplication::focusWidget(), key[0].key(), key[0].keyboardModifiers());
    }
    QCOMPARE(dayBoxText(f), QStringLiteral("15"));
    QCOMPARE(monthBoxText(f), QStringLiteral("6"));
    QVERIFY(!f.window->memoOpen);
    QCOMPARE(QApplication::focusWidget(), f.control("File1"));

    f.click("Command6");  // キャンセル
    QTest::keyClick(MainWindowFixture::focused(f.amountBox(1)), Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(dayBoxText(f), QStringLiteral("16"));
}

QTEST_MAIN(TestNavigation)
#include "test_navigation.moc"
