// Start-up (Form_Load) and loading a ledger into the window (LoadLedger).
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ledger/LedgerFiles.h"
#include "ledger/Numbers.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Texts.h"
#include "mainwindow/RowLabel.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/Text.h"
#include "platform/Twips.h"

using platform::Q;

namespace {

// "「name.kzd」を読み出せませんでした。" with the record and the reason on the next line.
QString ReadFailureText(const ledger::FileError& error, const std::string& fallbackFile) {
    const QString file = Q(error.file.empty() ? fallbackFile : error.file);
    QString text = QStringLiteral("「%1」を読み出せませんでした。").arg(file);
    QString detail;
    if (error.record > 0) detail = QStringLiteral("%1 行目").arg(error.record);
    if (!error.reason.empty()) {
        if (!detail.isEmpty()) detail += QStringLiteral("：");
        detail += Q(error.reason);
    }
    if (!detail.isEmpty()) text += QStringLiteral("\r\n") + detail;
    return text;
}

void ShowReadFailure(const ledger::FileError& error, const std::string& fallbackFile,
                     QWidget* parent) {
    platform::ShowMessage(ReadFailureText(error, fallbackFile), form1::kErrorTitle,
                          platform::Icon::Exclamation, platform::Buttons::OK, false, parent);
}

}  // namespace

void Form1::Form_Load() {
    move(0, 0);
    Frame1->move(platform::Px(form1::kPanelLeft), platform::Px(form1::kPanelTop));
    Frame2->move(platform::Px(form1::kPanelLeft), platform::Px(form1::kPanelTop));

    const QDate today = platform::Today();
    Text1->setText(QString::number(today.month()));
    Text2->setText(QString::number(today.day()));

    M.RowCount = ledger::kMinRows;
    RowStep = static_cast<int16_t>(
        ledger::RoundHalfEven(platform::Twips(Label[1]->height()) + form1::kRowGap));
    M.SelectedRow = 1;
    M.LastCategoryIndex = 1;
    CalcPlusPending = ledger::kNo;
    CalcMinusPending = ledger::kNo;
    CalcOperand = 0;
    M.ViewMode = 1;
    M.DataDirty = ledger::kNo;
    M.LedgerLoaded = 0;
    M.SettingsDirty = ledger::kNo;
    ledger::FillDaysInMonth(M);
    ResizeForRows();

    // A missing startup file starts without a ledger; a damaged one says so first.
    const ledger::StartupReadResult startup = ledger::ReadStartupFile();
    if (startup.file) {
        M.AutoLoad = startup.file->AutoLoad;
        ChosenLedgerName = startup.file->LedgerName;
    } else if (!startup.missing) {
        ShowReadFailure(startup.error, ledger::kStartupFileName, this);
    }

    if (M.AutoLoad == 1 && LoadLedger()) M.LedgerName = ChosenLedgerName;
    for (int i = 1; i <= 4; ++i) Command[i]->setEnabled(true);
}

bool Form1::LoadLedger() {
    // Both files are read and checked completely before anything in memory changes.
    const ledger::LedgerReadResult read = ledger::ReadLedgerFiles(ChosenLedgerName);
    if (!read.contents) {
        ShowReadFailure(read.error, ChosenLedgerName + ledger::kDataSuffix, this);
        return false;
    }
    // The callers hand over five blank rows; rows left over from before are given back
    // before anything is set, so that the removal cannot move the selected row.
    while (M.RowCount > ledger::kMinRows) Command2_Click();

    const ledger::LedgerFileContents& contents = *read.contents;
    ledger::ApplyLedgerFiles(M, contents);
    QStringList names;
    for (const std::string& name : contents.Categories) names.append(Q(name));
    FillCategories(names);

    setWindowTitle(form1::kProductName + form1::kCaptionOpen + Q(ChosenLedgerName) +
                   form1::kCaptionClose);
    M.SelectedRow = 1;
    M.LastCategoryIndex = static_cast<uint8_t>(names.size() - 1);

    M.RowCount = ledger::kMinRows;
    for (int i = ledger::kMinRows; i < M.StartRowCount; ++i) Command1_Click();

    // The day of the date boxes; unlike ShowDay, blank slots leave the row as it is.
    int m = 0;
    int d = 0;
    if (ShownDate(m, d)) {
        const int rows = M.RowCount;
        for (int r = 1; r <= rows; ++r) {
            const uint8_t code = M.ItemCodes[m][d][r];
            if (code != 0) {
                Label[r]->setText(CategoryName(code - 1));
            } else if (M.FavoriteCodes[r] != 0) {
                Label[r]->setText(CategoryName(M.FavoriteCodes[r] - 1));
                M.ItemCodes[m][d][r] = M.FavoriteCodes[r];
            }
            const float amount = M.ItemAmounts[m][d][r];
            if (amount != 0) money[r]->setText(Q(ledger::NumberText(amount)));
        }
    }

    UpdateTargetLine();
    UpdateTotalCaption();
    if (M.LedgerLoaded == 0) EnableLedgerMenus();
    M.LedgerLoaded = 1;
    return true;
}

void Form1::UpdateTargetLine() {
    SetTargetLine(M.TargetItem == M.LastCategoryIndex + 1 ? form1::kAllSpending
                                                          : CategoryName(M.TargetItem));
}

void Form1::SetTargetLine(const QString& item) {
    QString period;
    switch (M.TargetPeriod) {
        case 0:
            period = form1::kPeriodDay;
            break;
        case 1:
            period = form1::kPeriodMonth;
            break;
        case 2:
            period = form1::kPeriodYear;
            break;
        default:
            break;
    }
    Label7->setText(form1::kTargetStart + period + form1::kTargetOf + item + form1::kTargetIs +
                    Q(ledger::NumberText(M.TargetAmount)) + Q(M.CurrencyUnit) + form1::kTargetEnd);
}

void Form1::UpdateTotalCaption() {
    // The yen words all show the yen sign; any other word is shown as it is.
    const QString unit = Q(M.CurrencyUnit);
    Label3->setText(form1::IsYenWord(unit) ? form1::kTotalYen : form1::kTotalPrefix + unit);
}

void Form1::EnableLedgerMenus() {
    for (QAction* a : {menu1, menu2, menu3, menu5, menu6, menu7, menu8, menu9}) {
        a->setEnabled(true);
    }
    Combo1->setEnabled(true);
    Command5->setEnabled(true);
}
