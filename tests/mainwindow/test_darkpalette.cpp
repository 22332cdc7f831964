// Every caption, box and button text reads against what is behind it, under the default
// light palette and under a dark one (Fusion, as a dark desktop theme gives): the main
// window with a day and its memo window, a summary, each panel, the settings dialog and
// the chart. Each text is measured on the screen's pixels: the window is drawn with the
// text and without it, and the pixels that differ are the text; the contrast of a text
// pixel to the same pixel without the text is the WCAG contrast ratio of the text colour
// to its background where the glyph covers the pixel whole.
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStyle>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <functional>

#include "DarkPalette.h"
#include "MainWindowFixture.h"
#include "chart/SummaryChart.h"
#include "memo/MemoWindow.h"
#include "settings/SettingsDialog.h"
#include "ui/Colors.h"

namespace {

constexpr double kLeastContrast = 4.5;  // WCAG AA for normal text

double luminance(QRgb c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QImage shot(QWidget* window) {
    QApplication::processEvents();
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The highest contrast of a pixel in the area drawn with the text to the same pixel drawn
// without it; 0 when the text changes no pixel.
double inkContrast(const QImage& with, const QImage& without, const QRect& area) {
    double best = 0;
    const QRect inside = area.intersected(with.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb a = with.pixel(x, y);
            const QRgb b = without.pixel(x, y);
            if (a != b) best = std::max(best, contrast(a, b));
        }
    }
    return best;
}

// Takes the text away from a control and gives it back; empty when the control shows none.
struct Blanking {
    std::function<void()> blank;
    std::function<void()> restore;
};

Blanking blankingOf(QWidget* w) {
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const QString text = label->text();
        if (text.trimmed().isEmpty()) return {};
        return {[label] { label->setText(QString()); }, [label, text] { label->setText(text); }};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const QString text = button->text();
        if (text.trimmed().isEmpty()) return {};
        return {[button] { button->setText(QString()); },
                [button, text] { button->setText(text); }};
    }
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
        const QString text = box->text();
        if (text.trimmed().isEmpty()) return {};
        return {[box] {
                    const QSignalBlocker quiet(box);
                    box->setText(QString());
                },
                [box, text] {
                    const QSignalBlocker quiet(box);
                    box->setText(text);
                }};
    }
    if (auto* panel = qobject_cast<QGroupBox*>(w)) {
        const QString title = panel->title();
        if (title.trimmed().isEmpty()) return {};
        return {[panel] { panel->setTitle(QString()); },
                [panel, title] { panel->setTitle(title); }};
    }
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
        if (texts.join(QString()).trimmed().isEmpty()) return {};
        auto setAll = [list](const QStringList& t) {
            const QSignalBlocker quiet(list);
            const QSignalBlocker quietModel(list->model());
            for (int i = 0; i < list->count(); ++i) list->item(i)->setText(t.value(i));
            list->viewport()->update();
        };
        return {[setAll] { setAll(QStringList()); }, [setAll, texts] { setAll(texts); }};
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        const QString text = memo->toPlainText();
        if (text.trimmed().isEmpty()) return {};
        return {[memo] {
                    const QSignalBlocker quiet(memo);
                    memo->setPlainText(QString());
                },
                [memo, text] {
                    const QSignalBlocker quiet(memo);
                    memo->setPlainText(text);
                }};
    }
    if (auto* bar = qobject_cast<QMenuBar*>(w)) {
        const QList<QAction*> menus = bar->actions();
        QStringList texts;
        for (QAction* a : menus) texts << a->text();
        return {[menus] {
                    for (QAction* a : menus) a->setText(QString());
                },
                [menus, texts] {
                    for (int i = 0; i < menus.size(); ++i) menus[i]->setText(texts[i]);
                }};
    }
    return {};
}

// Whether w is what the screen shows at its centre (not covered by a panel or a sibling).
bool onTop(QWidget* window, QWidget* w) {
    QWidget* top = window->childAt(w->mapTo(window, w->rect().center()));
    return top != nullptr && (top == w || w->isAncestorOf(top));
}

// The least contrast a control's text needs: 4.5, or for the specified red on its specified
// background (a row or the total over the target, the memo marker) that pair's own.
double neededContrast(QWidget* w) {
    if (ui::textColor(w) == ui::kRed && w->autoFillBackground())
        return std::min(kLeastContrast, contrast(ui::kRed.rgb(), ui::backColor(w).rgb())) - 0.05;
    return kLeastContrast;
}

struct Measure {
    QString name;
    double contrast = 0;
    double needed = kLeastContrast;
};

// Every enabled control of the window that shows a text and is not covered, measured.
QList<Measure> measureWindow(QWidget* window) {
    QList<Measure> out;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (!w->isVisible() || !w->isEnabled() || w->window() != window) continue;
        if (w != window && !onTop(window, w) && !qobject_cast<QGroupBox*>(w)) continue;
        const Blanking blanking = blankingOf(w);
        if (!blanking.blank) continue;
        const QImage with = shot(window);
        blanking.blank();
        const QImage without = shot(window);
        blanking.restore();
        const QRect area(w->mapTo(window, QPoint(0, 0)), w->size());
        const QString name = w->objectName().isEmpty()
                                 ? QString::fromLatin1(w->metaObject()->className()) +
                                       QStringLiteral(" in ") + w->parentWidget()->objectName()
                                 : w->objectName();
        out.append({name, inkContrast(with, without, area), neededContrast(w)});
    }
    (void)shot(window);
    return out;
}

// The chart's own texts: its title, the category labels and the amounts, each measured by
// drawing it in a transparent brush.
QList<Measure> measureChart(SummaryChart* chartWindow) {
    QChart* chart = chartWindow->chartView->chart();
    QList<Measure> out;
    auto measure = [&](const QString& name, const std::function<QBrush()>& get,
                       const std::function<void(const QBrush&)>& set) {
        const QBrush kept = get();
        const QImage with = shot(chartWindow);
        set(QBrush(Qt::transparent));
        const QImage without = shot(chartWindow);
        set(kept);
        out.append({name, inkContrast(with, without, chartWindow->rect()), kLeastContrast});
    };
    measure(
        QStringLiteral("chart title"), [chart] { return chart->titleBrush(); },
        [chart](const QBrush& b) { chart->setTitleBrush(b); });
    for (QAbstractAxis* axis : chart->axes()) {
        if (!axis->isVisible()) continue;
        measure(
            QStringLiteral("chart axis labels %1").arg(axis->metaObject()->className()),
            [axis] { return axis->labelsBrush(); },
            [axis](const QBrush& b) { axis->setLabelsBrush(b); });
    }
    return out;
}

enum class Theme { Light, Dark, DarkAfterStart };
enum class View { Day, MonthSummary, FileList, FavoriteRows, DateRange, Settings, Chart };

void applyTheme(Theme theme) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (theme == Theme::Dark) {
        QApplication::setPalette(darkPalette());
    } else {
        QApplication::setPalette(QApplication::style()->standardPalette());
    }
}

const std::vector<std::string> kCategories = {"食費", "光熱費", "交通費", "日用品"};

// 15 June 2023 with four rows and a memo, 食費 over its daily target of 1000; June has
// spending on other days too.
void writeLedger() {
    ledger::LedgerState m = samples::ledger("kakeibo");
    m.closingDay = 20;
    m.currencyUnit = "円";
    m.targetPeriod = ledger::TargetPeriod::Day;
    m.targetItem = 0;
    m.targetAmount = 1000;
    const float amounts[] = {1580, 4200, 380, 980};
    for (int r = 1; r <= 4; ++r) {
        m.itemCodes[6][15][r] = static_cast<uint8_t>(r);
        m.itemAmounts[6][15][r] = amounts[r - 1];
    }
    m.itemCodes[6][3][1] = 1;
    m.itemAmounts[6][3][1] = 640;
    m.dayMemos[6][15] = "スーパーの特売日";
    MainWindowFixture::writeLedger(m, kCategories);
}

void chooseSummary(MainWindow& w, QAction* action) {
    emit w.summaryMenu->aboutToShow();
    action->trigger();
}

}  // namespace

class TestDarkPalette : public QObject {
    Q_OBJECT

  private slots:
    void init() { platform::testing::takeShown(); }
    void cleanupTestCase() { applyTheme(Theme::Light); }

    void textsStandOutFromTheirBackground_data();
    void textsStandOutFromTheirBackground();

    void fixedColorsStayUnderDarkPalette();
};

void TestDarkPalette::textsStandOutFromTheirBackground_data() {
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<View>("view");
    const std::pair<const char*, View> views[] = {
        {"day and memo", View::Day},     {"month summary", View::MonthSummary},
        {"file list", View::FileList},   {"favourite rows", View::FavoriteRows},
        {"date range", View::DateRange}, {"settings", View::Settings},
        {"chart", View::Chart},
    };
    for (const auto& [name, view] : views) {
        QTest::addRow("light %s", name) << Theme::Light << view;
        QTest::addRow("dark %s", name) << Theme::Dark << view;
    }
    // The desktop's theme turns dark while the program runs.
    QTest::addRow("dark after start, day and memo") << Theme::DarkAfterStart << View::Day;
    QTest::addRow("dark after start, settings") << Theme::DarkAfterStart << View::Settings;
}

void TestDarkPalette::textsStandOutFromTheirBackground() {
    QFETCH(Theme, theme);
    QFETCH(View, view);
    applyTheme(theme == Theme::Dark ? Theme::Dark : Theme::Light);
    MainWindowFixture f;
    writeLedger();
    MainWindow& w = f.start();
    QList<QWidget*> windows{&w};

    switch (view) {
        case View::Day:
            QTest::mouseClick(f.rowCaption(2), Qt::LeftButton);  // the highlight
            f.click(QStringLiteral("Command4"));
            QVERIFY(w.memoWindow != nullptr && w.memoWindow->isVisible());
            windows << w.memoWindow;
            break;
        case View::MonthSummary:
            chooseSummary(w, w.monthSummaryAction);
            break;
        case View::FileList:
            w.showFileList();
            break;
        case View::FavoriteRows:
            w.showFavoriteRows();
            f.control<QCheckBox>(QStringLiteral("Check(0)"))->click();
            break;
        case View::DateRange:
            chooseSummary(w, w.dateRangeSummaryAction);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("6"));
            break;
        case View::Settings:
            w.openSettings();
            QVERIFY(w.settingsDialog != nullptr);
            windows = {w.settingsDialog.data()};
            break;
        case View::Chart:
            chooseSummary(w, w.monthSummaryAction);
            w.showSummaryChart();
            QVERIFY(w.summaryChart != nullptr && w.summaryChart->isVisible());
            windows << w.summaryChart;
            break;
    }
    if (theme == Theme::DarkAfterStart) applyTheme(Theme::Dark);
    for (QWidget* window : windows) QVERIFY(QTest::qWaitForWindowExposed(window));

    QList<Measure> measures;
    for (QWidget* window : windows) measures += measureWindow(window);
    if (view == View::Chart) measures += measureChart(dynamic_cast<SummaryChart*>(w.summaryChart));
    QVERIFY(measures.size() >= 5);
    QStringList faint;
    for (const Measure& m : measures) {
        if (m.contrast < m.needed)
            faint << QStringLiteral("%1 %2 < %3")
                         .arg(m.name)
                         .arg(m.contrast, 0, 'f', 2)
                         .arg(m.needed);
    }
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral("; "))));
    if (qEnvironmentVariableIsSet("MIRUTE_SHOW_CONTRAST")) {
        for (const Measure& m : measures) qInfo("%s %.2f", qPrintable(m.name), m.contrast);
    }
    platform::testing::takeShown();
}

// The specified colours are what the controls hold under a dark palette too, and the text
// that goes with each fixed background is the designed black (the red marker keeps red).
void TestDarkPalette::fixedColorsStayUnderDarkPalette() {
    applyTheme(Theme::Dark);
    MainWindowFixture f;
    writeLedger();
    MainWindow& w = f.start();
    const QColor black(0, 0, 0);
    const struct {
        const char* name;
        QColor back;
        QColor text;
    } labels[] = {
        {"Label7", QColor(224, 224, 224), black},
        {"Label5", QColor(224, 224, 224), black},
        {"Label6", QColor(224, 224, 224), black},
        {"Label8", QColor(192, 192, 192), QColor(255, 0, 0)},
        {"Label3", QColor(255, 224, 192), black},
        {"Label4", QColor(255, 224, 192), black},
        {"Label(3)", QColor(255, 255, 255), black},
    };
    for (const auto& l : labels) {
        auto* label = f.control<QLabel>(QString::fromLatin1(l.name));
        QCOMPARE(ui::backColor(label), l.back);
        QCOMPARE(ui::textColor(label), l.text);
    }
    auto* memoButton = f.control<QPushButton>(QStringLiteral("Command4"));
    QCOMPARE(memoButton->palette().color(QPalette::Button), QColor(192, 192, 192));
    QCOMPARE(memoButton->palette().color(QPalette::ButtonText), black);
    w.openSettings();
    auto* help = w.settingsDialog->findChild<QLabel*>(QStringLiteral("Label2"));
    QCOMPARE(ui::backColor(help), QColor(255, 255, 255));
    QCOMPARE(ui::textColor(help), black);
    applyTheme(Theme::Light);
}

QTEST_MAIN(TestDarkPalette)
#include "test_darkpalette.moc"
