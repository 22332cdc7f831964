// Start-up (startUp) and loading a ledger into the window (loadLedger).
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ledger/LedgerFiles.h"
#include "ledger/Numbers.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowTexts.h"
#include "mainwindow/RowLabel.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/Text.h"
#include "platform/Twips.h"

using platform::fromUtf8;

namespace {

// "「name.kzd」を読み出せませんでした。" with the record and the reason on the next line.
QString readFailureText(const ledger::FileError& error, const std::string& fallbackFile) {
    const QString file = fromUtf8(error.file.empty() ? fallbackFile : error.file);
    QString text = QStringLiteral("「%1」を読み出せませんでした。").arg(file);
    QString detail;
    if (error.record > 0) detail = QStringLiteral("%1 行目").arg(error.record);
    if (!error.reason.empty()) {
        if (!detail.isEmpty()) detail += QStringLiteral("：");
        detail += fromUtf8(error.reason);
    }
    if (!detail.isEmpty()) text += QStringLiteral("\r\n") + detail;
    return text;
}

void showReadFailure(const ledger::FileError& error, const std::string& fallbackFile,
                     QWidget* parent) {
    platform::showMessage(readFailureText(error, fallbackFile), mainwindow::kErrorTitle,
                          platform::Icon::Exclamation, platform::Buttons::OK, false, parent);
}

}  // namespace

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

    // A missing startup file starts without a ledger; a damaged one says so first. The
    // ledger to open (givenLedger, or the startup file's automatic load) is read with it.
    ledger::StartFiles readHere;
    if (readAhead == nullptr) {
        readHere = ledger::readStartFiles(givenLedger);
        readAhead = &readHere;
    }
    const ledger::StartupReadResult& startup = readAhead->startup;
    if (startup.file) {
        state.autoLoad = startup.file->autoLoad;
        chosenLedgerName = startup.file->ledgerName;
    } else if (!startup.missing) {
        showReadFailure(startup.error, ledger::kStartupFileName, this);
    }
    tellSetAsideJournals();

    if (readAhead->ledger) {
        chosenLedgerName = readAhead->ledgerName;  // a given ledger instead of the startup file's
        if (loadLedger(*readAhead->ledger)) rememberRead(*readAhead->ledger);
    }
    offerRecoveryCopy();
    offerConflictCopies();
    for (int i = 1; i <= 4; ++i) dateArrows[i]->setEnabled(true);
    // The window opens ready for typing the shown day's first amount.
    selectAmount(1);
}

bool MainWindow::loadLedger() {
    ledger::LedgerReadResult read = ledger::readLedgerFiles(chosenLedgerName);
    if (!loadLedger(read)) return false;
    rememberRead(read);
    return true;
}

bool MainWindow::loadLedger(ledger::LedgerReadResult& read) {
    tellSetAsideJournals();  // set aside while the files were read
    // Both files were read and checked completely; nothing in memory changes for bad ones.
    if (!read.contents) {
        showReadFailure(read.error, chosenLedgerName + ledger::kDataSuffix, this);
        return false;
    }
    // A settings dialog or favourite rows panel still open shows the ledger being left: its
    // OK would give this ledger that one's name, categories or favourite rows, and the next
    // save would write over that one's files.
    closeSettings();
    if (panelsBuilt() && favoriteRowsPanel->isVisible()) closeFavoriteRowsPanel();
    // The callers hand over five blank rows; rows left over from before are given back
    // before anything is set, so that the removal cannot move the selected row.
    while (state.rowCount > ledger::kMinRows) removeRow();

    ledger::applyLedgerFiles(state, std::move(*read.contents));
    // The files read are the files saved: a ledger copied or renamed in a file manager still
    // holds its old name inside, and saving under that name would write over the other
    // ledger. The stored name follows at the next save of the settings file.
    state.ledgerName = chosenLedgerName;
    QStringList names;
    for (const std::string& name : state.categoryNames) names.append(fromUtf8(name));
    fillCategories(names);

    setWindowTitle(mainwindow::kProductName + mainwindow::kCaptionOpen +
                   fromUtf8(chosenLedgerName) + mainwindow::kCaptionClose);
    state.selectedRow = 1;
    state.lastCategoryIndex = static_cast<uint8_t>(names.size() - 1);

    state.rowCount = ledger::kMinRows;
    for (int i = ledger::kMinRows; i < state.startRowCount; ++i) addRow();

    // The day of the date boxes; unlike showDay, blank slots leave the row as it is.
    int m = 0;
    int d = 0;
    if (shownDate(m, d)) {
        const int rows = state.rowCount;
        for (int r = 1; r <= rows; ++r) {
            const uint8_t code = state.itemCodes[m][d][r];
            if (code != 0) {
                rowCaptions[r]->setText(categoryName(code - 1));
            } else if (state.favoriteCodes[r] != 0) {
                rowCaptions[r]->setText(categoryName(state.favoriteCodes[r] - 1));
                state.itemCodes[m][d][r] = state.favoriteCodes[r];
            }
            const float amount = state.itemAmounts[m][d][r];
            if (amount != 0) amountBoxes[r]->setText(fromUtf8(ledger::numberText(amount)));
        }
    }
    // An open memo window shows this ledger's memo, so that closing it cannot store the
    // previous ledger's text here.
    refreshMemoWindow();
    updateMemoMarker();  // and the marker tells of this ledger's memo

    updateTargetLine();
    updateTotalCaption();
    if (!state.ledgerLoaded) enableLedgerMenus(LedgerStart::Loaded);
    state.ledgerLoaded = true;
    setShownSummary(ShownSummary::None);
    return true;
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

void MainWindow::enableLedgerMenus(LedgerStart start) {
    for (QAction* a :
         {newLedgerAction, monthSummaryAction, saveAction, yearSummaryAction, generalSettingsAction,
          favoriteRowsAction, dateRangeSummaryAction, exportCsvAction, nextYearAction,
          calendarAction, printAction, exportPdfAction, restoreAction}) {
        a->setEnabled(true);
    }
    // A ledger made in the settings dialog leaves 〆日で集計 for the date arrows to enable.
    if (start == LedgerStart::Loaded) closingDaySummaryAction->setEnabled(true);
    categoryBox->setEnabled(true);
    saveButton->setEnabled(true);
}
