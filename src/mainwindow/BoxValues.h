// The number a box or label of the main window shows, read as every box reads it.
#pragma once

#include <QString>

#include "ledger/Numbers.h"
#include "platform/Text.h"

namespace mainwindow {

// The numeric value of the text (its leading number, 0 when it has none), commas taken for
// thousands separators and full-width characters as ASCII.
inline double valueOf(const QString& text) {
    return ledger::numericValue(ledger::plainNumberText(platform::toUtf8(text)));
}

// Whether the text reads as the number it shows (ledger::readsAsNumber): a letter typed by
// mistake makes it count only its leading number.
inline bool readsAsNumber(const QString& text) {
    return ledger::readsAsNumber(ledger::plainNumberText(platform::toUtf8(text)));
}

// The same held as an amount, at single precision.
inline float amountOf(const QString& text) { return ledger::toSingle(valueOf(text)); }

}  // namespace mainwindow
