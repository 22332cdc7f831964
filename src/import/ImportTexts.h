// The texts of the import window 明細の取り込み, in one place.
#pragma once

#include <QString>

namespace imports {

inline const QString kTitle = QStringLiteral("明細の取り込み");

// The file as understood.
inline const QString kLayoutCaption = QStringLiteral("形式");
inline const QString kEncodingCaption = QStringLiteral("文字コード");
inline const QString kCountsCaption = QStringLiteral("取引");
inline const QString kSpanCaption = QStringLiteral("期間");
// "8件（取り込む 3件、読めない行 1件）"
inline const QString kCounts = QStringLiteral("%1件（取り込む %2件）");
inline const QString kCountsWithUnreadable =
    QStringLiteral("%1件（取り込む %2件、読めない行 %3件）");
inline const QString kSpan = QStringLiteral("%1～%2");
inline const QString kNoSpan = QStringLiteral("なし");

// The table's columns.
inline const QString kIncludeColumn = QStringLiteral("取込");
inline const QString kDateColumn = QStringLiteral("日付");
inline const QString kDescriptionColumn = QStringLiteral("店名・内容");
inline const QString kAmountColumn = QStringLiteral("金額");
inline const QString kCategoryColumn = QStringLiteral("項目");
inline const QString kStateColumn = QStringLiteral("状態");
// A row that waits for its category, in the category column.
inline const QString kNoCategory = QStringLiteral("（未定）");
// The state of an unreadable line: "読めない行（12行目: 日付がありません）".
inline const QString kStateWithReason = QStringLiteral("%1（%2）");
// An included row whose day cannot take it: "入りません（その日の10行が…）".
inline const QString kDoesNotFit = QStringLiteral("入りません（%1）");
// A row the person included although the file says otherwise.
inline const QString kIncludedAnyway = QStringLiteral("取り込む（%1）");

// Columns, when no known layout fits.
inline const QString kColumnsTitle = QStringLiteral("列の指定");
inline const QString kColumnsHint =
    QStringLiteral("知っている形式ではありません。どの列が何かを選んでください。");
inline const QString kDateColumnCaption = QStringLiteral("日付の列");
inline const QString kDescriptionColumnCaption = QStringLiteral("内容の列");
inline const QString kAmountColumnCaption = QStringLiteral("金額の列");
inline const QString kSpendingColumnCaption = QStringLiteral("支出の列");
inline const QString kIncomeColumnCaption = QStringLiteral("入金の列");
inline const QString kFileCategoryColumnCaption = QStringLiteral("項目の列");
inline const QString kHeaderRowsCaption = QStringLiteral("見出しの行数");
inline const QString kDateOrderCaption = QStringLiteral("日付の順");
inline const QString kNegativeIsSpending = QStringLiteral("支出がマイナスで書かれている");
inline const QString kReread = QStringLiteral("この指定で読み直す");
inline const QString kNoColumn = QStringLiteral("（なし）");
// "2列目（利用店名）": a column by its number and the text of its first cell.
inline const QString kColumnItem = QStringLiteral("%1列目（%2）");
inline const QString kColumnItemEmpty = QStringLiteral("%1列目");
inline const QString kYearMonthDay = QStringLiteral("年・月・日");
inline const QString kMonthDayYear = QStringLiteral("月・日・年");
inline const QString kDayMonthYear = QStringLiteral("日・月・年");

// Categories and their rules.
// 「今後『セブン』を含むものは食費にする」
inline const QString kOfferContains = QStringLiteral("今後『%1』を含むものは%2にする");
// 「今後『食料品』は食費にする」: the file's own category.
inline const QString kOfferFileCategory = QStringLiteral("今後ファイルの項目『%1』は%2にする");
inline const QString kRulesTitle = QStringLiteral("項目の決め方");
inline const QString kRuleContains = QStringLiteral("『%1』を含む → %2");
inline const QString kRuleStartsWith = QStringLiteral("『%1』で始まる → %2");
inline const QString kRuleFileCategory = QStringLiteral("ファイルの項目『%1』 → %2");
inline const QString kMatchContains = QStringLiteral("を含む");
inline const QString kMatchStartsWith = QStringLiteral("で始まる");
inline const QString kMatchFileCategory = QStringLiteral("ファイルの項目");
inline const QString kChangeRule = QStringLiteral("変更");
inline const QString kRemoveRule = QStringLiteral("削除");
inline const QString kNoRules = QStringLiteral("（まだありません）");

// Above the buttons.
inline const QString kWillImport = QStringLiteral("%1件を取り込みます");
inline const QString kWillImportSomeDoNotFit =
    QStringLiteral("%1件を取り込みます（%2件はその日に入りません）");
inline const QString kWaitingForCategory = QStringLiteral("項目が決まっていない行が%1行あります");
inline const QString kNothingToImport = QStringLiteral("取り込む行がありません");

inline const QString kImport = QStringLiteral("取り込む");
inline const QString kCancel = QStringLiteral("キャンセル");

}  // namespace imports
