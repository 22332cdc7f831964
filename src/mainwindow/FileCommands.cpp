// The file commands of the menu "メニュー" and the button "保存": a new ledger, opening a
// ledger from the file list panel fileListPanel, saving, and leaving the program. The
// document (src/document) does the reading and writing; the window asks the save question
// and shows what is read.
//
// A save that fails says which file and why, keeps the change flag set and leaves the old
// file as it was; it is never reported as saved, and closing after it asks whether to quit
// without saving.
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <set>
#include <string>
#include <vector>

#include "document/LedgerDocument.h"
#include "ledger/ConflictCopies.h"
#include "ledger/LedgerFiles.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowTexts.h"
#include "mainwindow/RowLabel.h"
#include "platform/MessageBoxes.h"
#include "platform/Text.h"

using platform::Answer;
using platform::Buttons;
using platform::fromUtf8;
using platform::Icon;

namespace {

// --- Messages of the file commands ---
const QString kNewQuestion = QStringLiteral("現在の状態を初期化します");
const QString kNewTitle = QStringLiteral("確認");
const QString kSaveQuestion = QStringLiteral("内容が変更されています\r\n保存しますか？");
const QString kSaveQuestionTitle = QStringLiteral("保存確認");
const QString kQuitWithoutSaving =
    QStringLiteral("保存できませんでした。\r\n保存せずに終了しますか？");
const QString kQuitWithoutSavingTitle = QStringLiteral("終了確認");

constexpr int kExtensionLength = 4;  // ".kzd"

}  // namespace

void MainWindow::newLedger() {
    if (platform::showMessage(kNewQuestion, kNewTitle, Icon::Question, Buttons::YesNo, false,
                              this) != Answer::Yes) {
        return;
    }
    // A settings dialog still open shows the ledger that is emptied now: it goes, and the
    // dialog opened below shows the empty ledger, its name box ready for the new name.
    closeSettings();
    blankRows();
    setShownSummary(ShownSummary::None);
    calcPlusPending = false;
    calcMinusPending = false;
    calcOperand = 0;
    document->clearForNewLedger();  // the new ledger has no files yet
    refreshMemoWindow();            // an open memo window shows the emptied memo
    updateMemoMarker();
    document->noteChange();
    openSettings();  // the settings dialog, which starts as for a new ledger
}

bool MainWindow::offerToSaveBeforeLeaving() {
    LedgerDocument::Saving saving;
    bool dataToo = false;
    if (state.dataDirty) {
        const Answer answer = platform::showMessage(kSaveQuestion, kSaveQuestionTitle,
                                                    Icon::Question, Buttons::YesNo, false, this);
        if (answer == Answer::Yes) {
            storeDay();  // the amounts and the open memo
            dataToo = true;
        } else if (answer == Answer::No) {
            document->removeRecoveryCopy();  // the user chose to discard what is unsaved
        }
    }
    document->saveFiles(saving, dataToo, state.settingsDirty);
    document->warnAfterSave(saving);
    if (!saving.failed && !state.dataDirty && !state.settingsDirty) document->removeRecoveryCopy();
    // What could not be saved is still only in memory: leaving this ledger would lose it.
    return !saving.failed;
}

void MainWindow::showFileList() {
    if (!offerToSaveBeforeLeaving()) return;

    // The list is read afresh each time: ledger data files only, in name order with upper
    // and lower case alike. The pattern itself matches case-sensitively, so that a listed
    // name less its extension names the files that are read. Hidden files are ledgers
    // too: a ledger with an empty name is ".kzd".
    // A sync tool's conflict copy is no ledger of its own: it is offered for merging.
    buildPanels();
    fileList->clear();
    const QStringList files = QDir(QStringLiteral("."))
                                  .entryList(QStringList{mainwindow::kFilePattern},
                                             QDir::Files | QDir::Hidden | QDir::CaseSensitive,
                                             QDir::Name | QDir::IgnoreCase);
    std::vector<std::string> names;
    for (const QString& file : files) names.push_back(platform::toUtf8(file));
    std::set<std::string> copies;
    for (const ledger::ConflictCopy& copy : ledger::findConflictCopies(names))
        copies.insert(copy.fileName);
    for (const QString& file : files) {
        if (copies.count(platform::toUtf8(file)) == 0) fileList->addItem(file);
    }
    fileList->setCurrentRow(-1);

    fileListPanel->resize(fileListPanel->width(), panelHeight());
    fileListPanel->show();
    fileListPanel->raise();
}

void MainWindow::onFileListClicked() { readFileButton->setEnabled(true); }

void MainWindow::readChosenFile() {
    const QList<QListWidgetItem*> selected = fileList->selectedItems();
    if (selected.isEmpty()) return;  // no name to take
    const QString file = selected.first()->text();
    if (openLedger(platform::toUtf8(file.left(file.size() - kExtensionLength)))) {
        fileListPanel->hide();
        amountBoxes[1]->setFocus();
    }
}

bool MainWindow::openLedger(const std::string& name) { return document->open(name); }

void MainWindow::closeFileList() {
    if (panelsBuilt()) fileListPanel->hide();
}

void MainWindow::saveLedger() { document->save(); }

void MainWindow::onSaveButtonClicked() { saveLedger(); }

void MainWindow::quit() { close(); }

bool MainWindow::mayClose() {
    LedgerDocument::Saving saving;
    bool cancel = false;
    bool dataToo = false;
    if (state.dataDirty) {
        switch (platform::showMessage(kSaveQuestion, kSaveQuestionTitle, Icon::Question,
                                      Buttons::YesNoCancel, false, this)) {
            case Answer::Yes:
                storeDay();  // the amounts and the open memo
                dataToo = true;
                break;
            case Answer::No:
                document->removeRecoveryCopy();  // the user chose to discard what is unsaved
                break;
            default:
                cancel = true;
                break;
        }
    }
    // Changed settings are written without asking, also when closing is cancelled.
    document->saveFiles(saving, dataToo, state.settingsDirty);
    document->warnAfterSave(saving);
    if (cancel || saving.cancelled) return false;
    if (!saving.failed && !state.dataDirty && !state.settingsDirty) document->removeRecoveryCopy();
    // A failed save is never taken for a saved one, and never traps the window: the user
    // decides whether to quit with the files on disk as they were.
    if (!saving.failed) return true;
    return platform::showMessage(kQuitWithoutSaving, kQuitWithoutSavingTitle, Icon::Question,
                                 Buttons::YesNo, false, this) == Answer::Yes;
}
