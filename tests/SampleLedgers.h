// What the tests of every folder share: the ledger a test starts from, and the bytes of a
// file as a test reads them back.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <string>

#include "SampleLedgers.h"
#include "ledger/LedgerState.h"

namespace samples {

// A year with nothing entered, as a new ledger starts: every month's days, the given start
// rows, no target, no closing day. A test sets on it what it is about.
inline ledger::LedgerState ledger(const std::string& name, uint8_t startRows = 5) {
    ledger::LedgerState m;
    ledger::fillDaysInMonth(m);
    m.ledgerName = name;
    m.startRowCount = startRows;
    return m;
}

// The bytes of a file; "<missing>" when it cannot be read, so that a file that is gone
// never passes for an empty one.
inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace samples
