// A window beside the main window with a horizontal bar chart of the summary shown in
// the rows: one bar per category total, red where the row is red, and the target, when it
// applies to the shown summary, as a mark across the one bar it is held against, named
// 「目標 10000円」 in the legend below the chart. Built into
// the chart library; the main window knows it as a SummaryChartView.
#pragma once

#include "chart/SummaryChartView.h"

class QChartView;
class QLabel;

class SummaryChart : public SummaryChartView {
    Q_OBJECT

  public:
    explicit SummaryChart(QWidget* parent = nullptr);

    void showData(const SummaryChartData& data) override;
    const SummaryChartData& data() const override { return shown; }

    // The text of a bar's category label: the name and the amount with the currency word.
    static QString barLabel(const SummaryChartData::Bar& bar, const QString& currencyWord);
    // What a screen reader says of the chart: the title, and whether the target is kept.
    static QString description(const SummaryChartData& data);

    QChartView* chartView = nullptr;   // "chartView"
    QLabel* noSummaryLabel = nullptr;  // "noSummaryLabel": shown while no summary is shown

  private:
    SummaryChartData shown;
    bool built = false;  // a chart of `shown` is in the view
};
