// Today's date from the system clock; tests fix it.
#pragma once

#include <QDate>

namespace platform {

QDate Today();

namespace testing {
// A valid date fixes Today(); an invalid one returns to the system clock.
void SetToday(QDate date);
}  // namespace testing

}  // namespace platform
