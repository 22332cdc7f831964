// The chart of the shown summary: opened from the menu 集計 beside the main window, and
// following the rows while it is open (a new summary, the month arrows in the month view,
// a day shown again). The chart window comes from the chart library, which starts loading
// off the window's thread when the first summary is shown, so that グラフで見る finds it.
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "chart/ChartLibrary.h"
#include "chart/SummaryChartView.h"
#include "ledger/Numbers.h"
#include "ledger/TargetRule.h"
#include "mainwindow/BoxValues.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowTexts.h"
#include "mainwindow/RowLabel.h"
#include "mainwindow/SummaryKinds.h"
#include "platform/MessageBoxes.h"
#include "platform/Text.h"
#include "ui/Colors.h"

namespace {

const QString kTotalTitle = QStringLiteral("　合計 %1%2");  // ideographic space
const QString kTotalBar = QStringLiteral("合計");
const QString kChartMissing = QStringLiteral("グラフを表示できません。\r\n%1");
// After a summary is shown, the chart library starts loading and the chart is prepared
// this much later: after the summary's own repaint (a load beside it would slow it down),
// before a person can have chosen グラフで見る.
constexpr int kLoadChartMs = 50;
constexpr int kPrepareChartMs = 250;

}  // namespace

void MainWindow::setShownSummary(ShownSummary summary) {
    shownSummary = summary;
    takeTypedAmounts(summary == ShownSummary::None);
    sayTotal();
    enableCommands();  // グラフで見る while a summary is shown
    if (summaryChart != nullptr && summaryChart->isVisible()) updateSummaryChart();
    updateMonthCalendar();
    if (summary == ShownSummary::None || summaryChart != nullptr) return;
    // グラフで見る is now possible: the library loads off the window's thread, and a moment
    // later, while the window waits for the person, the chart is built hidden and drawn
    // once, so that its first opening only shows it. A library that cannot be loaded is
    // said when the chart is asked for.
    QTimer::singleShot(kLoadChartMs, this, [] { chart::loadInBackground(); });
    QTimer::singleShot(kPrepareChartMs, this, [this] {
        if (summaryChart != nullptr || shownSummary == ShownSummary::None) return;
        const chart::CreateFunction createChart = chart::createFunction();
        if (createChart == nullptr) return;
        summaryChart = createChart(this);
        shareProgramKeys(summaryChart);
        summaryChart->resize(summaryChart->width(), height());
        updateSummaryChart();
        (void)summaryChart->grab();
    });
}

// Left of the main window when the screen has room there, otherwise right of it, where
// no other window of the program is (the memo window opens on the right).
void MainWindow::showSummaryChart() {
    if (summaryChart == nullptr) {
        QString error;
        const chart::CreateFunction createChart = chart::createFunction(&error);
        if (createChart == nullptr) {
            platform::showMessage(kChartMissing.arg(error), mainwindow::kErrorTitle,
                                  platform::Icon::Exclamation, platform::Buttons::OK, false, this);
            return;
        }
        summaryChart = createChart(this);
        shareProgramKeys(summaryChart);
    }
    // As high as this window at its first opening (a chart prepared earlier may be lower).
    if (!summaryChart->testAttribute(Qt::WA_WState_ExplicitShowHide))
        summaryChart->resize(summaryChart->width(), height());
    updateSummaryChart();
    const QRect main = frameGeometry();
    const QScreen* screen = this->screen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    // A window not shown yet has no frame: the chart's is taken to be as wide as this one's.
    const int chartWidth = summaryChart->width() + main.width() - this->width();
    int left = main.left() - chartWidth;
    if (available.isValid() && left < available.left()) left = main.right() + 1;
    placeBesideThis(summaryChart, QPoint(left, main.top()));
    summaryChart->show();
    summaryChart->raise();
}

void MainWindow::updateSummaryChart() {
    if (summaryChart == nullptr) return;
    SummaryChartData chartData;
    chartData.summaryShown = shownSummary != ShownSummary::None;
    if (!chartData.summaryShown) {
        summaryChart->showData(chartData);
        return;
    }
    chartData.currencyWord = platform::fromUtf8(state.currencyUnit);
    // The target applies where the colouring after a summary looks at it: a monthly target
    // in the month view, a yearly one in the year view, never after a date range. A target
    // category sits in the row of its number; one without a total there gets a bar of 0 in
    // its place, so that its target is drawn and said too. A target that names nothing is
    // drawn nowhere.
    const bool matching =
        mainwindow::summaryKind(shownSummary).target != mainwindow::TargetCheck::None &&
        mainwindow::summaryTargetApplies(state);
    const ledger::TargetApplies target = ledger::targetApplies(state);
    const bool allSpending = target.kind == ledger::TargetKind::AllSpending;
    const int targetRow =
        matching && target.kind == ledger::TargetKind::Category ? target.category : 0;
    for (int i = 1; i <= std::max<int>(state.rowCount, targetRow); ++i) {
        const bool shown = i <= state.rowCount && !rowCaptions[i]->text().isEmpty();
        const bool red = i <= state.rowCount && rowOverTarget[i];
        if (i == targetRow) {
            chartData.target = SummaryChartData::Target{state.targetAmount, chartData.bars.size()};
            if (!shown) chartData.bars.append({categoryName(target.category - 1), 0, red});
        }
        if (shown) {
            chartData.bars.append(
                {rowCaptions[i]->text(), mainwindow::valueOf(amountBoxes[i]->text()), red});
        }
    }
    if (matching && allSpending) {
        chartData.target = SummaryChartData::Target{state.targetAmount, chartData.bars.size()};
        chartData.bars.append({kTotalBar, mainwindow::valueOf(totalLine->text()), totalOverTarget});
    }

    chartData.title = mainwindow::summaryKind(shownSummary).title(*this);
    chartData.title += kTotalTitle.arg(totalLine->text(), chartData.currencyWord);
    summaryChart->showData(chartData);
}
