#include "ledger/Module1.h"

namespace ledger {

void FillDaysInMonth(Module1& m) { m.DaysInMonth = kDaysInMonth; }

int LastDayOfMonth(const Module1& m, int month) {
    if (month < 1 || month > 12) return 0;
    if (month == 2 && m.LeapYear == 0) return 28;
    return m.DaysInMonth[month];
}

}  // namespace ledger
