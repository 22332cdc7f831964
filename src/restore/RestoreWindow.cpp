#include "restore/RestoreWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ledger/BackupContents.h"
#include "ledger/Numbers.h"
#include "platform/Text.h"
#include "ui/LedgerWords.h"

using platform::fromUtf8;

namespace {
constexpr int kColumnMargin = 24;  // pixels beside a column's widest text
}  // namespace

namespace restore {

QString totalText(double total, const QString& currencyUnit) {
    const QString prefix = ui::isYenWord(currencyUnit) ? QStringLiteral("￥") : currencyUnit;
    return prefix + fromUtf8(ledger::numberText15(total));
}

}  // namespace restore

RestoreWindow::RestoreWindow(std::vector<ledger::BackupPair> pairs,
                             const ledger::LedgerState& current, QWidget* parent)
    : QDialog(parent), backups(std::move(pairs)) {
    setObjectName(QStringLiteral("restoreWindow"));
    setWindowTitle(restore::kTitle);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);

    hintLabel = new QLabel(backups.empty() ? restore::kNoBackups : restore::kHint, this);
    hintLabel->setObjectName(QStringLiteral("restoreHint"));

    const QString unit = fromUtf8(current.currencyUnit);
    const ledger::YearTables now = ledger::yearTables(current);
    presentTotalLabel = new QLabel(
        restore::kPresentTotal.arg(restore::totalText(ledger::yearTotal(now), unit)), this);
    presentTotalLabel->setObjectName(QStringLiteral("presentTotal"));

    backupList = new QTreeWidget(this);
    backupList->setObjectName(QStringLiteral("backupList"));
    backupList->setHeaderLabels(
        {restore::kWhenColumn, restore::kTotalColumn, restore::kDifferingColumn});
    backupList->setRootIsDecorated(false);
    backupList->setSelectionMode(QAbstractItemView::SingleSelection);
    backupList->setAllColumnsShowFocus(true);

    for (const ledger::BackupPair& pair : backups) {
        auto* item = new QTreeWidgetItem(backupList);
        // A state kept for a reason says it: 「…（取り込み前）」.
        QString when = fromUtf8(ledger::backupTimeText(pair.stamp));
        if (!pair.note.empty())
            when += restore::kNoteOpen + fromUtf8(pair.note) + restore::kNoteClose;
        item->setText(restore::When, when);
        const ledger::LedgerReadResult read = ledger::readBackupPair(pair);
        if (read.contents) {
            const ledger::YearTables year = ledger::yearTables(*read.contents);
            item->setText(restore::Total, restore::totalText(ledger::yearTotal(year), unit));
            item->setText(restore::Differing, restore::kDays.arg(ledger::differingDays(year, now)));
        } else {
            item->setText(restore::Total, restore::kUnreadable);
        }
        item->setTextAlignment(restore::Total, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(restore::Differing, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Each column as wide as its widest text, with room to breathe.
    for (int c = 0; c < backupList->columnCount(); ++c) {
        backupList->resizeColumnToContents(c);
        backupList->setColumnWidth(c, backupList->columnWidth(c) + kColumnMargin);
    }
    backupList->header()->setStretchLastSection(false);

    restoreButton = new QPushButton(restore::kRestore, this);
    restoreButton->setObjectName(QStringLiteral("restoreButton"));
    restoreButton->setEnabled(false);
    cancelButton = new QPushButton(restore::kCancel, this);
    cancelButton->setObjectName(QStringLiteral("cancelRestoreButton"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(restoreButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hintLabel);
    layout->addWidget(presentTotalLabel);
    layout->addWidget(backupList);
    layout->addLayout(buttons);
    resize(440, 300);

    connect(backupList, &QTreeWidget::itemSelectionChanged, this,
            [this] { restoreButton->setEnabled(!backupList->selectedItems().isEmpty()); });
    connect(backupList, &QTreeWidget::itemDoubleClicked, this, [this] { restoreChosenRow(); });
    connect(restoreButton, &QPushButton::clicked, this, [this] { restoreChosenRow(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });
}

void RestoreWindow::restoreChosenRow() {
    const QList<QTreeWidgetItem*> selected = backupList->selectedItems();
    if (selected.isEmpty()) return;
    const int row = backupList->indexOfTopLevelItem(selected.first());
    if (row < 0 || row >= static_cast<int>(backups.size())) return;
    const ledger::BackupPair pair = backups[static_cast<std::size_t>(row)];
    accept();  // closed before the main window restores, which may ask questions
    emit restoreChosen(pair);
}
