// The chart window on its own: bars, red bars, the target line and the no-summary state.
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>
#include <QtTest>

#include "SpokenNames.h"
#include "chart/SummaryChart.h"
#include "platform/Fonts.h"

namespace {

QHorizontalStackedBarSeries* barsOf(const SummaryChart& c) {
    for (QAbstractSeries* s : c.chartView->chart()->series()) {
        if (auto* bars = qobject_cast<QHorizontalStackedBarSeries*>(s)) return bars;
    }
    return nullptr;
}

QLineSeries* targetOf(const SummaryChart& c) {
    for (QAbstractSeries* s : c.chartView->chart()->series()) {
        if (auto* line = qobject_cast<QLineSeries*>(s)) return line;
    }
    return nullptr;
}

// The numbers under the value axis's ticks, as the axis prints them.
QStringList valueLabels(const SummaryChart& c) {
    auto* axis = qobject_cast<QValueAxis*>(c.chartView->chart()->axes(Qt::Horizontal).at(0));
    QStringList labels;
    const int ticks = axis->tickCount();
    for (int i = 0; i < ticks; ++i) {
        const double v = axis->min() + i * (axis->max() - axis->min()) / (ticks - 1);
        labels << QString::asprintf(axis->labelFormat().toLatin1().constData(), v);
    }
    return labels;
}

}  // namespace

class TestSummaryChart : public QObject {
    Q_OBJECT

  private slots:
    void barsRedBarsAndTarget() {
        SummaryChart chart;
        SummaryChartData data;
        data.summaryShown = true;
        data.title = QStringLiteral("6月の集計");
        data.currencyWord = QStringLiteral("円");
        data.bars = {{QStringLiteral("食費"), 30000, false},
                     {QStringLiteral("光熱費"), 12500.5, true}};
        data.target = SummaryChartData::Target{10000, 1};
        chart.showData(data);
        QVERIFY(!chart.chartView->isHidden());
        QVERIFY(chart.noSummaryLabel->isHidden());
        QCOMPARE(chart.chartView->chart()->title(), QStringLiteral("6月の集計"));

        QHorizontalStackedBarSeries* bars = barsOf(chart);
        QVERIFY(bars);
        QCOMPARE(bars->count(), 2);
        QBarSet* normal = bars->barSets().at(0);
        QBarSet* red = bars->barSets().at(1);
        QCOMPARE(red->color(), QColor(255, 0, 0));
        // From the bottom: the last row first.
        QCOMPARE(normal->at(1), 30000.0);
        QCOMPARE(red->at(1), 0.0);
        QCOMPARE(normal->at(0), 0.0);
        QCOMPARE(red->at(0), 12500.5);

        QLineSeries* target = targetOf(chart);
        QVERIFY(target);
        QCOMPARE(target->at(0).x(), 10000.0);
        QCOMPARE(target->at(1).x(), 10000.0);
        // The line is named with its amount below the chart, the legend's only entry.
        QLegend* legend = chart.chartView->chart()->legend();
        QVERIFY(legend->isVisible());
        QStringList shownMarkers;
        for (QLegendMarker* marker : legend->markers()) {
            if (marker->isVisible()) shownMarkers << marker->label();
        }
        QCOMPARE(shownMarkers, QStringList{QStringLiteral("目標 10000円")});
        QCOMPARE(SummaryChart::barLabel(data.bars.at(1), data.currencyWord),
                 QStringLiteral("光熱費　12500.5円"));
        // Written as the amount boxes write it: seven digits, no exponent.
        QCOMPARE(
            SummaryChart::barLabel({QStringLiteral("食費"), 1234567, false}, data.currencyWord),
            QStringLiteral("食費　1234567円"));

        // The screen reader hears whether the target's bar is over it or within it.
        QCOMPARE(spokenDescription(chart.chartView),
                 QStringLiteral("6月の集計。光熱費　12500.5円：目標 10000円を超えています"));
        data.bars[1].red = false;
        data.bars[1].amount = 10000;
        chart.showData(data);
        QCOMPARE(spokenDescription(chart.chartView),
                 QStringLiteral("6月の集計。光熱費　10000円：目標 10000円以内です"));
        data.target.reset();
        chart.showData(data);
        QCOMPARE(spokenDescription(chart.chartView), QStringLiteral("6月の集計"));
        QVERIFY(!chart.chartView->chart()->legend()->isVisible());  // no target, no legend
    }

    // A target above every bar still lies on the value axis.
    void targetAboveTheBarsWidensTheAxis() {
        SummaryChart chart;
        SummaryChartData data;
        data.summaryShown = true;
        data.bars = {{QStringLiteral("食費"), 100, false}};
        data.target = SummaryChartData::Target{1000, 0};
        chart.showData(data);
        const QList<QAbstractAxis*> axes =
            chart.chartView->chart()->axes(Qt::Horizontal, barsOf(chart));
        QCOMPARE(axes.size(), 1);
        auto* values = qobject_cast<QValueAxis*>(axes.at(0));
        QVERIFY(values);
        QVERIFY2(values->max() >= 1000, qPrintable(QString::number(values->max())));
    }

    // The target is drawn across the band of its own bar and no other, wherever that bar
    // lies: the bars above and below it are not held against it.
    void targetMarksItsBarOnly_data() {
        QTest::addColumn<int>("bar");
        QTest::newRow("top") << 0;
        QTest::newRow("middle") << 1;
        QTest::newRow("bottom") << 2;
    }
    void targetMarksItsBarOnly() {
        QFETCH(int, bar);
        SummaryChart chart;
        SummaryChartData data;
        data.summaryShown = true;
        data.bars = {{QStringLiteral("食費"), 100, false},
                     {QStringLiteral("光熱費"), 30, false},
                     {QStringLiteral("交通費"), 70, true}};
        data.target = SummaryChartData::Target{50, bar};
        chart.showData(data);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QChart* c = chart.chartView->chart();
        QLineSeries* line = targetOf(chart);
        QVERIFY(line);
        const QRectF plot = c->plotArea();
        QVERIFY(plot.height() > 100);
        const double band = plot.height() / 3;
        const double bandTop = plot.top() + bar * band;
        const double top = c->mapToPosition(line->at(1), line).y();
        const double bottom = c->mapToPosition(line->at(0), line).y();
        QVERIFY2(top >= bandTop && bottom <= bandTop + band,
                 qPrintable(QStringLiteral("%1..%2 outside %3..%4")
                                .arg(top)
                                .arg(bottom)
                                .arg(bandTop)
                                .arg(bandTop + band)));
        // Longer than the bar is thick, so that it shows beside the bar's edges.
        auto* bars = barsOf(chart);
        QVERIFY(bottom - top > band * bars->barWidth());
    }

    // Without a target no line; without any total no amount axis of repeated zeros.
    void noTargetNoLine() {
        SummaryChart chart;
        SummaryChartData data;
        data.summaryShown = true;
        data.bars = {{QStringLiteral("食費"), 1, false}};
        chart.showData(data);
        QVERIFY(targetOf(chart) == nullptr);
        QVERIFY(chart.chartView->chart()->axes(Qt::Horizontal).at(0)->isVisible());
        data.bars.clear();
        chart.showData(data);
        QVERIFY(!chart.chartView->chart()->axes(Qt::Horizontal).at(0)->isVisible());
    }

    // A category with more refunds than spending has a negative total: its bar lies left
    // of 0, inside the axis.
    void negativeTotalInsideTheAxis() {
        SummaryChart chart;
        SummaryChartData data;
        data.summaryShown = true;
        data.bars = {{QStringLiteral("食費"), 3000, false}, {QStringLiteral("返品"), -1200, false}};
        chart.showData(data);
        const QList<QAbstractAxis*> axes = chart.chartView->chart()->axes(Qt::Horizontal);
        QCOMPARE(axes.size(), 1);
        auto* values = qobject_cast<QValueAxis*>(axes.at(0));
        QVERIFY(values);
        QVERIFY(values->min() <= -1200);
        QVERIFY(values->max() >= 3000);
    }

    // No two ticks carry the same number: a summary of nothing (all totals 0) or of small
    // amounts gets as many decimals as its ticks need.
    void valueAxisLabelsDiffer_data() {
        QTest::addColumn<double>("amount");
        QTest::newRow("nothing summed") << 0.0;
        QTest::newRow("half a yen") << 0.5;
        QTest::newRow("seven") << 7.0;
        QTest::newRow("thousands") << 3500.0;
    }
    void valueAxisLabelsDiffer() {
        QFETCH(double, amount);
        SummaryChart chart;
        SummaryChartData data;
        data.summaryShown = true;
        if (amount > 0) data.bars = {{QStringLiteral("食費"), amount, false}};
        chart.showData(data);
        const QStringList labels = valueLabels(chart);
        QVERIFY2(QSet<QString>(labels.begin(), labels.end()).size() == labels.size(),
                 qPrintable(labels.join(' ')));
        if (amount >= 7) QVERIFY2(!labels.join(' ').contains('.'), qPrintable(labels.join(' ')));
    }

    // A round total is itself a tick: 5000 is split into steps of 1000, not 2000.
    void roundSteps_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("labels");
        QTest::newRow("round total") << 5000.0 << "0 1000 2000 3000 4000 5000";
        QTest::newRow("just above") << 5001.0 << "0 2000 4000 6000";
        QTest::newRow("half") << 12070.5 << "0 5000 10000 15000";
    }
    void roundSteps() {
        QFETCH(double, amount);
        QFETCH(QString, labels);
        SummaryChart chart;
        SummaryChartData data;
        data.summaryShown = true;
        data.bars = {{QStringLiteral("食費"), amount, false}};
        chart.showData(data);
        QCOMPARE(valueLabels(chart).join(' '), labels);
    }

    void noSummarySaysSo() {
        SummaryChart chart;
        SummaryChartData data;
        data.summaryShown = true;
        data.bars = {{QStringLiteral("食費"), 1, false}};
        chart.showData(data);
        chart.showData(SummaryChartData{});
        QVERIFY(chart.chartView->isHidden());
        QVERIFY(!chart.noSummaryLabel->isHidden());
        QCOMPARE(chart.noSummaryLabel->text(), QStringLiteral("集計が表示されていません"));
        QCOMPARE(spokenDescription(chart.chartView), QStringLiteral("集計が表示されていません"));
        QCOMPARE(barsOf(chart)->barSets().at(0)->count(), 0);
    }
};

QTEST_MAIN(TestSummaryChart)
#include "test_summarychart.moc"
