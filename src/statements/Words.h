// The Japanese texts of the statement reader that the import window shows: the states of
// a transaction, why a line is left out, and why a file or a line cannot be read.
#pragma once

#include <string_view>

namespace statements::words {

// The states of a transaction in the preview.
inline constexpr std::string_view kToImport = "取り込む";
inline constexpr std::string_view kAlreadyImported = "取り込み済み";
inline constexpr std::string_view kNotSpending = "収入・振替のため除外";
inline constexpr std::string_view kOutsideYear = "今年の家計簿の外";
inline constexpr std::string_view kUnreadable = "読めない行";

// Why a line is not spending.
inline constexpr std::string_view kIncome = "収入のため除外";
inline constexpr std::string_view kRefund = "返金・入金のため除外";
inline constexpr std::string_view kTransfer = "振替のため除外";
inline constexpr std::string_view kCardPayment = "カードの支払いのため除外";
inline constexpr std::string_view kCashWithdrawal = "現金の引き出しのため除外";
inline constexpr std::string_view kNotCounted = "計算対象外のため除外";
inline constexpr std::string_view kBalanceAdjustment = "残高調整のため除外";

// "2025年の家計簿の分です": the year goes in front.
inline constexpr std::string_view kOtherYearsLedger = "年の家計簿の分です";

// The generic layout's name.
inline constexpr std::string_view kGenericLayout = "列を指定";

// A line: "12行目: " in front of the reason.
inline constexpr std::string_view kLineSuffix = "行目: ";

// Why a file cannot be read.
inline constexpr std::string_view kTooLarge = "ファイルが大きすぎます（上限は50MBです）";
inline constexpr std::string_view kEmptyFile = "ファイルが空です";
inline constexpr std::string_view kCannotOpen = "ファイルを開けません";
inline constexpr std::string_view kNotRegularFile = "普通のファイルではありません";
inline constexpr std::string_view kReadFailed = "ファイルを読み終えられませんでした";
inline constexpr std::string_view kCancelled = "読み込みを中止しました";
inline constexpr std::string_view kUnknownEncoding =
    "文字コードが読めません（UTF-8 でも Shift-JIS でもありません）";
inline constexpr std::string_view kBadUtf16 = "UTF-16 の文字として読めません";
inline constexpr std::string_view kOpenQuote = "引用符（\"）が閉じていません";
inline constexpr std::string_view kNoLayout =
    "どの形式にも合いません: 日付・内容・金額の見出しの行を想定しています";
inline constexpr std::string_view kNoTransactions = "取引の行がありません";
inline constexpr std::string_view kNoOfxTransactions = "OFX の取引（<STMTTRN>）が見つかりません";
inline constexpr std::string_view kNoQifTransactions =
    "QIF の取引（D の行で始まり ^ で終わる記録）が見つかりません";
inline constexpr std::string_view kMappingIncomplete =
    "列の指定が足りません: 日付と、金額または支出・入金の列を選んでください";

// Why a line cannot be read.
inline constexpr std::string_view kNoDate = "日付がありません";
inline constexpr std::string_view kBadDate =
    "日付として読めません（2026/03/05、2026年3月5日、R8.3.5 などを想定）: ";
inline constexpr std::string_view kNoAmount = "金額がありません";
inline constexpr std::string_view kBadAmount = "金額として読めません: ";
inline constexpr std::string_view kFraction = "1円未満の端数がある金額は取り込めません: ";
inline constexpr std::string_view kAmountTooLarge =
    "16,777,216円を超える金額は正確に記録できません: ";
inline constexpr std::string_view kTooFewColumns = "列が足りません（見出しより少ない）";

}  // namespace statements::words
