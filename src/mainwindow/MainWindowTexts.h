// Captions, colours and geometry of the main window, in one place.
// Geometry is in twips (1440 per inch); platform::px converts.
#pragma once

#include <QColor>
#include <QString>

#include "Version.h"
#include "ui/Colors.h"
#include "ui/LedgerWords.h"

namespace mainwindow {

// --- Captions ---
using ui::kProductName;
inline const QString kCaptionOpen = QStringLiteral("　[");  // ideographic space, bracket
inline const QString kCaptionClose = QStringLiteral("]");
inline const QString kLeft = QStringLiteral("←");
inline const QString kRight = QStringLiteral("→");
inline const QString kMonth = QStringLiteral("月");
inline const QString kDay = QStringLiteral("日");
inline const QString kCategoryPickHint = QStringLiteral("↓項目内容を選択します");
inline const QString kMemoButton = QStringLiteral("一口メモ");
inline const QString kMemoCloseButton = QStringLiteral("メモを閉じる");  // while the memo is open
inline const QString kMemoMarker = QStringLiteral("●");
inline const QString kCategoryHint = QStringLiteral("支出項目");
inline const QString kCategoryHintAfterSettings =
    QStringLiteral("項目内容");  // after the settings' OK
inline const QString kSave = QStringLiteral("保存");
// Six ideographic spaces, three ASCII spaces and one more ideographic space in the middle.
inline const QString kRowHint =
    QStringLiteral("↓クリックで選択　　　　　　   　ダブルクリックで削除");
inline const QString kAddRow = QStringLiteral("▼");
inline const QString kRemoveRow = QStringLiteral("▲");
inline const QString kTotalCaption = QStringLiteral("合計　￥");  // ideographic space
inline const QString kTotalPrefix = QStringLiteral("合計 ");      // ASCII space
inline const QString kTotalYen = QStringLiteral("合計 ￥");
inline const QString kZero = QStringLiteral("0");

inline const QString kFileListTitle = QStringLiteral("ファイルから読み出す");
inline const QString kRead = QStringLiteral("読み出す");
inline const QString kCancel = QStringLiteral("キャンセル");
inline const QString kFilePattern = QStringLiteral("*.kzd");
inline const QString kFavoriteRowsTitle = QStringLiteral("いつも使う項目");
inline const QString kOK = QStringLiteral("OK");
inline const QString kDateRangeTitle = QStringLiteral("指定日集計");
inline const QString kFromDay = QStringLiteral("日から");
inline const QString kToDay = QStringLiteral("日まで");
inline const QString kSum = QStringLiteral("集計");
inline const QString kClose = QStringLiteral("終了");

inline const QString kFileMenu = QStringLiteral("メニュー");
inline const QString kSettingsMenu = QStringLiteral("設定");
inline const QString kSummaryMenu = QStringLiteral("集計");
inline const QString kHelpMenu = QStringLiteral("ヘルプ");
inline const QString kNewLedger = QStringLiteral("新規");
inline const QString kOpenFromFile = QStringLiteral("ファイルから読み出し");
inline const QString kSaveToFile = QStringLiteral("ファイルに保存");
inline const QString kQuit = QStringLiteral("終了");
inline const QString kGeneralSettings = QStringLiteral("一般の設定");
inline const QString kFavoriteRows = QStringLiteral("いつも使う項目");
inline const QString kMonthSummarySuffix = QStringLiteral("月の集計");
inline const QString kYearSummary = QStringLiteral("一年の集計");
inline const QString kClosingDaySummary = QStringLiteral("〆日で集計");
inline const QString kDateRangeSummary = QStringLiteral("指定日集計");
inline const QString kHelpFile = QStringLiteral("ヘルプファイル");
inline const QString kVersionInfo = QStringLiteral("バージョン情報");
inline const QString kShowChart = QStringLiteral("グラフで見る");
inline const QString kExportCsv = QStringLiteral("CSVに書き出す");
inline const QString kNextYear = QStringLiteral("次の年の家計簿");
inline const QString kRestoreBackup = QStringLiteral("以前の状態に戻す");
inline const QString kShowCalendar = QStringLiteral("カレンダーで見る");
inline const QString kPrint = QStringLiteral("印刷");
inline const QString kExportPdf = QStringLiteral("PDFに書き出す");
// The menu of the shown day: the date arrows and the memo by key.
inline const QString kViewMenu = QStringLiteral("表示");
inline const QString kPreviousDay = QStringLiteral("前の日");
inline const QString kNextDay = QStringLiteral("次の日");
inline const QString kPreviousMonth = QStringLiteral("前の月");
inline const QString kNextMonth = QStringLiteral("次の月");
inline const QString kToday = QStringLiteral("今日");
inline const QString kWriteMemo = QStringLiteral("一口メモ");
using ui::kWrittenTitle;  // a file written by PDFに書き出す
using ui::kWrittenTo;

// The target line: "目標：" P "の" I "は" A currency "以内におさえるぞ！".
inline const QString kTargetStart = QStringLiteral("目標：");
inline const QString kTargetOf = QStringLiteral("の");
inline const QString kTargetIs = QStringLiteral("は");
inline const QString kTargetEnd = QStringLiteral("以内におさえるぞ！");
inline const QString kPeriodDay = QStringLiteral("1日");  // ASCII digit
inline const QString kPeriodMonth = QStringLiteral("月");
inline const QString kPeriodYear = QStringLiteral("１年");  // full-width digit
using ui::kAllSpending;

// Shared with the settings dialog.
using ui::isYenWord;

using ui::kErrorTitle;
// A file that could not be written: its name and the reason.
inline const QString kFileNotSaved = QStringLiteral("ファイル「%1」に保存できませんでした。\r\n%2");
inline const QString kDateRangeWrong = QStringLiteral("指定の仕方が間違っています");

// The version box: the product and version, a carriage return alone, the credit line.
inline const QString kVersionTitle = QStringLiteral("バージョン情報");
inline const QString kVersionText =
    QStringLiteral("「ミルテ帳」 Ver " MIRUTE_VERSION "\rQt 6 で作られた家計簿ソフトです");

// --- Colours ---
using ui::kBlack;
using ui::kPanelGrey;
using ui::kRed;
using ui::kWhite;
inline const QColor kSelected(155, 155, 255);
inline const QColor kTotalBack(255, 224, 192);
inline const QColor kMemoBack(192, 192, 192);
inline const QColor kNoticeBack(255, 255, 225);  // 保存中…, a change read from elsewhere
// An amount box whose text does not read as a number: dark red on light pink, which stands
// out among the theme's boxes, light or dark, and reads at the contrast of normal text.
inline const QColor kUnreadableText(176, 0, 0);
inline const QColor kUnreadableBack(255, 224, 224);

// --- Geometry (twips) ---
inline constexpr int kClientWidth = 4335;
inline constexpr int kClientHeight = 5430;  // with five rows
inline constexpr int kRowTop = 2400;
inline constexpr int kRowGap = 105;  // between one row's bottom and the next row's top
inline constexpr int kRowHeight = 375;
inline constexpr int kCaptionLeft = 120;
inline constexpr int kCaptionWidth = 2055;
inline constexpr int kAmountLeft = 2280;
inline constexpr int kAmountWidth = 1935;
inline constexpr int kTotalTop = 4920;  // with five rows
inline constexpr int kPanelLeft = 120;
inline constexpr int kPanelTop = 960;
inline constexpr int kPanelWidth = 4095;
inline constexpr int kPanelHeight = 4335;     // fileListPanel and favoriteRowsPanel with five rows
inline constexpr int kAmountTypingLimit = 7;  // characters that can be typed into an amount box

}  // namespace mainwindow
