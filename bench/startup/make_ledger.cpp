// Writes, in the current directory, a full-year ledger of ten categories with an entry in
// every row of every day and a two-line memo on every day, and the startup file M_sys
// that loads it at start. With --largest: the largest ledger the reader accepts instead
// (bench_ledger_files.h), named bench-largest, with its own M_sys.
#include <cstring>
#include <string>
#include <vector>

#include "bench_ledger_files.h"
#include "ledger/LedgerFiles.h"
#include "ledger/LedgerState.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--largest") == 0) {
        const auto largest = bench::largestLedger("bench-largest");
        return ledger::saveLedgerFiles(*largest, bench::kCategories).ok &&
                       ledger::writeStartupFile(1, "bench-largest").ok
                   ? 0
                   : 1;
    }
    ledger::LedgerState m;
    ledger::fillDaysInMonth(m);
    m.ledgerName = "bench";
    m.startRowCount = 10;
    m.currencyUnit = "円";
    m.targetPeriod = ledger::TargetPeriod::Day;
    m.targetItem = 10;
    m.targetAmount = 30000;
    // The first row never holds seven characters, so that a digit can always be typed there.
    const float amounts[] = {1500, 298, 1550.5f, 12800, 0.5f, 64, 3980, 105, 2200, 9999999};
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= m.daysInMonth[month]; ++day) {
            for (int row = 1; row <= ledger::kMaxRows; ++row) {
                m.itemCodes[month][day][row] = static_cast<uint8_t>(row);
                m.itemAmounts[month][day][row] = amounts[(day + row) % (row == 1 ? 9 : 10)];
            }
            m.dayMemos[month][day] = std::to_string(month) + "月" + std::to_string(day) +
                                     "日　スーパーで買い物、ポイント2倍の日。\r\n"
                                     "夕方に電気代の払い込み（コンビニ）。";
        }
    }
    const std::vector<std::string> categories = {"食費", "光熱費", "交通費", "日用品", "医療",
                                                 "娯楽", "衣服",   "通信",   "教育",   "その他"};
    const bool ok = ledger::saveLedgerData(m).ok && ledger::saveLedgerSettings(m, categories).ok &&
                    ledger::writeStartupFile(1, "bench").ok;
    return ok ? 0 : 1;
}
