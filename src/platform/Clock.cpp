#include "platform/Clock.h"

namespace platform {
namespace {
QDate& FixedDate() {
    static QDate date;
    return date;
}
}  // namespace

QDate Today() { return FixedDate().isValid() ? FixedDate() : QDate::currentDate(); }

namespace testing {
void SetToday(QDate date) { FixedDate() = date; }
}  // namespace testing

}  // namespace platform
