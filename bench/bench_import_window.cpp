// Opening the import window on a card statement of 1,000 lines, already read: the window
// built, shown, laid out and painted once (its first frame), against the 16.7 ms of a
// frame. Also the reading of the statement itself, which comes before the window opens.
// Runs offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <cstdio>
#include <string>
#include <vector>

#include "import/ImportWindow.h"
#include "ledger/Cp932.h"
#include "statements/Statement.h"

namespace {

constexpr int kLines = 1'000;

const std::vector<std::string> kCategories = {"食費", "日用品", "交通費", "外食",   "医療",
                                              "娯楽", "衣服",   "通信",   "光熱費", "その他"};

std::string cardStatement() {
    const char* shops[] = {"セブンイレブン　駅前店", "ＡＢＣストア", "\"電車, 定期券\"",
                           "ドラッグストア　本町",   "Amazon.co.jp", "カフェ・ミルテ"};
    std::string text =
        "カード名称,ミルテカード\r\nご利用期間,2026/01/01～2026/12/31\r\n"
        "利用日,利用店名・商品名,利用者,支払方法,利用金額,手数料,支払総額\r\n";
    char line[256];
    for (int i = 0; i < kLines; ++i) {
        const int month = 1 + i % 12, day = 1 + i % 28, yen = 100 + (i * 37) % 50'000;
        std::snprintf(line, sizeof line, "2026/%02d/%02d,%s,本人,1回払い,\"%d,%03d\",0,%d\r\n",
                      month, day, shops[i % 6], yen / 1000, yen % 1000, yen);
        text += line;
    }
    return ledger::utf8ToCp932(text);
}

struct Fixture {
    std::string bytes = cardStatement();
    statements::CategoryRules rules;
    ledger::LedgerState ledgerState;
    Fixture() {
        rules.descriptions = {{statements::TextMatch::Contains, "セブン", "食費"},
                              {statements::TextMatch::Contains, "電車", "交通費"}};
        ledgerState.categoryNames = kCategories;
    }
    statements::Statement read() const {
        statements::ReadOptions options;
        options.ledgerYear = 2026;
        options.categories = &kCategories;
        options.rules = &rules;
        return statements::readStatement(bytes, options);
    }
    imports::ImportInput input() const {
        imports::ImportInput in;
        in.bytes = bytes;
        in.statement = read();
        in.categories = kCategories;
        in.ledgerYear = 2026;
        in.rules = rules;
        in.plan = [this](const std::vector<ledger::ImportEntry>& entries) {
            return ledger::planImport(ledgerState, entries);
        };
        return in;
    }
};

const Fixture& fixture() {
    static const Fixture f;
    return f;
}

void readStatement1000(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(fixture().read());
}
BENCHMARK(readStatement1000)->Unit(benchmark::kMillisecond);

// The window built from the statement read, shown and painted: what the person waits for
// after the file is read.
void openWindow1000(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        imports::ImportInput in = fixture().input();
        state.ResumeTiming();
        auto* window = new ImportWindow(std::move(in));
        window->show();
        QApplication::processEvents();
        window->repaint();
        state.PauseTiming();
        if (window->findChild<QTableView*>("importTable")->model()->rowCount() != kLines)
            state.SkipWithError("not every line shown");
        delete window;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(openWindow1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("a frame: 16.7 ms\n");
    return 0;
}
