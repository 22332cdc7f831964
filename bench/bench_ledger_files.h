// The two ledgers the file benchmarks time: a full year (366 days x 10 rows, a short memo
// on every day) and the largest ledger the reader accepts (the same year with memos that
// fill the data file to its limit: Japanese text of two-byte characters with digits,
// punctuation and line breaks, as a diary would be).
#pragma once

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "ledger/Cp932.h"
#include "ledger/LedgerFiles.h"
#include "ledger/LedgerState.h"

namespace bench {

// Makes a fresh folder the working directory (MIRUTE_BENCH_DIR, or a new one under /tmp)
// and returns it; empty when that failed.
inline std::string enterBenchFolder() {
    std::string folder;
    if (const char* given = getenv("MIRUTE_BENCH_DIR")) {
        folder = given;
    } else {
        char pattern[] = "/tmp/mirute-bench-XXXXXX";
        if (!mkdtemp(pattern)) return {};
        folder = pattern;
    }
    return chdir(folder.c_str()) == 0 ? folder : std::string();
}

// Starts this program again as "program mode name", in a fresh process of its own, and
// returns the first line or so it prints (at most 127 bytes).
inline std::string childOutput(const char* program, const char* mode, const std::string& name) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        execl("/proc/self/exe", program, mode, name.c_str(), nullptr);
        _exit(127);
    }
    close(pipeEnds[1]);
    char text[128] = {};
    const ssize_t n = read(pipeEnds[0], text, sizeof text - 1);
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    return n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
}

inline const std::vector<std::string> kCategories = {
    "食費", "光熱費", "交通費", "日用品", "医療", "娯楽", "衣服", "通信", "教育", "その他"};

inline void fillEntries(ledger::LedgerState& m) {
    const float amounts[] = {1500, 298, 1550.5f, 12800, 0.5f, 64, 3980, 105, 2200, 9999999};
    int n = 0;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= ledger::kDaysInMonth[month]; ++day)
            for (int row = 1; row <= ledger::kMaxRows; ++row, ++n) {
                m.itemCodes[month][day][row] = static_cast<uint8_t>(row);
                m.itemAmounts[month][day][row] = amounts[n % 10];
            }
    m.startRowCount = 10;
    m.targetPeriod = ledger::TargetPeriod::Month;
    m.targetAmount = 30000;
    m.currencyUnit = "円";
    m.categoryNames = kCategories;
}

inline std::string dayMemo(int month, int day) {
    return std::to_string(month) + "月" + std::to_string(day) +
           "日　スーパーで買い物、ポイント2倍の日。\r\n"
           "夕方に電気代の払い込み（コンビニ）。";
}

inline std::unique_ptr<ledger::LedgerState> fullYear(const std::string& name) {
    auto m = std::make_unique<ledger::LedgerState>();
    ledger::fillDaysInMonth(*m);
    m->ledgerName = name;
    fillEntries(*m);
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= ledger::kDaysInMonth[month]; ++day)
            m->dayMemos[month][day] = dayMemo(month, day);
    return m;
}

// The year with every memo as long as the data file's limit allows.
inline std::unique_ptr<ledger::LedgerState> largestLedger(const std::string& name) {
    auto m = fullYear(name);
    const std::string fixed = ledger::formatLedgerData(*m);
    const std::string line =
        "今日は朝から雨。駅前のスーパーで食料品を買い、ポイントが2倍だった。"
        "夕方に電気代（12,800円）をコンビニで払い込み、帰りに本屋へ寄った。\r\n";
    const std::size_t lineBytes = ledger::utf8ToCp932(line).size();
    const std::size_t room = (ledger::kMaxDataFileBytes - fixed.size()) / ledger::kDataRecords;
    const std::size_t lines = (room - 2) / lineBytes;
    const std::size_t rest = room - 2 - lines * lineBytes;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= ledger::kDaysInMonth[month]; ++day) {
            std::string& memo = m->dayMemos[month][day];
            memo += "\r\n";
            for (std::size_t i = 0; i < lines; ++i) memo += line;
            for (std::size_t i = 0; i < rest / 2; ++i) memo += "あ";
            if (rest % 2) memo += ".";
        }
    return m;
}

}  // namespace bench
