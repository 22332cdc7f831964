// Start-up (startUp): the window made ready, then the document takes the start's files;
// the target line, the total caption and the ledger commands.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "document/LedgerDocument.h"
#include "ledger/Numbers.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowTexts.h"
#include "mainwindow/RowLabel.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/Twips.h"

using platform::fromUtf8;

void MainWindow::startUp(const std::optional<std::string>& givenLedger,
                         ledger::StartFiles* readAhead) {
    move(0, 0);  // the panels are built in their places (buildPanels)

    const QDate today = platform::today();
    monthBox->setText(QString::number(today.month()));
    dayBox->setText(QString::number(today.day()));

    state.rowCount = ledger::kMinRows;
    rowStep = static_cast<int16_t>(
        ledger::roundHalfEven(platform::twips(rowCaptions[1]->height()) + mainwindow::kRowGap));
    state.selectedRow = 1;
    state.lastCategoryIndex = 1;
    calcPlusPending = false;
    calcMinusPending = false;
    calcOperand = 0;
    state.viewMode = ledger::ViewMode::Day;
    state.dataDirty = false;
    state.ledgerLoaded = false;
    state.settingsDirty = false;
    ledger::fillDaysInMonth(state);
    resizeForRows();

    // The startup file, its automatic load or the ledger given, a recovery copy and the sync
    // tools' copies.
    document->adoptStartFiles(givenLedger, readAhead);
    for (int i = 1; i <= 4; ++i) dateArrows[i]->setEnabled(true);
    // The window opens ready for typing the shown day's first amount.
    selectAmount(1);
}

void MainWindow::updateTargetLine() {
    QString period;
    switch (state.targetPeriod) {
        case ledger::TargetPeriod::Day:
            period = mainwindow::kPeriodDay;
            break;
        case ledger::TargetPeriod::Month:
            period = mainwindow::kPeriodMonth;
            break;
        case ledger::TargetPeriod::Year:
            period = mainwindow::kPeriodYear;
            break;
        default:
            break;
    }
    targetLine->setText(mainwindow::kTargetStart + period + mainwindow::kTargetOf +
                        ui::targetItemWord(state) + mainwindow::kTargetIs +
                        fromUtf8(ledger::numberText(state.targetAmount)) +
                        fromUtf8(state.currencyUnit) + mainwindow::kTargetEnd);
}

void MainWindow::updateTotalCaption() {
    // The yen words all show the yen sign; any other word is shown as it is.
    const QString unit = fromUtf8(state.currencyUnit);
    totalCaption->setText(mainwindow::isYenWord(unit) ? mainwindow::kTotalYen
                                                      : mainwindow::kTotalPrefix + unit);
}
