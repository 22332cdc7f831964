#include "chart/SummaryChart.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "chart/ChartLibrary.h"
#include "ledger/Numbers.h"
#include "platform/Accessible.h"
#include "platform/Fonts.h"
#include "platform/Text.h"
#include "ui/Colors.h"

namespace {

const QString kWindowTitle = QStringLiteral("ミルテ帳　グラフ");
const QString kNoSummary = QStringLiteral("集計が表示されていません");
const QString kTargetName = QStringLiteral("目標 %1%2");                    // amount, currency word
const QString kOverTarget = QStringLiteral("%1：目標 %2%3を超えています");  // bar label, target
const QString kWithinTarget = QStringLiteral("%1：目標 %2%3以内です");
const QString kSentenceEnd = QStringLiteral("。");
const QColor kBarColor(90, 120, 200);
const QColor kTargetColor(0, 0, 0);  // seen on a blue bar and on a red one
constexpr int kWidth = 480;
constexpr int kHeight = 400;
constexpr double kTargetReach = 0.4;  // the target mark's half length, in bands

// A round step of at least 1 (1, 2 or 5 times a power of ten) that splits 0..largest into
// about five parts, so that every label of the amount axis is a different whole number.
double tickStep(double largest) {
    const double raw = std::max(largest / 5, 1.0);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0}) {
        if (m * power >= raw) return m * power;
    }
    return 10 * power;
}

QString amountText(double amount) {
    return platform::fromUtf8(ledger::numberText(ledger::toSingle(amount)));
}

}  // namespace

// The chart library's entry point (chart/ChartLibrary.h).
extern "C" Q_DECL_EXPORT SummaryChartView* mirutechoCreateSummaryChart(QWidget* parent) {
    return new SummaryChart(parent);
}
static_assert(std::is_same_v<decltype(&mirutechoCreateSummaryChart), chart::CreateFunction>);

SummaryChart::SummaryChart(QWidget* parent) : SummaryChartView(parent, Qt::Window) {
    setObjectName(QStringLiteral("summaryChart"));
    setWindowTitle(kWindowTitle);
    setFont(platform::defaultFont());
    resize(kWidth, kHeight);

    auto* layout = new QVBoxLayout(this);
    chartView = new QChartView(this);
    chartView->setObjectName(QStringLiteral("chartView"));
    platform::setAccessibleName(chartView, QStringLiteral("集計のグラフ"));
    chartView->setRenderHint(QPainter::Antialiasing);
    noSummaryLabel = new QLabel(kNoSummary, this);
    noSummaryLabel->setObjectName(QStringLiteral("noSummaryLabel"));
    noSummaryLabel->setAlignment(Qt::AlignCenter);
    noSummaryLabel->setFont(platform::uiFont(12));
    layout->addWidget(chartView);
    layout->addWidget(noSummaryLabel);
    // Nothing to draw before the first showData.
    chartView->hide();
    chartView->setAccessibleDescription(description(shown));
}

QString SummaryChart::barLabel(const SummaryChartData::Bar& bar, const QString& currencyWord) {
    return bar.category + QStringLiteral("　") + amountText(bar.amount) + currencyWord;
}

QString SummaryChart::description(const SummaryChartData& data) {
    if (!data.summaryShown) return kNoSummary;
    if (!data.target || data.target->bar < 0 || data.target->bar >= data.bars.size())
        return data.title;
    const SummaryChartData::Bar& bar = data.bars.at(data.target->bar);
    return data.title + kSentenceEnd +
           (bar.red ? kOverTarget : kWithinTarget)
               .arg(barLabel(bar, data.currencyWord), amountText(data.target->amount),
                    data.currencyWord);
}

void SummaryChart::showData(const SummaryChartData& data) {
    if (built && data == shown) return;
    built = true;
    shown = data;
    chartView->setVisible(data.summaryShown);
    noSummaryLabel->setVisible(!data.summaryShown);

    // A new chart, filled before the view lays it out once; adding to a chart in the view
    // would lay it out again for every series and axis.
    auto* chart = new QChart();
    chart->setTitle(data.title);
    chart->setTitleFont(platform::uiFont(12, true));
    chart->legend()->hide();  // shown with the target's line alone
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(platform::uiFont(10));

    // Two stacked sets: each bar lies in the normal set or in the red one. The category
    // axis counts from the bottom, so the rows go in last first and row 1 is at the top.
    auto* normal = new QBarSet(QString());
    auto* red = new QBarSet(QString());
    normal->setColor(kBarColor);
    red->setColor(ui::kRed);
    QStringList labels;
    double largest = 0;
    double smallest = 0;  // a negative total (refunds) draws left of 0
    for (qsizetype i = data.bars.size() - 1; i >= 0; --i) {
        const SummaryChartData::Bar& bar = data.bars.at(i);
        normal->append(bar.red ? 0 : bar.amount);
        red->append(bar.red ? bar.amount : 0);
        labels << barLabel(bar, data.currencyWord);
        largest = std::max(largest, bar.amount);
        smallest = std::min(smallest, bar.amount);
    }
    auto* series = new QHorizontalStackedBarSeries();
    series->setObjectName(QStringLiteral("bars"));
    series->append(normal);
    series->append(red);
    chart->addSeries(series);

    auto* categoryAxis = new QBarCategoryAxis();
    categoryAxis->append(labels);
    categoryAxis->setLabelsFont(platform::uiFont(10));
    auto* valueAxis = new QValueAxis();
    valueAxis->setLabelFormat(QStringLiteral("%.0f"));
    valueAxis->setLabelsFont(platform::uiFont(9));
    if (data.target) largest = std::max(largest, data.target->amount);
    // Whole steps from the lowest total (a category with more refunds than spending is
    // below zero) to the highest.
    const double step = tickStep(std::max(largest, -smallest));
    const int below = static_cast<int>(std::ceil(-smallest / step));
    const int above = std::max(below == 0 ? 1 : 0, static_cast<int>(std::ceil(largest / step)));
    valueAxis->setRange(-below * step, above * step);
    valueAxis->setTickCount(below + above + 1);
    valueAxis->setVisible(!data.bars.isEmpty());
    chart->addAxis(categoryAxis, Qt::AlignLeft);
    chart->addAxis(valueAxis, Qt::AlignBottom);
    series->attachAxis(categoryAxis);
    series->attachAxis(valueAxis);

    const qsizetype count = data.bars.size();
    if (data.target && data.target->bar >= 0 && data.target->bar < count) {
        // A vertical mark across the band of the target's bar only, on a hidden axis of the
        // bars' own span (band i from the bottom runs from i - 0.5 to i + 0.5).
        auto* line = new QLineSeries();
        line->setObjectName(QStringLiteral("target"));
        line->setName(kTargetName.arg(amountText(data.target->amount), data.currencyWord));
        const double band = static_cast<double>(count - 1 - data.target->bar);
        line->append(data.target->amount, band - kTargetReach);
        line->append(data.target->amount, band + kTargetReach);
        QPen pen(kTargetColor);
        pen.setWidth(2);
        pen.setStyle(Qt::DashLine);
        line->setPen(pen);
        chart->addSeries(line);
        auto* span = new QValueAxis();
        span->setRange(-0.5, count - 0.5);
        span->setVisible(false);
        chart->addAxis(span, Qt::AlignRight);
        line->attachAxis(valueAxis);
        line->attachAxis(span);
        // The legend names the dashed line: 目標 10000円. The bars are named on their axis.
        for (QLegendMarker* marker : chart->legend()->markers(series)) marker->setVisible(false);
        chart->legend()->show();
    }

    chartView->setAccessibleDescription(description(data));

    QChart* old = chartView->chart();
    chartView->setChart(chart);
    delete old;
}
