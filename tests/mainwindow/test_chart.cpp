// The chart of the shown summary through the window: enabled only while a summary is
// shown, its bars, red bars and target line from each summary kind, and following the rows.
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGuiApplication>
#include <QHorizontalStackedBarSeries>
#include <QLineSeries>
#include <QScreen>

#include "MainWindowFixture.h"
#include "SpokenNames.h"
#include "chart/SummaryChart.h"
#include "memo/MemoWindow.h"

namespace {

const std::vector<std::string> kCategories = {"食費", "光熱費", "交通費"};

void put(ledger::LedgerState& m, int month, int day, int row, int code, float amount) {
    m.itemCodes[month][day][row] = static_cast<uint8_t>(code);
    m.itemAmounts[month][day][row] = amount;
}

// 15 June 2023; June: 食費 3000 and 光熱費 500; July: 交通費 700; a target on 食費 unless
// another item (3: all spending) is given.
MainWindow& startWith(MainWindowFixture& f, ledger::TargetPeriod period, float target,
                      int item = 0) {
    ledger::LedgerState m = samples::ledger("kakeibo");
    m.closingDay = 20;
    m.currencyUnit = "円";
    m.targetPeriod = period;
    m.targetItem = static_cast<uint8_t>(item);
    m.targetAmount = target;
    put(m, 6, 2, 1, 1, 1000);
    put(m, 6, 10, 1, 1, 2000);
    put(m, 6, 10, 2, 2, 500);
    put(m, 7, 1, 1, 3, 700);
    MainWindowFixture::writeLedger(m, kCategories);
    return f.start();
}

bool choose(const MainWindowFixture& f, const QString& entry) {
    emit f.control<QMenu>("menu02")->aboutToShow();
    QAction* action = f.action(entry);
    if (!action->isEnabled()) return false;
    action->trigger();
    return true;
}

SummaryChart* chartOf(const MainWindowFixture& f) {
    return f.window->findChild<SummaryChart*>(QStringLiteral("summaryChart"));
}

// The bars from top to bottom as "category=amount" (a red bar as "category=amount!"), then
// "| target N at category" when the target is drawn, with the bar whose band it crosses.
QString drawn(const SummaryChart& c) {
    QStringList out;
    QChart* chart = c.chartView->chart();
    QBarCategoryAxis* axis = nullptr;
    for (QAbstractSeries* s : chart->series()) {
        if (auto* bars = qobject_cast<QHorizontalStackedBarSeries*>(s)) {
            axis = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Vertical, bars).at(0));
            QBarSet* normal = bars->barSets().at(0);
            QBarSet* red = bars->barSets().at(1);
            for (qsizetype i = normal->count() - 1; i >= 0; --i) {
                const bool isRed = red->at(i) != 0;
                out << axis->at(i).section(QChar(0x3000), 0, 0) + "=" +
                           QString::number(isRed ? red->at(i) : normal->at(i)) + (isRed ? "!" : "");
            }
        }
    }
    for (QAbstractSeries* s : chart->series()) {
        auto* line = qobject_cast<QLineSeries*>(s);
        if (line == nullptr || axis == nullptr) continue;
        const double low = line->at(0).y();
        const double high = line->at(1).y();
        const int band = qRound((low + high) / 2);
        const bool oneBand = band - 0.5 <= low && high <= band + 0.5;
        out << QStringLiteral("| target %1 at %2")
                   .arg(line->at(0).x())
                   .arg(oneBand ? axis->at(band).section(QChar(0x3000), 0, 0) : "every bar");
    }
    return out.join(' ');
}

QString description(const SummaryChart& c) { return spokenDescription(c.chartView); }

}  // namespace

class TestChart : public QObject {
    Q_OBJECT

  private slots:
    void enabledOnlyWithASummary() {
        MainWindowFixture f;
        startWith(f, ledger::TargetPeriod::Month, 2500);
        emit f.control<QMenu>("menu02")->aboutToShow();
        QVERIFY(!f.action("showChart")->isEnabled());
        QVERIFY(choose(f, "menu2"));
        QVERIFY(f.action("showChart")->isEnabled());
        f.click(QStringLiteral("Command(4)"));  // back to a day
        QVERIFY(!f.action("showChart")->isEnabled());

        // A new ledger empties the rows of a summary too.
        QVERIFY(choose(f, "menu2"));
        emit f.control<QMenu>("menu00")->aboutToShow();
        f.action("menu1")->trigger();  // はい
        QVERIFY(!f.action("showChart")->isEnabled());
    }

    void monthWithRedBarAndTarget() {
        MainWindowFixture f;
        startWith(f, ledger::TargetPeriod::Month, 2500);
        QVERIFY(choose(f, "menu2"));
        QVERIFY(choose(f, "showChart"));
        SummaryChart* chart = chartOf(f);
        QVERIFY(chart && chart->isVisible());
        QCOMPARE(drawn(*chart), QStringLiteral("食費=3000! 光熱費=500 | target 2500 at 食費"));
        QCOMPARE(chart->chartView->chart()->title(), QStringLiteral("6月の集計　合計 3500円"));
        QCOMPARE(chart->data().bars.at(0).category, QStringLiteral("食費"));

        // The month arrows in the month view: July's totals, nothing over the target; the
        // target category spent nothing and is drawn with 0.
        f.click(QStringLiteral("Command(2)"));
        QCOMPARE(drawn(*chart), QStringLiteral("食費=0 交通費=700 | target 2500 at 食費"));
        QCOMPARE(description(*chart),
                 QStringLiteral("7月の集計　合計 700円。食費　0円：目標 2500円以内です"));

        // Back to a day: the chart says that no summary is shown.
        f.click(QStringLiteral("Command(4)"));
        QVERIFY(chart->chartView->isHidden());
        QVERIFY(!chart->noSummaryLabel->isHidden());
    }

    void targetLineFollowsTheColouringRule_data() {
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("title");
        QTest::newRow("yearly target, year view")
            << 2 << "menu5"
            << "食費=3000! 光熱費=500 交通費=700 | target 2500 at 食費"
            << "一年の集計　合計 4200円";
        QTest::newRow("monthly target, year view") << 1 << "menu5"
                                                   << "食費=3000 光熱費=500 交通費=700"
                                                   << "一年の集計　合計 4200円";
        QTest::newRow("yearly target, month view") << 2 << "menu2"
                                                   << "食費=3000 光熱費=500"
                                                   << "6月の集計　合計 3500円";
        QTest::newRow("monthly target, closing day")
            << 1 << "menu8"
            << "食費=3000! 光熱費=500 | target 2500 at 食費"
            << "6月の〆日集計　合計 3500円";
        QTest::newRow("daily target, month view") << 0 << "menu2"
                                                  << "食費=3000 光熱費=500"
                                                  << "6月の集計　合計 3500円";
    }
    void targetLineFollowsTheColouringRule() {
        QFETCH(int, period);
        QFETCH(QString, entry);
        QFETCH(QString, expected);
        QFETCH(QString, title);
        MainWindowFixture f;
        startWith(f, static_cast<ledger::TargetPeriod>(period), 2500);
        QVERIFY(choose(f, "showChart") == false);  // nothing to chart yet
        QVERIFY(choose(f, entry));
        QVERIFY(choose(f, "showChart"));
        QCOMPARE(drawn(*chartOf(f)), expected);
        QCOMPARE(chartOf(f)->chartView->chart()->title(), title);
    }

    // A category target is held against its own bar only; one on all spending against the
    // total, drawn as a bar of its own below the categories. The screen reader hears which,
    // and whether it is kept.
    void targetDrawnWhereItApplies_data() {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("item");
        QTest::addColumn<float>("target");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("yearly 交通費")
            << 2 << 2 << 500.F << "menu5"
            << "食費=3000 光熱費=500 交通費=700! | target 500 at 交通費"
            << "一年の集計　合計 4200円。交通費　700円：目標 500円を超えています";
        QTest::newRow("monthly, all spending over")
            << 1 << 3 << 3000.F << "menu2"
            << "食費=3000 光熱費=500 合計=3500! | target 3000 at 合計"
            << "6月の集計　合計 3500円。合計　3500円：目標 3000円を超えています";
        QTest::newRow("monthly, all spending equal")
            << 1 << 3 << 3500.F << "menu2"
            << "食費=3000 光熱費=500 合計=3500 | target 3500 at 合計"
            << "6月の集計　合計 3500円。合計　3500円：目標 3500円以内です";
        QTest::newRow("monthly, all spending on the closing day")
            << 1 << 3 << 3000.F << "menu8"
            << "食費=3000 光熱費=500 合計=3500! | target 3000 at 合計"
            << "6月の〆日集計　合計 3500円。合計　3500円：目標 3000円を超えています";
        QTest::newRow("yearly, all spending")
            << 2 << 3 << 5000.F << "menu5"
            << "食費=3000 光熱費=500 交通費=700 合計=4200 | target 5000 at 合計"
            << "一年の集計　合計 4200円。合計　4200円：目標 5000円以内です";
    }
    void targetDrawnWhereItApplies() {
        QFETCH(int, period);
        QFETCH(int, item);
        QFETCH(float, target);
        QFETCH(QString, entry);
        QFETCH(QString, expected);
        QFETCH(QString, spoken);
        MainWindowFixture f;
        startWith(f, static_cast<ledger::TargetPeriod>(period), target, item);
        QVERIFY(choose(f, entry));
        QVERIFY(choose(f, "showChart"));
        QCOMPARE(drawn(*chartOf(f)), expected);
        QCOMPARE(description(*chartOf(f)), spoken);
    }

    // A date range keeps the month view it was made from, and draws neither a target line
    // nor the red bar of the month before it.
    void noTargetForADateRangeFromTheMonthView() {
        MainWindowFixture f;
        startWith(f, ledger::TargetPeriod::Month, 1500);
        QVERIFY(choose(f, "menu2"));
        QVERIFY(choose(f, "menu9"));
        f.control<QLineEdit>("Text3")->setText("6");
        f.control<QLineEdit>("Text4")->setText("5");
        f.control<QLineEdit>("Text5")->setText("6");
        f.control<QLineEdit>("Text6")->setText("30");
        f.click(QStringLiteral("Command9"));
        QVERIFY(choose(f, "showChart"));
        QCOMPARE(drawn(*chartOf(f)), QStringLiteral("食費=2000 光熱費=500"));
    }

    // A target item that names neither a category nor all spending draws no line.
    void targetNamingNothingDrawsNoLine() {
        MainWindowFixture f;
        startWith(f, ledger::TargetPeriod::Month, 2500);
        f.state->targetItem = static_cast<uint8_t>(f.state->lastCategoryIndex + 2);
        QVERIFY(choose(f, "menu2"));
        QVERIFY(choose(f, "showChart"));
        QCOMPARE(drawn(*chartOf(f)), QStringLiteral("食費=3000 光熱費=500"));
    }

    // Left of the main window where the screen has room there, otherwise right of it; the
    // first opening too, before the chart has a frame of its own.
    void opensBesideTheMainWindow() {
        MainWindowFixture f;
        MainWindow& w = startWith(f, ledger::TargetPeriod::Month, 2500);
        QVERIFY(choose(f, "menu2"));
        const QRect screen = w.screen()->availableGeometry();
        w.move(screen.right() + 1 - w.frameGeometry().width(), screen.top());
        QVERIFY(choose(f, "showChart"));
        SummaryChart* chart = chartOf(f);
        QCOMPARE(chart->frameGeometry().right() + 1, w.frameGeometry().left());
        QCOMPARE(chart->frameGeometry().top(), w.frameGeometry().top());
        QCOMPARE(chart->height(), w.height());

        // Right of it beyond the memo window's place, kept free for it while it is closed.
        chart->hide();
        w.move(screen.topLeft());
        QVERIFY(choose(f, "showChart"));
        QCOMPARE(chart->frameGeometry().left(),
                 w.frameGeometry().right() + 1 + platform::px(memo::kWidth));
        QCOMPARE(chart->frameGeometry().top(), w.frameGeometry().top());
    }

    // The memo window, the chart and the calendar open together, in either order, on the
    // screens of three_screens.json (1280x1024, 1920x1080, 1024x768), the main window at a
    // corner, in the middle or at the right edge, with five or ten rows: each inside the
    // screen's available area and off the main window; where the screen has room for all,
    // none over another, the memo window at its own place right of the main window where that
    // is on the screen. The small screen (and the tall one with ten rows) has room for the memo
    // window and the calendar beside each other.
    void windowsTogetherEachInItsPlace_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<bool>("roomForAll");
        const QStringList memoFirst{"memo", "showChart", "showCalendar"};
        const QStringList memoLast{"showCalendar", "showChart", "memo"};
        QTest::newRow("1280x1024 corner") << "tall"
                                          << "corner" << 5 << memoFirst << true;
        QTest::newRow("1280x1024 corner, memo last") << "tall"
                                                     << "corner" << 5 << memoLast << true;
        QTest::newRow("1280x1024 corner, 10 rows") << "tall"
                                                   << "corner" << 10 << memoFirst << false;
        QTest::newRow("1920x1080 corner") << "wide"
                                          << "corner" << 5 << memoFirst << true;
        QTest::newRow("1920x1080 middle, memo last") << "wide"
                                                     << "middle" << 10 << memoLast << true;
        QTest::newRow("1920x1080 right edge") << "wide"
                                              << "right" << 5 << memoFirst << true;
        QTest::newRow("1024x768 corner") << "small"
                                         << "corner" << 5 << memoFirst << false;
        QTest::newRow("1024x768 corner, memo last") << "small"
                                                    << "corner" << 5 << memoLast << false;
        QTest::newRow("1024x768 right edge") << "small"
                                             << "right" << 5 << memoFirst << false;
    }

    void windowsTogetherEachInItsPlace() {
        QFETCH(QString, screen);
        QFETCH(QString, where);
        QFETCH(int, rows);
        QFETCH(QStringList, order);
        QFETCH(bool, roomForAll);
        MainWindowFixture f;
        MainWindow& w = startWith(f, ledger::TargetPeriod::Month, 2500);
        QScreen* shownOn = nullptr;
        for (QScreen* s : QGuiApplication::screens()) {
            if (s->name() == screen) shownOn = s;
        }
        QVERIFY2(shownOn != nullptr, "three_screens.json");
        for (int i = 5; i < rows; ++i) f.click(QStringLiteral("Command1"));
        const QRect available = shownOn->availableGeometry();
        const QSize size = w.frameGeometry().size();
        if (where == "corner") w.move(available.topLeft());
        if (where == "middle") w.move(available.center() - QPoint(size.width(), size.height()) / 2);
        if (where == "right") w.move(available.right() + 1 - size.width(), available.top());
        QTRY_COMPARE(w.screen(), shownOn);
        QVERIFY(choose(f, "menu2"));
        for (const QString& window : order) {
            if (window == "memo") {
                f.click(QStringLiteral("Command4"));
            } else {
                QVERIFY(choose(f, window));
            }
        }
        const QRect main = w.frameGeometry();
        const QRect memo = f.window->findChild<QWidget*>(QStringLiteral("Form3"))->frameGeometry();
        const QRect chart = chartOf(f)->frameGeometry();
        const QRect calendar =
            f.window->findChild<QWidget*>(QStringLiteral("monthCalendar"))->frameGeometry();
        const auto said = [&] {
            QString out;
            QDebug(&out) << "main" << main << "memo" << memo << "chart" << chart << "calendar"
                         << calendar;
            return out.toUtf8();
        };
        for (const QRect& window : {memo, chart, calendar}) {
            QVERIFY2(available.contains(window), said());
            QVERIFY2(!window.intersects(main), said());
        }
        QVERIFY2(!memo.intersects(calendar), said());
        if (roomForAll) {
            QVERIFY2(!chart.intersects(memo) && !chart.intersects(calendar), said());
            if (where != "right")
                QCOMPARE(memo.topLeft(), QPoint(main.right() + 1, main.top() + main.height() / 2));
        }
    }

    // A summary prepares the chart hidden a moment later; グラフで見る shows that window
    // with the summary shown by then, as high as the main window.
    void preparedAfterASummary() {
        MainWindowFixture f;
        MainWindow& w = startWith(f, ledger::TargetPeriod::Month, 2500);
        QVERIFY(choose(f, "menu2"));
        QTRY_VERIFY(chartOf(f) != nullptr);
        SummaryChart* prepared = chartOf(f);
        QVERIFY(!prepared->isVisible());
        QCOMPARE(drawn(*prepared), QStringLiteral("食費=3000! 光熱費=500 | target 2500 at 食費"));

        f.click(QStringLiteral("Command(2)"));  // July, while the chart is not open
        QVERIFY(choose(f, "showChart"));
        QCOMPARE(chartOf(f), prepared);
        QVERIFY(prepared->isVisible());
        QCOMPARE(drawn(*prepared), QStringLiteral("食費=0 交通費=700 | target 2500 at 食費"));
        QCOMPARE(prepared->height(), w.height());
        QVERIFY(platform::testing::takeShown().isEmpty());
    }

    // A date range never has the target drawn; an open chart follows each new summary.
    void dateRangeAndFollowing() {
        MainWindowFixture f;
        startWith(f, ledger::TargetPeriod::Month, 1500);
        QVERIFY(choose(f, "menu9"));
        f.control<QLineEdit>("Text3")->setText("6");
        f.control<QLineEdit>("Text4")->setText("5");
        f.control<QLineEdit>("Text5")->setText("6");
        f.control<QLineEdit>("Text6")->setText("30");
        f.click(QStringLiteral("Command9"));
        QVERIFY(choose(f, "showChart"));
        SummaryChart* chart = chartOf(f);
        QCOMPARE(drawn(*chart), QStringLiteral("食費=2000 光熱費=500"));
        QCOMPARE(chart->chartView->chart()->title(),
                 QStringLiteral("6月5日から6月30日まで　合計 2500円"));

        f.click(QStringLiteral("Command10"));  // 終了: back to the day
        QVERIFY(!chart->noSummaryLabel->isHidden());
        QVERIFY(choose(f, "menu2"));
        QCOMPARE(drawn(*chart), QStringLiteral("食費=3000! 光熱費=500 | target 1500 at 食費"));
    }
};

QTEST_MAIN(TestChart)
#include "test_chart.moc"
