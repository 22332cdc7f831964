#include "platform/Clock.h"

namespace platform {
namespace {
QDate& fixedDate() {
    static QDate date;
    return date;
}
}  // namespace

QDate today() { return fixedDate().isValid() ? fixedDate() : QDate::currentDate(); }

namespace testing {
void setToday(QDate date) { fixedDate() = date; }
}  // namespace testing

}  // namespace platform
