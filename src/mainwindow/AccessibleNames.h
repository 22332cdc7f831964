// What a screen reader says for the main window's controls whose caption does not say it.
#pragma once

#include <QString>

namespace mainwindow {

inline const QString kSpokenMonthBack = QStringLiteral("前の月");
inline const QString kSpokenMonthForward = QStringLiteral("次の月");
inline const QString kSpokenDayBack = QStringLiteral("前の日");
inline const QString kSpokenDayForward = QStringLiteral("次の日");
inline const QString kSpokenMonth = QStringLiteral("月");
inline const QString kSpokenDay = QStringLiteral("日");
inline const QString kSpokenCategory = QStringLiteral("支出項目");
inline const QString kSpokenMemoMarker = QStringLiteral("この日のメモあり");
inline const QString kSpokenAddRow = QStringLiteral("行を増やす");
inline const QString kSpokenRemoveRow = QStringLiteral("行を減らす");
inline const QString kSpokenTotal = QStringLiteral("その日の合計");
inline const QString kSpokenMonthTotal = QStringLiteral("%1月の合計");
inline const QString kSpokenYearTotal = QStringLiteral("一年の合計");
inline const QString kSpokenClosingDayTotal = QStringLiteral("%1月の〆日集計の合計");
inline const QString kSpokenDateRangeTotal = QStringLiteral("指定した日の合計");
// Said of a red row or total: what it shows exceeds the target.
inline const QString kSpokenOverTarget = QStringLiteral("目標を超えています");
// Said of an amount box whose text does not read as a number (it counts its leading number).
inline const QString kSpokenNotANumber = QStringLiteral("数字として読めません");
inline const QString kSpokenFileList = QStringLiteral("家計簿のファイル");
inline const QString kSpokenRangeStartMonth = QStringLiteral("集計の始めの月");
inline const QString kSpokenRangeStartDay = QStringLiteral("集計の始めの日");
inline const QString kSpokenRangeEndMonth = QStringLiteral("集計の終わりの月");
inline const QString kSpokenRangeEndDay = QStringLiteral("集計の終わりの日");

// The description of an amount box: over the target, not a number, both or neither.
inline QString spokenAmountState(bool overTarget, bool notANumber) {
    if (overTarget && notANumber)
        return kSpokenOverTarget + QStringLiteral("、") + kSpokenNotANumber;
    if (overTarget) return kSpokenOverTarget;
    return notANumber ? kSpokenNotANumber : QString();
}

// Row n (1-based): the amount box's name; the caption and the favourite check box keep
// their text (the category) as name and get these as description.
inline QString spokenAmount(int row) { return QStringLiteral("%1行目の金額").arg(row); }
// The same once the row has a category: "3行目 食費の金額".
inline QString spokenAmountOf(int row, const QString& category) {
    return QStringLiteral("%1行目 %2の金額").arg(row).arg(category);
}
inline QString spokenRowCaption(int row) { return QStringLiteral("%1行目の項目").arg(row); }
inline QString spokenFavoriteRow(int row) {
    return QStringLiteral("%1行目にいつも使う項目").arg(row);
}

}  // namespace mainwindow
