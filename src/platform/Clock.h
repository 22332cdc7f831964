// Today's date from the system clock; tests fix it.
#pragma once

#include <QDate>

namespace platform {

QDate today();

namespace testing {
// A valid date fixes Today(); an invalid one returns to the system clock.
void setToday(QDate date);
}  // namespace testing

}  // namespace platform
