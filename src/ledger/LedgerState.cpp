#include "ledger/LedgerState.h"

namespace ledger {

void fillDaysInMonth(LedgerState& m) { m.daysInMonth = kDaysInMonth; }

int lastDayOfMonth(const LedgerState& m, int month) {
    if (month < 1 || month > 12) return 0;
    if (month == 2 && m.leapYear == 0) return 28;
    return m.daysInMonth[month];
}

}  // namespace ledger
