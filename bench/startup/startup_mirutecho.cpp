// The program's own start-up (as src/main.cpp), ending at the first paint of the window.
// With --make-ledger it instead writes a full-year ledger that M_sys loads at start.
#include <QApplication>
#include <cstring>

#include "FirstPaint.h"
#include "ledger/LedgerFiles.h"
#include "ledger/LedgerState.h"
#include "mainwindow/MainWindow.h"
#include "platform/Desktop.h"

namespace {

int makeLedger() {
    ledger::LedgerState m;
    ledger::fillDaysInMonth(m);
    m.ledgerName = "bench";
    m.startRowCount = 10;
    m.currencyUnit = "円";
    m.targetPeriod = ledger::TargetPeriod::Day;
    m.targetItem = 10;
    m.targetAmount = 30000;
    const float amounts[] = {1500, 298, 1550.5f, 12800, 0.5f, 64, 3980, 105, 2200, 9999999};
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= m.daysInMonth[month]; ++day) {
            for (int row = 1; row <= ledger::kMaxRows; ++row) {
                m.itemCodes[month][day][row] = static_cast<uint8_t>(row);
                m.itemAmounts[month][day][row] = amounts[(day + row) % 10];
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

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--make-ledger") == 0) return makeLedger();

    QApplication app(argc, argv);
    platform::prepareApplication(app);

    ledger::LedgerState state;
    MainWindow window(state);
    FirstPaint probe;
    window.installEventFilter(&probe);
    window.startUp();
    window.show();
    return QApplication::exec();
}
