// What a screen reader says for the settings dialog's boxes.
#pragma once

#include <QString>

namespace settings {

inline const QString kSpokenLedgerName = QStringLiteral("ファイル名");
inline const QString kSpokenCategoryName = QStringLiteral("書き込む支出項目の名前");
inline const QString kSpokenCategoryList = QStringLiteral("支出項目の一覧");
inline const QString kSpokenStartRows = QStringLiteral("スタート時の項目ボックスの数");
inline const QString kSpokenTargetPeriod = QStringLiteral("目標の期間");
inline const QString kSpokenTargetItem = QStringLiteral("目標の項目");
inline const QString kSpokenTargetAmount = QStringLiteral("目標の金額");
inline const QString kSpokenClosingDay = QStringLiteral("〆日");
inline const QString kSpokenCurrency = QStringLiteral("通貨");

}  // namespace settings
