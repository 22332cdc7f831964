// Words the windows and the document share: the product's name, the name of all spending,
// the currency words that mean yen and the messages of a ledger name that cannot be taken.
#pragma once

#include <QString>

#include "ledger/LedgerNames.h"
#include "ledger/TargetRule.h"

namespace ui {

// A file written by CSVに書き出す or PDFに書き出す: the message naming it, and its title.
inline const QString kWrittenTo = QStringLiteral("「%1」に書き出しました");
inline const QString kWrittenTitle = QStringLiteral("書き出し完了");

// The target item past the last category: the whole of the spending.
inline const QString kAllSpending = QStringLiteral("使ったお金");

// The item of the ledger's target line: a category's name, 使ったお金, or empty for none.
inline QString targetItemWord(const ledger::LedgerState& state) {
    return QString::fromStdString(ledger::targetItemWord(state, kAllSpending.toStdString()));
}

// The currency words that all mean yen: the total caption then shows "合計 ￥".
inline const QString kYenWords[] = {QStringLiteral("￥"), QStringLiteral("\\"),
                                    QStringLiteral("円"), QStringLiteral("えん")};
inline bool isYenWord(const QString& word) {
    for (const QString& yen : kYenWords) {
        if (word == yen) return true;
    }
    return false;
}

inline const QString kProductName = QStringLiteral("ミルテ帳");
inline const QString kErrorTitle = QStringLiteral("エラー");
inline const QString kNoName = QStringLiteral("ファイル名を入れて下さい");
inline const QString kBadNameCharacter = QStringLiteral("それはファイル名に使えない文字です");
inline const QString kNameTooLong =
    QStringLiteral("ファイル名が長すぎます\r\nもっと短い名前にして下さい");

// The message of a name's problem; empty for none.
inline QString ledgerNameMessage(ledger::LedgerNameProblem problem) {
    switch (problem) {
        case ledger::LedgerNameProblem::Empty:
            return kNoName;
        case ledger::LedgerNameProblem::BadCharacter:
            return kBadNameCharacter;
        case ledger::LedgerNameProblem::TooLong:
            return kNameTooLong;
        case ledger::LedgerNameProblem::None:
            break;
    }
    return QString();
}

}  // namespace ui
