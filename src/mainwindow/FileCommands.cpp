// The file commands of the menu "メニュー" and the button "保存": a new ledger, opening a
// ledger from the file list panel Frame1, saving, and leaving the program.
//
// A save that fails says which file and why, keeps the change flag set and leaves the old
// file as it was; it is never reported as saved, and closing stays open after it. Opening
// a ledger reads and checks its files before anything on screen is cleared, so a damaged
// ledger leaves the window and the ledger in memory as they were.
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <string>
#include <vector>

#include "ledger/LedgerFiles.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Texts.h"
#include "mainwindow/RowLabel.h"
#include "platform/MessageBoxes.h"
#include "platform/Text.h"
#include "platform/Twips.h"

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::Q;

namespace {

// --- Messages of the file commands ---
const QString kNewQuestion = QStringLiteral("現在の状態を初期化します");
const QString kNewTitle = QStringLiteral("確認");
const QString kSaveQuestion = QStringLiteral("内容が変更されています\r\n保存しますか？");
const QString kSaveQuestionTitle = QStringLiteral("保存確認");
const QString kSavedHead = QStringLiteral("ファイル名「");
const QString kSavedTail = QStringLiteral("」で保存しました");
const QString kSavedTitle = QStringLiteral("保存完了");
const QString kSaveFailed = QStringLiteral("ファイル「%1」に保存できませんでした。\r\n%2");
const QString kCharactersReplaced =
    QStringLiteral("一部の文字は保存できないため「?」に置き換えました");
const QString kCharactersReplacedTitle = QStringLiteral("注意");

constexpr int kExtensionLength = 4;  // ".kzd"

// What the writes of one command came to.
struct Saving {
    bool failed = false;
    bool replaced = false;
};

bool Report(const ledger::SaveResult& result, Saving& saving, QWidget* parent) {
    if (result.ok) {
        saving.replaced = saving.replaced || result.charactersReplaced;
        return true;
    }
    saving.failed = true;
    platform::ShowMessage(kSaveFailed.arg(Q(result.error.file), Q(result.error.reason)),
                          form1::kErrorTitle, Icon::Exclamation, Buttons::OK, false, parent);
    return false;
}

bool SaveData(Form1& f, Saving& saving) { return Report(ledger::SaveLedgerData(f.M), saving, &f); }

bool SaveSettings(Form1& f, Saving& saving) {
    std::vector<std::string> categories;
    for (const QString& name : f.Categories()) categories.push_back(platform::U8(name));
    return Report(ledger::SaveLedgerSettings(f.M, categories), saving, &f);
}

// Said once per command, after its saves.
void WarnReplaced(const Saving& saving, QWidget* parent) {
    if (!saving.replaced) return;
    platform::ShowMessage(kCharactersReplaced, kCharactersReplacedTitle, Icon::Exclamation,
                          Buttons::OK, false, parent);
}

void BlankRows(Form1& f) {
    for (int i = 1; i <= f.M.RowCount; ++i) {
        f.Label[i]->setText(QString());
        f.money[i]->setText(QString());
    }
}

}  // namespace

void Form1::menu1_Click() {
    if (platform::ShowMessage(kNewQuestion, kNewTitle, Icon::Question, Buttons::YesNo, false,
                              this) != Answer::Yes) {
        return;
    }
    BlankRows(*this);
    M.SelectedRow = 1;
    M.LastCategoryIndex = 1;  // the two categories the settings dialog offers a new ledger
    CalcPlusPending = ledger::kNo;
    CalcMinusPending = ledger::kNo;
    CalcOperand = 0;

    M.LedgerName.clear();
    M.LeapYear = 0;
    M.AutoLoad = 0;
    M.TargetPeriod = 0;
    M.TargetItem = 0;
    M.TargetAmount = 0;
    // Days 1..DaysInMonth(m): February through the 29th. Day 0 and month 0 are scratch.
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= M.DaysInMonth[m]; ++d) {
            for (int r = 1; r <= ledger::kMaxRows; ++r) {
                M.ItemCodes[m][d][r] = 0;
                M.ItemAmounts[m][d][r] = 0;
            }
            M.DayMemos[m][d].clear();
        }
    }
    M.LedgerLoaded = 0;
    menu6_Click();  // the settings dialog, which starts as for a new ledger
}

void Form1::menu4_Click() {
    Saving saving;
    if (M.DataDirty == ledger::kYes) {
        if (platform::ShowMessage(kSaveQuestion, kSaveQuestionTitle, Icon::Question, Buttons::YesNo,
                                  false, this) == Answer::Yes) {
            StoreAmounts();
            SaveData(*this, saving);
        }
    }
    if (M.SettingsDirty == ledger::kYes) SaveSettings(*this, saving);
    WarnReplaced(saving, this);
    // What could not be saved is still only in memory: opening another ledger would lose it.
    if (saving.failed) return;

    // The list is read afresh each time: ledger data files only, in name order with upper
    // and lower case alike. The pattern itself matches case-sensitively, so that a listed
    // name less its extension names the files that are read.
    File1->clear();
    File1->addItems(QDir(QStringLiteral("."))
                        .entryList(QStringList{form1::kFilePattern},
                                   QDir::Files | QDir::CaseSensitive,
                                   QDir::Name | QDir::IgnoreCase));
    File1->setCurrentRow(-1);

    Frame1->resize(Frame1->width(), PanelHeight());
    Frame1->show();
    Frame1->raise();
}

void Form1::File1_Click() { Command3->setEnabled(true); }

void Form1::Command3_Click() {
    const QList<QListWidgetItem*> selected = File1->selectedItems();
    if (selected.isEmpty()) return;  // no name to take
    const QString file = selected.first()->text();
    const std::string name = platform::U8(file.left(file.size() - kExtensionLength));

    // A ledger whose files are missing or damaged is refused before anything is cleared;
    // LoadLedger says why and leaves everything as it was.
    if (!ledger::ReadLedgerFiles(name).contents) {
        const std::string chosen = ChosenLedgerName;
        ChosenLedgerName = name;
        LoadLedger();
        ChosenLedgerName = chosen;
        return;
    }

    const QStringList oldCategories = Categories();
    const QString oldComboText = Combo1->currentText();
    const std::string oldLedgerName = M.LedgerName;
    const std::string oldChosen = ChosenLedgerName;

    Combo1->clear();
    Combo1->setEditText(form1::kCategoryHint);
    const int extraRows = M.RowCount - ledger::kMinRows;
    for (int i = 0; i < extraRows; ++i) Command2_Click();
    BlankRows(*this);
    M.LedgerName = name;
    ChosenLedgerName = M.LedgerName;
    if (!LoadLedger()) {
        // The files changed between the check and the load: the ledger in memory is
        // untouched, so its categories, names and the shown day come back.
        FillCategories(oldCategories);
        Combo1->setEditText(oldComboText);
        M.LedgerName = oldLedgerName;
        ChosenLedgerName = oldChosen;
        if (M.ViewMode == 1) ShowDay();
        return;
    }
    Frame1->hide();
    money[1]->setFocus();
}

void Form1::Command6_Click() { Frame1->hide(); }

void Form1::menu3_Click() {
    StoreAmounts();
    Saving saving;
    const bool dataSaved = SaveData(*this, saving);
    const bool settingsSaved = SaveSettings(*this, saving);
    if (dataSaved && settingsSaved) {
        platform::ShowMessage(kSavedHead + Q(M.LedgerName) + kSavedTail, kSavedTitle,
                              Icon::Exclamation, Buttons::OK, false, this);
    }
    WarnReplaced(saving, this);
}

void Form1::Command5_Click() { menu3_Click(); }

void Form1::end_Click() { close(); }

bool Form1::Form_QueryUnload() {
    Saving saving;
    bool cancel = false;
    if (M.DataDirty == ledger::kYes) {
        switch (platform::ShowMessage(kSaveQuestion, kSaveQuestionTitle, Icon::Question,
                                      Buttons::YesNoCancel, false, this)) {
            case Answer::Yes:
                StoreAmounts();
                SaveData(*this, saving);
                break;
            case Answer::No:
                break;
            default:
                cancel = true;
                break;
        }
    }
    // Changed settings are written without asking, also when closing is cancelled.
    if (M.SettingsDirty == ledger::kYes) SaveSettings(*this, saving);
    WarnReplaced(saving, this);
    // After a failed save the window stays open, so nothing is lost.
    return !cancel && !saving.failed;
}
