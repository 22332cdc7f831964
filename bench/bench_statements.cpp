// Reading a card statement of 100,000 lines (Shift-JIS, card and period lines above the
// header, amounts with commas in quotes) against reading its bytes: the file read whole
// (the floor), the file read and understood (decoded, split, read by the preset, marked
// against the year and the imported fingerprints, given categories by the rules), and the
// understanding alone from bytes in memory. Prints the medians and the ratio to the floor.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ledger/Cp932.h"
#include "statements/Fingerprints.h"
#include "statements/Rules.h"
#include "statements/Statement.h"

namespace {

constexpr int kLines = 100'000;

const std::vector<std::string> kCategories = {"食費", "日用品", "交通費", "外食",   "医療",
                                              "娯楽", "衣服",   "通信",   "光熱費", "その他"};

std::string cardStatement() {
    const char* shops[] = {"セブンイレブン　駅前店", "ＡＢＣストア", "\"電車, 定期券\"",
                           "ドラッグストア　本町",   "Amazon.co.jp", "カフェ・ミルテ"};
    std::string text =
        "カード名称,ミルテカード\r\nお支払日,2026/04/27\r\nご利用期間,2026/01/01～2026/12/31\r\n"
        "利用日,利用店名・商品名,利用者,支払方法,利用金額,手数料,支払総額\r\n";
    char line[256];
    for (int i = 0; i < kLines; ++i) {
        const int month = 1 + i % 12, day = 1 + i % 28, yen = 100 + (i * 37) % 50'000;
        std::snprintf(line, sizeof line,
                      "2026/%02d/%02d,%s,本人,1回払い,\"%d,%03d\",0,\"%d,%03d\"\r\n", month, day,
                      shops[i % 6], yen / 1000, yen % 1000, yen / 1000, yen % 1000);
        text += line;
    }
    return ledger::utf8ToCp932(text);
}

struct Fixture {
    std::string bytes = cardStatement();
    std::string path;
    statements::CategoryRules rules;
    statements::FingerprintSet imported;
    Fixture() {
        path = (std::filesystem::temp_directory_path() /
                ("bench_statements_" + std::to_string(getpid()) + ".csv"))
                   .string();
        std::ofstream(path, std::ios::binary) << bytes;
        rules.descriptions = {{statements::TextMatch::Contains, "セブン", "食費"},
                              {statements::TextMatch::StartsWith, "amazon", "日用品"}};
        // A month already imported.
        statements::ReadOptions options;
        options.ledgerYear = 2026;
        const statements::Statement s = statements::readStatement(bytes, options);
        for (const statements::Transaction& t : s.transactions)
            if (t.date.month == 1) imported.items.insert(t.fingerprint);
    }
    ~Fixture() { std::filesystem::remove(path); }
    statements::ReadOptions options() const {
        statements::ReadOptions o;
        o.ledgerYear = 2026;
        o.categories = &kCategories;
        o.rules = &rules;
        o.imported = &imported;
        return o;
    }
};

const Fixture& fixture() {
    static const Fixture f;
    return f;
}

void ReadBytes(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        std::ifstream in(f.path, std::ios::binary);
        std::string bytes(f.bytes.size(), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void ReadStatementFile(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        std::string bytes, reason;
        if (!statements::readStatementFile(f.path, bytes, reason,
                                           [](std::size_t, std::size_t) { return true; }))
            state.SkipWithError("not read");
        const statements::Statement s = statements::readStatement(bytes, f.options());
        if (s.transactions.size() != kLines) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

void UnderstandBytes(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        const statements::Statement s = statements::readStatement(f.bytes, f.options());
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.size()));
}

BENCHMARK(ReadBytes)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(ReadStatementFile)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(UnderstandBytes)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// Keeps each benchmark's median real time per iteration for the summary.
class Recorder : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                !run.error_occurred)
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();  // milliseconds
        }
        if (!isatty(STDOUT_FILENO)) output_options_ = OO_Tabular;
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    std::printf("\nCard statement, %d lines, %.1f MB of Shift-JIS\n", kLines,
                static_cast<double>(fixture().bytes.size()) / 1e6);
    std::printf("%-40s %12s %8s\n", "operation", "median ms", "ratio");
    const auto floor = recorder.medians.find("ReadBytes");
    const char* rows[][2] = {{"read the bytes (floor)", "ReadBytes"},
                             {"read and understand the file", "ReadStatementFile"},
                             {"understand the bytes in memory", "UnderstandBytes"}};
    for (auto& row : rows) {
        const auto time = recorder.medians.find(row[1]);
        if (time == recorder.medians.end()) continue;
        if (floor == recorder.medians.end()) {
            std::printf("%-40s %12.2f\n", row[0], time->second);
        } else {
            std::printf("%-40s %12.2f %8.1f\n", row[0], time->second, time->second / floor->second);
        }
    }
    return 0;
}
