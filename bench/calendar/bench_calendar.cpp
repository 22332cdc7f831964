// The month calendar with a full year of ten entries a day and a memo on every day, a daily
// target on all spending, and with the largest ledger (the same year, its memos filling the
// data file): opening the calendar (built, filled, shown and drawn once), a keystroke in an
// amount box followed by the open calendar (the month summed again, the cells that changed
// set, the window drawn), against the same keystroke with no calendar. The bar for both:
// one frame, 16 ms. And the PDF of the whole year, twelve pages, against the bar of a
// second.
#include <QKeyEvent>
#include <QPixmap>

#include "WindowBenchmarks.h"
#include "bench_ledger_files.h"
#include "calendar/MonthCalendar.h"
#include "calendar/MonthPrint.h"
#include "calendar/MonthView.h"

namespace {

void fillMemos(ledger::LedgerState& m) {
    for (int month = 1; month <= 12; ++month) {
        for (int d = 1; d <= m.daysInMonth[month]; ++d)
            m.dayMemos[month][d] = "スーパーで買い物、電気代の請求あり";
    }
}

struct Window : bench::FullYearWindow {
    explicit Window(bool largest = false) : FullYearWindow(ledger::TargetPeriod::Day, 10, 6000) {
        state.ledgerName = "家計簿2026";
        if (largest) {
            state.dayMemos = bench::largestLedger(state.ledgerName)->dayMemos;
        } else {
            fillMemos(state);
        }
    }
};

void keystroke(QWidget* target, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

void draw(QWidget* w) { benchmark::DoNotOptimize(w->grab()); }

template <bool largest>
void BM_OpenCalendar(benchmark::State& state) {
    Window w(largest);
    for (auto _ : state) {
        w.form->showMonthCalendar();
        draw(w.form->monthCalendar);
        state.PauseTiming();
        delete w.form->monthCalendar;
        w.form->monthCalendar = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK_TEMPLATE(BM_OpenCalendar, false)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OpenCalendar, true)->Unit(benchmark::kMillisecond);

// A digit typed and taken back: two keystrokes per iteration, the calendar drawn after each.
template <bool largest>
void BM_KeystrokeFollowedByCalendar(benchmark::State& state) {
    Window w(largest);
    w.form->showMonthCalendar();
    QWidget* box = w.form->amountBoxes[5];
    for (auto _ : state) {
        keystroke(box, Qt::Key_7, QStringLiteral("7"));
        draw(w.form->monthCalendar);
        keystroke(box, Qt::Key_Backspace, QString());
        draw(w.form->monthCalendar);
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK_TEMPLATE(BM_KeystrokeFollowedByCalendar, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_KeystrokeFollowedByCalendar, true)->Unit(benchmark::kMicrosecond);

// The same keystrokes with the calendar open, its drawing left out.
template <bool largest>
void BM_KeystrokeWithCalendarOpen(benchmark::State& state) {
    Window w(largest);
    w.form->showMonthCalendar();
    QWidget* box = w.form->amountBoxes[5];
    for (auto _ : state) {
        keystroke(box, Qt::Key_7, QStringLiteral("7"));
        keystroke(box, Qt::Key_Backspace, QString());
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK_TEMPLATE(BM_KeystrokeWithCalendarOpen, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_KeystrokeWithCalendarOpen, true)->Unit(benchmark::kMicrosecond);

template <bool largest>
void BM_KeystrokeWithoutCalendar(benchmark::State& state) {
    Window w(largest);
    QWidget* box = w.form->amountBoxes[5];
    for (auto _ : state) {
        keystroke(box, Qt::Key_7, QStringLiteral("7"));
        keystroke(box, Qt::Key_Backspace, QString());
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK_TEMPLATE(BM_KeystrokeWithoutCalendar, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_KeystrokeWithoutCalendar, true)->Unit(benchmark::kMicrosecond);

// The twelve months worked out and written as one PDF in memory.
void BM_YearPdf(benchmark::State& state) {
    ledger::LedgerState m;
    ledger::fillDaysInMonth(m);
    m.ledgerName = "家計簿2026";
    m.currencyUnit = "円";
    for (int i = 1; i <= 10; ++i) m.categoryNames.push_back("項目" + std::to_string(i));
    m.lastCategoryIndex = 9;
    m.targetPeriod = ledger::TargetPeriod::Month;
    m.targetItem = 10;
    m.targetAmount = 300000;
    bench::fillYear(m);
    fillMemos(m);
    std::size_t bytes = 0;
    for (auto _ : state) {
        QList<calendar::MonthPage> pages;
        for (int month = 1; month <= 12; ++month) pages.append(calendar::monthPage(m, 2026, month));
        const QByteArray pdf = calendar::monthsPdf(pages, QStringLiteral("家計簿2026"));
        bytes = static_cast<std::size_t>(pdf.size());
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_YearPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runOffscreen(
        argc, argv,
        {{"BM_KeystrokeFollowedByCalendar<false>", "BM_KeystrokeWithoutCalendar<false>"},
         {"BM_KeystrokeFollowedByCalendar<true>", "BM_KeystrokeWithoutCalendar<true>"}});
}
