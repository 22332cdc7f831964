// The month calendar through the main window: its cells, week totals and month total for
// a small ledger, the colours of Sundays, Saturdays and holidays, today's frame, following
// the typing, the categories and the month arrows both ways, a click on a day storing what
// was typed and showing the day, the keys of a day and of the window, and the days over a
// daily target.
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>

#include "calendar/CalendarTexts.h"
#include "calendar/MonthCalendar.h"
#include "mainwindow/MainWindowFixture.h"
#include "ui/Colors.h"

namespace {

const std::vector<std::string> kCategories = {"食費", "光熱費", "交通費"};
const QColor kBlue(0, 0, 255);

void put(ledger::LedgerState& m, int month, int day, int row, int code, float amount) {
    m.itemCodes[month][day][row] = static_cast<uint8_t>(code);
    m.itemAmounts[month][day][row] = amount;
}

// Monday 15 June 2026. June 2026 begins on a Monday: its weeks are 1-6, 7-13, 14-20,
// 21-27 and 28-30.
struct Ledger {
    ledger::LedgerState m;
    Ledger(const std::string& name = "家計簿2026") {
        ledger::fillDaysInMonth(m);
        m.ledgerName = name;
        m.startRowCount = 5;
        m.currencyUnit = "円";
        m.lastCategoryIndex = 2;
        put(m, 6, 1, 1, 1, 1200);
        put(m, 6, 1, 2, 2, 3000);
        put(m, 6, 6, 1, 1, 800);
        put(m, 6, 7, 1, 3, 450);
        put(m, 6, 15, 1, 1, 600);
        put(m, 6, 30, 1, 1, 1000);
        put(m, 7, 1, 1, 1, 999);
        m.dayMemos[6][6] = "スーパー";
    }
    void target(ledger::TargetPeriod period, int item, float amount) {
        m.targetPeriod = period;
        m.targetItem = static_cast<uint8_t>(item);
        m.targetAmount = amount;
    }
};

MonthCalendar* openCalendar(MainWindowFixture& f, Ledger& ledger) {
    MainWindowFixture::writeLedger(ledger.m, kCategories);
    f.start();
    emit f.control<QMenu>("menu02")->aboutToShow();
    QAction* action = f.action("showCalendar");
    if (!action->isEnabled()) return nullptr;
    action->trigger();
    auto* calendar = f.window->findChild<MonthCalendar*>(QStringLiteral("monthCalendar"));
    if (calendar == nullptr || !calendar->isVisible()) return nullptr;
    return calendar;
}

DayCell* cell(MonthCalendar* c, int day) {
    DayCell* found = c->cellOfDay(day);
    if (found == nullptr) qFatal("no cell for day %d", day);
    return found;
}
QString total(MonthCalendar* c, int day) { return cell(c, day)->totalLabel->text(); }
QColor totalColor(MonthCalendar* c, int day) { return ui::textColor(cell(c, day)->totalLabel); }
QColor numberColor(MonthCalendar* c, int day) { return ui::textColor(cell(c, day)->numberLabel); }

// The totals of the days 1..last that have one, as "day:total".
QString dayTotals(MonthCalendar* c) {
    QStringList out;
    for (int d = 1; d <= 31; ++d) {
        DayCell* found = c->cellOfDay(d);
        if (found != nullptr && !found->totalLabel->text().isEmpty())
            out << QStringLiteral("%1:%2").arg(d).arg(found->totalLabel->text());
    }
    return out.join(' ');
}

QString weekTotals(MonthCalendar* c) {
    QStringList out;
    for (QLabel* week : c->weekTotals) out << week->text();
    return out.join('|');
}

void clickDay(MonthCalendar* c, int day) {
    QTest::mouseClick(cell(c, day), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
}

}  // namespace

class TestMonthCalendar : public QObject {
    Q_OBJECT

  private slots:
    void onlyWithALedger() {
        MainWindowFixture f(QDate(2026, 6, 15));
        f.start();
        emit f.control<QMenu>("menu02")->aboutToShow();
        QVERIFY(!f.action("showCalendar")->isEnabled());
        // Right after the chart in the menu 集計.
        const QList<QAction*> entries = f.control<QMenu>("menu02")->actions();
        QCOMPARE(entries.indexOf(f.action("showCalendar")),
                 entries.indexOf(f.action("showChart")) + 1);
        QCOMPARE(f.action("showCalendar")->text(), QStringLiteral("カレンダーで見る"));
    }

    // After the window's first paint the calendar is built hidden, without a highlight of
    // カレンダーで見る, and without a ledger once one is opened. A click on the entry later
    // shows it with the month and the amounts as they are then, typed or stored, beside the
    // main window (where exactly: the window places' tests).
    void builtHiddenAfterTheFirstPaint_data() {
        QTest::addColumn<bool>("openedLater");
        QTest::newRow("ledger at the start") << false;
        QTest::newRow("ledger opened later") << true;
    }
    void builtHiddenAfterTheFirstPaint() {
        QFETCH(bool, openedLater);
        MainWindowFixture f(QDate(2026, 6, 15));
        Ledger ledger;
        MainWindowFixture::writeLedger(ledger.m, kCategories, !openedLater);
        f.start();
        auto prepared = [&f] {
            return f.window->findChild<MonthCalendar*>(QStringLiteral("monthCalendar"));
        };
        if (openedLater) {
            QTest::qWait(20);
            QVERIFY(!prepared());
            // ファイルから読み出し, the ledger's file, 読み出す.
            f.action("menu4")->trigger();
            auto* list = f.control<QListWidget>("File1");
            const QList<QListWidgetItem*> items = list->findItems(
                QString::fromStdString(ledger.m.ledgerName) + QStringLiteral(".kzd"),
                Qt::MatchExactly);
            QCOMPARE(items.size(), 1);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(items.first()).center());
            f.click(QStringLiteral("Command3"));
            QVERIFY(f.state->ledgerLoaded);
        }
        QTRY_VERIFY(prepared() && prepared()->cellOfDay(15) &&
                    total(prepared(), 15) == QStringLiteral("600円"));
        MonthCalendar* c = prepared();
        QVERIFY(!c->isVisible());

        f.click(QStringLiteral("Command(1)"));  // May, of six weeks
        f.type(1, "480");
        auto* menu = f.control<QMenu>("menu02");
        menu->popup(f.window->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(f.action("showCalendar")).center());
        QVERIFY(c->isVisible());
        QCOMPARE(f.window->findChildren<MonthCalendar*>().size(), 1);
        QCOMPARE(c->titleLabel->text(), QStringLiteral("2026年5月"));
        QCOMPARE(dayTotals(c), QStringLiteral("15:480円"));
        QVERIFY(cell(c, 15)->day().shown);
        QVERIFY(cell(c, 6)->memoMark->isHidden());
        QVERIFY(c->cells[35]->isVisible());  // the 31st, a Sunday
        QCOMPARE(c->monthTotalLabel->text(), QStringLiteral("5月の合計　0円"));
        QCOMPARE(c->monthUncategorizedLabel->text(), QStringLiteral("項目なし　480円"));
        QVERIFY(!c->frameGeometry().intersects(f.window->frameGeometry()));
    }

    void cellsAndTotalsOfTheMonth() {
        MainWindowFixture f(QDate(2026, 6, 15));
        Ledger ledger;
        MonthCalendar* c = openCalendar(f, ledger);
        QVERIFY(c);
        QCOMPARE(c->titleLabel->text(), QStringLiteral("2026年6月"));
        QCOMPARE(c->windowTitle(), QStringLiteral("ミルテ帳　カレンダー"));
        // Sunday first: the 1st is a Monday, so the first cell is empty.
        QCOMPARE(c->cells[0]->day().day, 0);
        QCOMPARE(c->cells[0]->numberLabel->text(), QString());
        QCOMPARE(c->cells[1]->numberLabel->text(), QStringLiteral("1"));
        QCOMPARE(c->cells[30]->numberLabel->text(), QStringLiteral("30"));
        QCOMPARE(c->cells[31]->day().day, 0);
        QCOMPARE(c->weekdayLabels[0]->text(), QStringLiteral("日"));
        QCOMPARE(c->weekdayLabels[6]->text(), QStringLiteral("土"));

        QCOMPARE(dayTotals(c), QStringLiteral("1:4200円 6:800円 7:450円 15:600円 30:1000円"));
        QCOMPARE(weekTotals(c), QStringLiteral("5000円|450円|600円|0円|1000円|"));
        QCOMPARE(c->monthTotalLabel->text(), QStringLiteral("6月の合計　7050円"));
        QVERIFY(c->targetLabel->isHidden());  // a target of 0 is none

        // Colours: Sunday red, Saturday blue, a weekday black; the memo mark; today framed
        // and shown.
        QCOMPARE(numberColor(c, 7), ui::kRed);
        QCOMPARE(numberColor(c, 6), kBlue);
        QCOMPARE(numberColor(c, 3), ui::kBlack);
        QCOMPARE(ui::textColor(c->weekdayLabels[0]), ui::kRed);
        QCOMPARE(ui::textColor(c->weekdayLabels[6]), kBlue);
        QVERIFY(!cell(c, 6)->memoMark->isHidden());
        QVERIFY(cell(c, 7)->memoMark->isHidden());
        QVERIFY(cell(c, 15)->framed());
        QVERIFY(!cell(c, 14)->framed());
        QVERIFY(cell(c, 15)->day().shown);
        QCOMPARE(cell(c, 6)->accessibleName(), QStringLiteral("6月6日（土）、800円、メモあり"));
        QCOMPARE(cell(c, 15)->accessibleName(), QStringLiteral("6月15日（月）、600円、今日"));

        // Beside the main window, on the screen.
        QVERIFY(!c->frameGeometry().intersects(f.window->frameGeometry()));
        QVERIFY(c->screen()->availableGeometry().contains(c->frameGeometry()));
    }

    // The month arrows of the main window move the calendar, and the calendar's move the
    // main window; holidays are red with their names.
    void monthArrowsFollowEachOther() {
        MainWindowFixture f(QDate(2026, 6, 15));
        Ledger ledger;
        MonthCalendar* c = openCalendar(f, ledger);
        QVERIFY(c);
        f.click(QStringLiteral("Command(2)"));
        QCOMPARE(c->titleLabel->text(), QStringLiteral("2026年7月"));
        QCOMPARE(dayTotals(c), QStringLiteral("1:999円"));
        QVERIFY(!cell(c, 15)->framed());         // today is in June
        QCOMPARE(numberColor(c, 20), ui::kRed);  // 海の日, a Monday
        QCOMPARE(cell(c, 20)->holidayLabel->text(), QStringLiteral("海の日"));

        QTest::mouseClick(c->monthForwardButton, Qt::LeftButton);
        QTest::mouseClick(c->monthForwardButton, Qt::LeftButton);
        QCOMPARE(f.window->monthBox->text(), QStringLiteral("9"));
        QCOMPARE(f.window->dayBox->text(), QStringLiteral("15"));
        QCOMPARE(c->titleLabel->text(), QStringLiteral("2026年9月"));
        // 敬老の日, the bridge day and 秋分の日 in a row.
        for (int d : {21, 22, 23}) QCOMPARE(numberColor(c, d), ui::kRed);
        QCOMPARE(cell(c, 22)->holidayLabel->toolTip(), QStringLiteral("国民の休日"));
        QCOMPARE(numberColor(c, 24), ui::kBlack);

        QTest::mouseClick(c->monthBackButton, Qt::LeftButton);
        QCOMPARE(f.window->monthBox->text(), QStringLiteral("8"));
        QCOMPARE(c->titleLabel->text(), QStringLiteral("2026年8月"));
        QCOMPARE(cell(c, 11)->holidayLabel->text(), QStringLiteral("山の日"));

        // Page Down in the calendar is its forward arrow.
        QTest::keyClick(MainWindowFixture::focused(cell(c, 3)), Qt::Key_PageDown);
        QCOMPARE(f.window->monthBox->text(), QStringLiteral("9"));

        // A cell that shows the same day in two months speaks of its own month: February
        // and March 2026 both begin on a Sunday.
        for (int i = 0; i < 7; ++i) f.click(QStringLiteral("Command(1)"));
        QCOMPARE(c->titleLabel->text(), QStringLiteral("2026年2月"));
        QCOMPARE(cell(c, 4)->accessibleName(), QStringLiteral("2月4日（水）"));
        f.click(QStringLiteral("Command(2)"));
        QCOMPARE(cell(c, 4)->accessibleName(), QStringLiteral("3月4日（水）"));

        // Esc closes the calendar, which then follows nothing until opened again.
        QTest::keyClick(MainWindowFixture::focused(cell(c, 4)), Qt::Key_Escape);
        QVERIFY(!c->isVisible());
        f.click(QStringLiteral("Command(2)"));
        QCOMPARE(c->titleLabel->text(), QStringLiteral("2026年3月"));
        emit f.control<QMenu>("menu02")->aboutToShow();
        f.action("showCalendar")->trigger();
        QCOMPARE(c->titleLabel->text(), QStringLiteral("2026年4月"));
    }

    // Every keystroke in an amount box shows in the day's cell, its week and the month;
    // the stored ledger is not touched until the day is left. Typed in a row without a
    // category, the amount is in the day's total and, apart from the totals, as 項目なし of
    // the week and of the month.
    void followsTheTyping() {
        MainWindowFixture f(QDate(2026, 6, 15));
        Ledger ledger;
        MonthCalendar* c = openCalendar(f, ledger);
        QVERIFY(c);
        QVERIFY(c->weekUncategorized[2]->isHidden());
        QVERIFY(c->monthUncategorizedLabel->isHidden());
        f.type(2, "25");
        QCOMPARE(total(c, 15), QStringLiteral("625円"));
        QCOMPARE(c->weekTotals[2]->text(), QStringLiteral("600円"));
        QCOMPARE(c->weekUncategorized[2]->text(), QStringLiteral("項目なし　25円"));
        QVERIFY(!c->weekUncategorized[2]->isHidden());
        QCOMPARE(c->monthTotalLabel->text(), QStringLiteral("6月の合計　7050円"));
        QCOMPARE(c->monthUncategorizedLabel->text(), QStringLiteral("項目なし　25円"));
        QVERIFY(!c->monthUncategorizedLabel->isHidden());
        QCOMPARE(f.state->itemAmounts[6][15][2], 0.0F);
        f.key(2, Qt::Key_Backspace);
        QCOMPARE(total(c, 15), QStringLiteral("602円"));
        // A day emptied shows no total.
        f.key(2, Qt::Key_Backspace);
        f.amountBox(1)->selectAll();
        f.key(1, Qt::Key_Delete);
        QCOMPARE(total(c, 15), QString());
        QCOMPARE(c->weekTotals[2]->text(), QStringLiteral("0円"));
        QVERIFY(c->weekUncategorized[2]->isHidden());
        QVERIFY(c->monthUncategorizedLabel->isHidden());
    }

    // The month's total and the week's are those of 集計 → 月の集計, which counts the
    // categories: an amount in a row without a category is in its day's cell and shown
    // apart as 項目なし, in no total. A number beyond the list still counts, as in 集計.
    void totalsAgreeWithTheMonthlySummary() {
        MainWindowFixture f(QDate(2026, 6, 15));
        Ledger ledger;
        put(ledger.m, 6, 20, 1, 0, 1200);  // Saturday 20 June, no category
        put(ledger.m, 6, 20, 2, 1, 300);
        put(ledger.m, 6, 22, 1, 7, 40);  // a number beyond the three categories
        MonthCalendar* c = openCalendar(f, ledger);
        QVERIFY(c);
        f.type(2, "25");  // 15 June, a row without a category
        QCOMPARE(total(c, 20), QStringLiteral("1500円"));
        QCOMPARE(total(c, 22), QStringLiteral("40円"));
        QCOMPARE(c->weekTotals[2]->text(), QStringLiteral("900円"));
        QCOMPARE(c->weekUncategorized[2]->text(), QStringLiteral("項目なし　1225円"));
        QCOMPARE(c->weekTotals[3]->text(), QStringLiteral("40円"));
        QVERIFY(c->weekUncategorized[3]->isHidden());
        QCOMPARE(c->monthTotalLabel->text(), QStringLiteral("6月の合計　7390円"));
        QCOMPARE(c->monthUncategorizedLabel->text(), QStringLiteral("項目なし　1225円"));

        emit f.control<QMenu>("menu02")->aboutToShow();
        f.action("menu2")->trigger();
        QCOMPARE(f.total().trimmed(), QStringLiteral("7390"));
        QCOMPARE(c->monthTotalLabel->text(), QStringLiteral("6月の合計　7390円"));
        QCOMPARE(c->monthUncategorizedLabel->text(), QStringLiteral("項目なし　1225円"));
    }

    void clickOnADayStoresAndShowsIt() {
        MainWindowFixture f(QDate(2026, 6, 15));
        Ledger ledger;
        MonthCalendar* c = openCalendar(f, ledger);
        QVERIFY(c);
        f.type(2, "70");
        clickDay(c, 1);
        QCOMPARE(f.state->itemAmounts[6][15][2], 70.0F);  // stored as the arrows store
        QCOMPARE(f.window->monthBox->text(), QStringLiteral("6"));
        QCOMPARE(f.window->dayBox->text(), QStringLiteral("1"));
        QCOMPARE(f.amountBox(1)->text(), QStringLiteral("1200"));
        QCOMPARE(f.amountBox(2)->text(), QStringLiteral("3000"));
        QCOMPARE(f.total(), QStringLiteral("4200"));
        QCOMPARE(total(c, 15), QStringLiteral("670円"));
        QVERIFY(cell(c, 1)->day().shown);
        QVERIFY(!cell(c, 15)->day().shown);
        QVERIFY(f.window->isActiveWindow());

        // Enter on a day chosen with the arrow keys does the same.
        QTest::keyClick(MainWindowFixture::focused(cell(c, 1)), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), cell(c, 9));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.window->dayBox->text(), QStringLiteral("9"));

        // From the month's summary a click leads back to the day view.
        emit f.control<QMenu>("menu02")->aboutToShow();
        f.action("menu2")->trigger();
        QCOMPARE(f.window->dayBox->text(), QString());
        QCOMPARE(f.total(), QStringLiteral("7050"));  // the summary sums categories only
        clickDay(c, 30);
        QCOMPARE(f.window->dayBox->text(), QStringLiteral("30"));
        QCOMPARE(f.state->viewMode, ledger::ViewMode::Day);
        QCOMPARE(f.amountBox(1)->text(), QStringLiteral("1000"));
        QCOMPARE(int(f.state->rowCount), 5);
        QCOMPARE(f.state->itemAmounts[6][0][1], 3600.0F);  // the summary went to day 0 only
        QCOMPARE(f.state->itemAmounts[6][30][1], 1000.0F);

        // From the year's summary the calendar keeps its month, and so does a click.
        emit f.control<QMenu>("menu02")->aboutToShow();
        f.action("menu5")->trigger();
        QCOMPARE(c->titleLabel->text(), QStringLiteral("2026年6月"));
        clickDay(c, 6);
        QCOMPARE(f.window->monthBox->text(), QStringLiteral("6"));
        QCOMPARE(f.window->dayBox->text(), QStringLiteral("6"));
        QVERIFY(f.action("menu2")->isEnabled());
        QCOMPARE(f.amountBox(1)->text(), QStringLiteral("800"));
    }

    // The keys of a day: the arrows move to the neighbouring day and stop at the month's
    // edges, Enter (of either keyboard) and the space bar choose it, a key with Shift or Ctrl
    // is none of them; Page Up and Page Down are the month arrows, Esc closes the calendar.
    void keysOfTheCalendar_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // The day of the calendar that has the focus: 0 none, -1 wherever the main window's
        // activation leaves it.
        QTest::addColumn<int>("focusedDay");
        QTest::addColumn<int>("month");  // the main window's month and day
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("open");
        const int none = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        const int ctrl = Qt::ControlModifier;
        const int keypad = Qt::KeypadModifier;
        // June 2026: the 1st is a Monday, the 28th to the 30th the last week.
        QTest::newRow("Right") << 1 << int(Qt::Key_Right) << none << 2 << 6 << 15 << true;
        QTest::newRow("Left") << 2 << int(Qt::Key_Left) << none << 1 << 6 << 15 << true;
        QTest::newRow("Left on the 1st") << 1 << int(Qt::Key_Left) << none << 1 << 6 << 15 << true;
        QTest::newRow("Right on the 30th")
            << 30 << int(Qt::Key_Right) << none << 30 << 6 << 15 << true;
        QTest::newRow("Down") << 2 << int(Qt::Key_Down) << none << 9 << 6 << 15 << true;
        QTest::newRow("Down into the last week")
            << 23 << int(Qt::Key_Down) << none << 30 << 6 << 15 << true;
        QTest::newRow("Down out of the last week")
            << 28 << int(Qt::Key_Down) << none << 28 << 6 << 15 << true;
        QTest::newRow("Up") << 9 << int(Qt::Key_Up) << none << 2 << 6 << 15 << true;
        QTest::newRow("Up out of the first week")
            << 3 << int(Qt::Key_Up) << none << 3 << 6 << 15 << true;
        QTest::newRow("Up to the empty cell before the 1st")
            << 7 << int(Qt::Key_Up) << none << 7 << 6 << 15 << true;
        QTest::newRow("Shift+Right") << 1 << int(Qt::Key_Right) << shift << 1 << 6 << 15 << true;
        QTest::newRow("Return") << 9 << int(Qt::Key_Return) << none << -1 << 6 << 9 << true;
        QTest::newRow("keypad Enter") << 9 << int(Qt::Key_Enter) << keypad << -1 << 6 << 9 << true;
        QTest::newRow("space bar") << 9 << int(Qt::Key_Space) << none << -1 << 6 << 9 << true;
        QTest::newRow("Ctrl+Return") << 9 << int(Qt::Key_Return) << ctrl << 9 << 6 << 15 << true;
        // May 2026 begins on a Friday: the focus left on an empty cell goes to the 1st; July
        // begins on a Wednesday, in the cell of 3 June.
        QTest::newRow("Page Up") << 3 << int(Qt::Key_PageUp) << none << 1 << 5 << 15 << true;
        QTest::newRow("Page Down") << 3 << int(Qt::Key_PageDown) << none << 1 << 7 << 15 << true;
        QTest::newRow("Esc") << 3 << int(Qt::Key_Escape) << none << 0 << 6 << 15 << false;
    }
    void keysOfTheCalendar() {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, focusedDay);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(bool, open);
        MainWindowFixture f(QDate(2026, 6, 15));
        Ledger ledger;
        MonthCalendar* c = openCalendar(f, ledger);
        QVERIFY(c);
        QCOMPARE(MainWindowFixture::focused(cell(c, from)), cell(c, from));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        auto* focused = qobject_cast<DayCell*>(QApplication::focusWidget());
        if (focusedDay >= 0)
            QCOMPARE(focused != nullptr && focused->window() == c ? focused->day().day : 0,
                     focusedDay);
        QCOMPARE(f.window->monthBox->text(), QString::number(month));
        QCOMPARE(f.window->dayBox->text(), QString::number(day));
        QCOMPARE(c->isVisible(), open);
        QCOMPARE(c->titleLabel->text(), QStringLiteral("2026年%1月").arg(month));
    }

    void daysOverADailyTarget() {
        MainWindowFixture f(QDate(2026, 6, 15));
        Ledger ledger;
        ledger.target(ledger::TargetPeriod::Day, 3, 1000);  // all spending
        MonthCalendar* c = openCalendar(f, ledger);
        QVERIFY(c);
        QCOMPARE(totalColor(c, 1), ui::kRed);
        QCOMPARE(totalColor(c, 30), ui::kBlack);  // equal to the target is kept
        QCOMPARE(totalColor(c, 15), ui::kBlack);
        QCOMPARE(c->targetLabel->text(),
                 QStringLiteral("目標：1日の使ったお金は1000円以内　超えた日 1日"));
        QCOMPARE(ui::textColor(c->targetLabel), ui::kRed);
        QCOMPARE(cell(c, 1)->accessibleName(),
                 QStringLiteral("6月1日（月）、4200円、目標を超えています"));
        f.type(2, "401");
        QCOMPARE(totalColor(c, 15), ui::kRed);
        QCOMPARE(c->targetLabel->text(),
                 QStringLiteral("目標：1日の使ったお金は1000円以内　超えた日 2日"));
        f.key(2, Qt::Key_Backspace);
        QCOMPARE(totalColor(c, 15), ui::kBlack);
    }

    // A target on one category counts that category's entries of the day; the calendar
    // follows a change of a row's category.
    void dailyCategoryTargetFollowsTheCategories() {
        MainWindowFixture f(QDate(2026, 6, 15));
        Ledger ledger;
        ledger.target(ledger::TargetPeriod::Day, 1, 500);  // 光熱費
        MonthCalendar* c = openCalendar(f, ledger);
        QVERIFY(c);
        QCOMPARE(totalColor(c, 1), ui::kRed);
        QCOMPARE(totalColor(c, 15), ui::kBlack);  // 600 of 食費
        QTest::mouseClick(f.rowCaption(1), Qt::LeftButton);
        emit f.control<QComboBox>("Combo1")->activated(1);  // 光熱費
        QCOMPARE(totalColor(c, 15), ui::kRed);
        QTest::mouseDClick(f.rowCaption(1), Qt::LeftButton);  // no category
        QCOMPARE(totalColor(c, 15), ui::kBlack);
    }

    void monthlyTargetBelowTheGrid_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<float>("amount");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        QTest::newRow("what is left")
            << 3 << 10000.0F << "目標：月の使ったお金は10000円以内　あと 2950円" << false;
        QTest::newRow("all of it used")
            << 3 << 7050.0F << "目標：月の使ったお金は7050円以内　あと 0円" << false;
        QTest::newRow("exceeded") << 0 << 3000.0F
                                  << "目標：月の食費は3000円以内　600円 超えています" << true;
    }
    void monthlyTargetBelowTheGrid() {
        QFETCH(int, item);
        QFETCH(float, amount);
        QFETCH(QString, text);
        QFETCH(bool, red);
        MainWindowFixture f(QDate(2026, 6, 15));
        Ledger ledger;
        ledger.target(ledger::TargetPeriod::Month, item, amount);
        MonthCalendar* c = openCalendar(f, ledger);
        QVERIFY(c);
        QCOMPARE(c->targetLabel->text(), text);
        QCOMPARE(ui::textColor(c->targetLabel) == ui::kRed, red);
        QCOMPARE(totalColor(c, 1), ui::kBlack);  // no day is held against a monthly target
    }

    // Only the week rows the month has: four for February 2026 (from a Sunday), five for
    // January, June and December, six for May; the window is as tall as its rows.
    void onlyTheWeeksOfTheMonth() {
        MainWindowFixture f(QDate(2026, 6, 15));
        Ledger ledger;
        MonthCalendar* c = openCalendar(f, ledger);
        QVERIFY(c);
        auto shownRows = [c] {
            int rows = 0;
            for (int w = 0; w < calendar::kWeekRows; ++w) {
                int cellsShown = 0;
                for (int d = 0; d < 7; ++d) cellsShown += c->cells[w * 7 + d]->isHidden() ? 0 : 1;
                if (cellsShown != 0 && cellsShown != 7) return -1;  // a row half shown
                if ((cellsShown == 7) == c->weekTotals[w]->isHidden()) return -1;
                rows += cellsShown / 7;
            }
            return rows;
        };
        QCOMPARE(shownRows(), 5);
        const int fiveRows = c->height();
        const QList<std::pair<int, int>> months = {{5, 6}, {4, 5}, {3, 5}, {2, 4}, {1, 5}};
        for (const auto& [month, rows] : months) {
            QTest::keyClick(c, Qt::Key_PageUp);
            QCOMPARE(c->month().month, month);
            QCOMPARE(shownRows(), rows);
            QTRY_COMPARE(c->height() > fiveRows, rows == 6);
            QTRY_COMPARE(c->height() < fiveRows, rows == 4);
        }
        for (int i = 0; i < 11; ++i) QTest::keyClick(c, Qt::Key_PageDown);
        QCOMPARE(c->month().month, 12);
        QCOMPARE(shownRows(), 5);
        QTRY_COMPARE(c->height(), fiveRows);
    }

    // A cell is drawn in its own colour right up to its text: the shown day's shading and
    // the grey of the cells outside the month have no white strips of the labels over them.
    void labelsDrawNoBackground() {
        MainWindowFixture f(QDate(2026, 6, 15));
        Ledger ledger;
        MonthCalendar* c = openCalendar(f, ledger);
        QVERIFY(c);
        const QList<std::pair<DayCell*, QColor>> cases = {
            {cell(c, 15), calendar::kShownDayBack},  // today, the shown day
            {c->cells[0], calendar::kNoDayBack},     // before the 1st
            {c->cells[34], calendar::kNoDayBack}};   // after the 30th
        for (const auto& [dayCell, back] : cases) {
            const QImage image = dayCell->grab().toImage();
            const qreal ratio = image.devicePixelRatio();
            // Blank parts of each label: the empty holiday line, the left of the total.
            for (QLabel* label : {dayCell->holidayLabel, dayCell->totalLabel}) {
                const QPoint at = label->geometry().topLeft() + QPoint(2, 1);
                QCOMPARE(QColor(image.pixel(at * ratio)), back);
            }
        }
    }

    // Without a year in its name the ledger is of this year: 2025's June begins on a Sunday
    // and today, 3 June 2025, is framed.
    void ledgerWithoutAYearIsThisYears() {
        MainWindowFixture f(QDate(2025, 6, 3));
        Ledger ledger("kakeibo");
        MonthCalendar* c = openCalendar(f, ledger);
        QVERIFY(c);
        QCOMPARE(c->titleLabel->text(), QStringLiteral("2025年6月"));
        QCOMPARE(c->cells[0]->day().day, 1);
        QVERIFY(cell(c, 3)->framed());
        QCOMPARE(numberColor(c, 1), ui::kRed);
        QCOMPARE(c->weekTotals[5]->text(), QString());  // five weeks
    }

    // 新規 empties the ledger, and the open calendar with it; the ledger opened again fills it.
    void followsAnotherLedger() {
        MainWindowFixture f(QDate(2026, 6, 15));
        Ledger ledger;
        MonthCalendar* c = openCalendar(f, ledger);
        QVERIFY(c);
        platform::testing::queueAnswer(platform::Answer::Yes);
        emit f.control<QMenu>("menu00")->aboutToShow();
        f.action("menu1")->trigger();
        QCOMPARE(dayTotals(c), QString());
        QVERIFY(cell(c, 6)->memoMark->isHidden());
        QCOMPARE(c->monthTotalLabel->text(), QStringLiteral("6月の合計　0円"));
        f.window->closeSettings();
        f.readFromFileList(QStringLiteral("家計簿2026.kzd"));
        QCOMPARE(f.window->windowTitle(), QStringLiteral("ミルテ帳　[家計簿2026]"));
        QCOMPARE(dayTotals(c), QStringLiteral("1:4200円 6:800円 7:450円 15:600円 30:1000円"));
    }

    // The memo mark follows the memo window when it closes, and what it holds as typed
    // when the calendar is filled before; the stored memo and amounts stay as they were
    // until the day is stored.
    void memoMarkFollowsTheMemo() {
        MainWindowFixture f(QDate(2026, 6, 15));
        Ledger ledger;
        MonthCalendar* c = openCalendar(f, ledger);
        QVERIFY(c);
        f.click(QStringLiteral("Command4"));
        auto* box = f.window->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
        QVERIFY(box);
        box->setPlainText(QStringLiteral("薬局"));
        f.type(1, "5");
        QVERIFY(!cell(c, 15)->memoMark->isHidden());
        QCOMPARE(total(c, 15), QStringLiteral("6005円"));
        QCOMPARE(f.state->dayMemos[6][15], std::string());
        QCOMPARE(f.state->itemAmounts[6][15][1], 600.0F);
        f.click(QStringLiteral("Command4"));
        QVERIFY(!cell(c, 15)->memoMark->isHidden());
        QCOMPARE(f.state->dayMemos[6][15], std::string("薬局"));
    }
};

QTEST_MAIN(TestMonthCalendar)
#include "test_monthcalendar.moc"
