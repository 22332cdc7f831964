// The messages of the open ledger, in one place: its saves, changes made elsewhere,
// conflict copies, recovery copies and restores.
#pragma once

#include <QString>

#include "ui/LedgerWords.h"

namespace document {

using ui::kErrorTitle;
using ui::kProductName;

// --- Reading ---
// "「name.kzd」を読み出せませんでした。" with the record and the reason on the next line.
inline const QString kNotRead = QStringLiteral("「%1」を読み出せませんでした。");
inline const QString kRecordNumber = QStringLiteral("%1 行目");
inline const QString kDetailSeparator = QStringLiteral("：");
// A journal of a save that the program did not write, moved aside: its name, its new name.
inline const QString kJournalSetAside =
    QStringLiteral("前回の保存の記録「%1」は使えないため、「%2」に移しました。");

// --- Saving ---
inline const QString kSavedHead = QStringLiteral("ファイル名「");
inline const QString kSavedTail = QStringLiteral("」で保存しました");
inline const QString kSavedTitle = QStringLiteral("保存完了");
inline const QString kCharactersReplaced =
    QStringLiteral("一部の文字は保存できないため「?」に置き換えました");
inline const QString kCharactersReplacedTitle = QStringLiteral("注意");
inline const QString kSavingNotice = QStringLiteral("保存中…");
inline const QString kBackupFailed =
    QStringLiteral("以前の状態を「%1」に残せませんでした。\r\n%2\r\n保存はこのまま続けます。");
inline const QString kBackupFailedTitle = QStringLiteral("注意");
using ui::kWrittenTitle;
using ui::kWrittenTo;
inline const QString kCsvWriting = QStringLiteral("書き出し中…");

// --- Restoring a backup ---
inline const QString kBackupUnreadable =
    QStringLiteral("以前の状態「%1」は読み込めないため、戻せませんでした。\r\n%2");
inline const QString kPresentNotKept =
    QStringLiteral("今の状態を「%1」に残せないため、戻しませんでした。\r\n%2");

// --- Changes made elsewhere ---
inline const QString kLedgerGone = QStringLiteral(
    "家計簿「%"
    "1」のファイルがほかで消されたか、名前が変わっています。\r\nこのまま保存し直しますか？");
inline const QString kLedgerGoneTitle = QStringLiteral("保存の確認");
inline const QString kTheirsUnreadable = QStringLiteral(
    "ほかで変更された「%1」を読めません。\r\n%2\r\nこのコンピュータの内容で保存しますか？");
inline const QString kTheirsUnreadableTitle = QStringLiteral("保存の確認");
inline const QString kReadChanges = QStringLiteral("ほかのコンピュータでの変更を読み込みました");
inline const QString kMergedChanges =
    QStringLiteral("ほかのコンピュータでの変更をまとめました（まだ保存されていません）");
inline const QString kCopyFound = QStringLiteral(
    "同期ツールが残したコピー「%1」があります。\r\nこの家計簿にまとめますか？\r\n"
    "（どちらでも、コピーは「%2」に移します）");
inline const QString kCopyFoundTitle = QStringLiteral("同期ツールのコピー");
inline const QString kCopyUnreadable = QStringLiteral("コピー「%1」を読めません。\r\n%2");
inline const QString kCopyNotMoved =
    QStringLiteral("コピー「%1」を「%2」に移せませんでした。\r\n%3");
inline const QString kCannotMove = QStringLiteral("ファイルを移せません");

// --- Recovery copies ---
inline const QString kRecoveryQuestion =
    QStringLiteral("前回保存されなかった入力があります。\r\n復元しますか？");
inline const QString kRecoveryTitle = QStringLiteral("復元の確認");
inline const QString kRecoveryDamaged =
    QStringLiteral("保存されなかった入力の控え「%1」は読み込めないため、そのまま残してあります。");
inline const QString kRecoveryNotKept =
    QStringLiteral("保存されなかった入力の控え「%1」を移せませんでした。\r\n%2");
inline const QString kRecoveryUnusable = QStringLiteral(
    "保存されなかった入力の控え「%1」はこのフォルダの家計簿のものではないため使えません。\r\n"
    "「%2」に移しました。");
inline const QString kRecoveryUnusableKept = QStringLiteral(
    "保存されなかった入力の控え「%1」はこのフォルダの家計簿のものではないため使えません。");

}  // namespace document
