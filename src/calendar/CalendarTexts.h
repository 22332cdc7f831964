// Captions, words and colours of the month calendar and of the printed month, in one place.
#pragma once

#include <QColor>
#include <QString>

#include "ui/Colors.h"
#include "ui/LedgerWords.h"

namespace calendar {

// --- Window ---
inline const QString kWindowTitle = QStringLiteral("ミルテ帳　カレンダー");
inline const QString kMonthBack = QStringLiteral("←");
inline const QString kMonthForward = QStringLiteral("→");
inline const QString kYearMonth = QStringLiteral("%1年%2月");
inline const QString kWeekTotalHeader = QStringLiteral("週の合計");
inline const QString kMemoMark = QStringLiteral("●");
// Sunday first, as Japanese calendars are laid out.
inline const QString kWeekdays[7] = {
    QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"), QStringLiteral("水"),
    QStringLiteral("木"), QStringLiteral("金"), QStringLiteral("土")};

// --- Totals and the target ---
inline const QString kMonthTotal = QStringLiteral("%1月の合計　%2");  // month, amount
// The entries without a category, which no category's total and so neither the week's nor
// the month's total counts (as 集計 counts them).
inline const QString kNoCategoryTotal = QStringLiteral("項目なし　%1");  // amount
// "目標：" period "の" item "は" amount "以内", as the main window's target line says it.
inline const QString kTarget = QStringLiteral("目標：%1の%2は%3以内");
inline const QString kPeriodDay = QStringLiteral("1日");
inline const QString kPeriodMonth = QStringLiteral("月");
inline const QString kPeriodYear = QStringLiteral("１年");
inline const QString kLeft = QStringLiteral("　あと %1");                // what is left
inline const QString kExceededBy = QStringLiteral("　%1 超えています");  // by how much
inline const QString kDaysOver = QStringLiteral("　超えた日 %1日");
inline const QString kNoDayOver = QStringLiteral("　超えた日はありません");
inline const QString kYearSoFar = QStringLiteral("　今年の合計 %1");

// --- Spoken names ---
inline const QString kSpokenDay = QStringLiteral("%1月%2日（%3）");  // month, day, weekday
inline const QString kSpokenMemo = QStringLiteral("メモあり");
inline const QString kSpokenOverTarget = QStringLiteral("目標を超えています");
inline const QString kSpokenToday = QStringLiteral("今日");
inline const QString kSpokenWeekTotal = QStringLiteral("%1週目の合計");
inline const QString kSpokenMonthBack = QStringLiteral("前の月");
inline const QString kSpokenMonthForward = QStringLiteral("次の月");

// --- The printed month ---
inline const QString kPageHeading = QStringLiteral("%1　%2");  // ledger name, year and month
inline const QString kCategoryHeading = QStringLiteral("項目別の合計");
inline const QString kCategoryColumn = QStringLiteral("項目");
inline const QString kTotalColumn = QStringLiteral("合計");
inline const QString kTargetColumn = QStringLiteral("目標");
inline const QString kResultColumn = QStringLiteral("結果");
inline const QString kNoCategory = QStringLiteral("項目なし");
inline const QString kTotalRow = QStringLiteral("合計");
inline const QString kTargetCell = QStringLiteral("%1 %2以内");  // period, amount
inline const QString kKept = QStringLiteral("守れています");
inline const QString kKeptLeft = QStringLiteral("守れています（あと %1）");
inline const QString kNotKept = QStringLiteral("超えました（%1 超過）");
inline const QString kNotKeptDays = QStringLiteral("超えた日 %1日");
inline const QString kYearKept = QStringLiteral("今年 %1：あと %2");
inline const QString kYearNotKept = QStringLiteral("今年 %1：%2 超過");
inline const QString kMemoHeading = QStringLiteral("日別のメモ");
inline const QString kMemoDay = QStringLiteral("%1日");
inline const QString kNoMemo = QStringLiteral("メモはありません");
inline const QString kMemosCut = QStringLiteral("（ほかのメモは入りきりません）");

// --- Colours ---
inline const QColor kHolidayColor = ui::kRed;  // Sundays and public holidays
inline const QColor kSaturdayColor(0, 0, 255);
inline const QColor kOverTargetColor = ui::kRed;
inline const QColor kOverTargetBack(255, 224, 224);
inline const QColor kShownDayBack(224, 224, 255);
inline const QColor kDayBack = ui::kWhite;
inline const QColor kNoDayBack(240, 240, 240);  // the cells before the 1st and after the end
inline const QColor kGridColor(160, 160, 160);
inline const QColor kTodayFrame(255, 128, 0);
inline const QColor kWeekTotalBack = ui::kPanelGrey;
inline const QColor kMemoMarkColor = ui::kRed;
using ui::kBlack;

}  // namespace calendar
