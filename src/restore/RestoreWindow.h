// The restore window: the year's total as it is now, then the ledger's dated backups,
// newest first, each with its date and time, the year's total and how many days differ
// from the ledger as it is now. 戻す hands the chosen backup to the main window, which
// restores it; キャンセル changes nothing.
// Application-modal, so the ledger does not change while the list describes it; deleted
// when closed.
//
// Controls are public so that tests find and read them; each carries its objectName.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "ledger/Backups.h"
#include "ledger/LedgerState.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace restore {

// --- Captions ---
inline const QString kTitle = QStringLiteral("以前の状態に戻す");
inline const QString kHint = QStringLiteral("戻したい状態を選んでください。今の状態も残ります。");
inline const QString kNoBackups = QStringLiteral("この家計簿の以前の状態はまだありません。");
// Above the list: the present state's total, to set beside the backups' totals.
inline const QString kPresentTotal = QStringLiteral("今の状態：一年の合計 %1");
inline const QString kWhenColumn = QStringLiteral("日時");
// Around a backup's note after its time: 「2026-12-25 03:15:00（取り込み前）」.
inline const QString kNoteOpen = QStringLiteral("（");
inline const QString kNoteClose = QStringLiteral("）");
inline const QString kTotalColumn = QStringLiteral("一年の合計");
inline const QString kDifferingColumn = QStringLiteral("今と違う日");
inline const QString kDays = QStringLiteral("%1日");
inline const QString kUnreadable = QStringLiteral("読み込めません");
inline const QString kRestore = QStringLiteral("戻す");
inline const QString kCancel = QStringLiteral("キャンセル");

// The list's columns.
enum Column { When = 0, Total = 1, Differing = 2 };

// The total with the currency word as the total line shows it: "￥12345", "＄12.5".
QString totalText(double total, const QString& currencyUnit);

}  // namespace restore

class RestoreWindow : public QDialog {
    Q_OBJECT

  public:
    // backups newest first; current is the ledger as a save would write it now.
    RestoreWindow(std::vector<ledger::BackupPair> backups, const ledger::LedgerState& current,
                  QWidget* parent);

    // --- Controls, each with its objectName ---
    QLabel* hintLabel = nullptr;           // "restoreHint"
    QLabel* presentTotalLabel = nullptr;   // "presentTotal": the year's total now
    QTreeWidget* backupList = nullptr;     // "backupList": one row per backup pair
    QPushButton* restoreButton = nullptr;  // "restoreButton": 戻す, with a row chosen
    QPushButton* cancelButton = nullptr;   // "cancelRestoreButton": キャンセル

  signals:
    // 戻す with this backup chosen; the window closes.
    void restoreChosen(const ledger::BackupPair& pair);

  private:
    void restoreChosenRow();

    std::vector<ledger::BackupPair> backups;  // by row
};
