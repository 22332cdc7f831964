// What the statement tests share: the ledger's categories, reading a fixture written as
// UTF-8 (converted to Shift-JIS where the layout is), and each transaction as one line of
// text to compare whole.
#pragma once

#include <QString>
#include <QStringList>
#include <QTest>
#include <string>
#include <vector>

#include "ledger/Cp932.h"
#include "statements/Amounts.h"
#include "statements/Rules.h"
#include "statements/Statement.h"

inline const std::vector<std::string> kLedgerCategories = {
    "食費", "日用品", "交通費", "外食", "医療", "娯楽", "衣服", "通信", "光熱費", "その他"};

inline QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string shiftJis(std::string_view utf8) { return ledger::utf8ToCp932(utf8); }

// Read for the 2026 ledger with its categories and the given rules and fingerprints.
inline statements::Statement read2026(std::string_view bytes,
                                      const statements::CategoryRules& rules = {},
                                      const statements::FingerprintSet* imported = nullptr) {
    statements::ReadOptions options;
    options.ledgerYear = 2026;
    options.categories = &kLedgerCategories;
    options.rules = &rules;
    options.imported = imported;
    return statements::readStatement(bytes, options);
}

// "line | date | description | amount | state (reason) | category" per transaction.
inline QStringList rowsOf(const statements::Statement& s) {
    QStringList rows;
    for (const statements::Transaction& t : s.transactions) {
        QString state = q(statements::stateName(t.state));
        if (!t.reason.empty()) state += " (" + q(t.reason) + ")";
        const QString category =
            t.category > 0 ? q(kLedgerCategories[static_cast<std::size_t>(t.category - 1)]) : "-";
        rows << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6")
                    .arg(t.line)
                    .arg(t.state == statements::RowState::Unreadable
                             ? QString("-")
                             : q(statements::formatDate(t.date)))
                    .arg(q(t.description))
                    .arg(q(statements::formatYen(t.amount)))
                    .arg(state)
                    .arg(category);
    }
    return rows;
}

// QCOMPARE of two lists, showing both whole when they differ.
#define COMPARE_ROWS(actual, expected)                                                             \
    do {                                                                                           \
        const QStringList a_ = (actual);                                                           \
        const QStringList& e_ = (expected);                                                        \
        if (a_ != e_)                                                                              \
            qWarning().noquote() << "actual:\n" + a_.join('\n') + "\nexpected:\n" + e_.join('\n'); \
        QCOMPARE(a_, e_);                                                                          \
    } while (false)
