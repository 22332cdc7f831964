// The file commands of the menu "メニュー" and the button "保存": a new ledger, opening a
// ledger from the file list panel fileListPanel, saving, and leaving the program.
//
// A save that fails says which file and why, keeps the change flag set and leaves the old
// file as it was; it is never reported as saved, and closing after it asks whether to quit
// without saving. The text of the files is made on the window's thread, where the ledger
// is; its conversion, the writes and the flushes to disk run on another thread while the
// window goes on repainting (runFileWork), with 保存中… and the wait cursor when they take
// longer than a moment. Opening a ledger reads and checks its files before anything on screen
// is cleared, so a damaged ledger leaves the window and the ledger in memory as they were.
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ledger/AtomicFile.h"
#include "ledger/Backups.h"
#include "ledger/ConflictCopies.h"
#include "ledger/LedgerFiles.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowTexts.h"
#include "mainwindow/RowLabel.h"
#include "platform/MessageBoxes.h"
#include "platform/Text.h"
#include "platform/Twips.h"
#include "platform/WorkAside.h"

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
const QString kSavedHead = QStringLiteral("ファイル名「");
const QString kSavedTail = QStringLiteral("」で保存しました");
const QString kSavedTitle = QStringLiteral("保存完了");
const QString kQuitWithoutSaving =
    QStringLiteral("保存できませんでした。\r\n保存せずに終了しますか？");
const QString kQuitWithoutSavingTitle = QStringLiteral("終了確認");
const QString kCharactersReplaced =
    QStringLiteral("一部の文字は保存できないため「?」に置き換えました");
const QString kCharactersReplacedTitle = QStringLiteral("注意");

constexpr int kExtensionLength = 4;  // ".kzd"

const QString kSavingNotice = QStringLiteral("保存中…");
// A write that is over sooner shows nothing, so that quick saves do not flicker.
constexpr int kBusyNoticeDelayMs = 100;

const QString kBackupFailed =
    QStringLiteral("以前の状態を「%1」に残せませんでした。\r\n%2\r\n保存はこのまま続けます。");
const QString kBackupFailedTitle = QStringLiteral("注意");

// What the writes of one command came to.
struct Saving {
    bool failed = false;
    bool replaced = false;
    bool backedUp = false;      // the files as they were are kept among the backups
    std::string backupFailure;  // why they could not be, when they could not
    bool cancelled = false;     // the merge with changes made elsewhere was cancelled
};

// Before the first write of a command the ledger's files as they are on disk become a
// dated backup; the save goes on whether or not that worked. Touches no window (any thread).
void backUp(const std::string& ledgerName, Saving& saving) {
    if (saving.backedUp) return;
    saving.backedUp = true;
    saving.backupFailure = ledger::backUpLedgerFiles(
        ledgerName, ledger::localBackupTime(QDateTime::currentSecsSinceEpoch()));
}

bool report(const ledger::SaveResult& result, Saving& saving, MainWindow& f) {
    if (result.ok) {
        saving.replaced = saving.replaced || result.charactersReplaced;
        return true;
    }
    saving.failed = true;
    f.showSaveFailure(result.error);
    return false;
}

// The data file, the settings file or both; both are written as one unit. Files changed on
// disk since they were last read or written are merged into the ledger first (both files
// are then written); the files as they were are kept as a backup.
bool saveFiles(MainWindow& f, Saving& saving, bool data, bool settings) {
    if (!data && !settings) return true;
    if (f.workingAside) {
        saving.failed = true;  // a save under way: this one is not taken for done
        return false;
    }
    switch (f.mergeWithDisk(false, data)) {
        case MainWindow::DiskMerge::Cancelled:
            saving.failed = true;  // nothing written, nothing lost: the ledger stays unsaved
            saving.cancelled = true;
            return false;
        case MainWindow::DiskMerge::Merged:
            // The merged settings are written; the data only when the caller saves it (a
            // declined save question leaves the merged days unsaved, as the days typed).
            settings = true;
            break;
        case MainWindow::DiskMerge::Unchanged:
            break;
    }
    ledger::PreparedSave prepared;
    ledger::SaveResult saved;
    std::string memory = std::move(f.fileText);
    f.runLedgerWork(kSavingNotice, [&](const ledger::LedgerState& copy) {
        backUp(copy.ledgerName, saving);  // compares the files on disk with the last backup
        prepared =
            ledger::prepareLedgerSave(copy, copy.categoryNames, data, settings, std::move(memory));
        saved = ledger::writePreparedSave(prepared);
    });
    if (prepared.data) f.fileText = std::move(prepared.data->text);
    ledger::finishLedgerSave(f.state, saved);
    if (saved.dataBytes || saved.settingsBytes) f.rememberWritten(saved);
    f.tellSetAsideJournals();
    return report(saved, saving, f);
}

// Said once per command, after its saves: characters CP932 could not hold, and a backup
// that could not be written (once a session, and only for a save that worked; a failed
// save says enough).
void warnReplaced(const Saving& saving, MainWindow& f) {
    if (saving.replaced) {
        platform::showMessage(kCharactersReplaced, kCharactersReplacedTitle, Icon::Exclamation,
                              Buttons::OK, false, &f);
    }
    if (saving.backupFailure.empty() || saving.failed || f.backupFailureShown) return;
    f.backupFailureShown = true;
    platform::showMessage(kBackupFailed.arg(fromUtf8(ledger::backupFolder(f.state.ledgerName)),
                                            fromUtf8(saving.backupFailure)),
                          kBackupFailedTitle, Icon::Exclamation, Buttons::OK, false, &f);
}

void blankRows(MainWindow& f) {
    for (int i = 1; i <= f.state.rowCount; ++i) {
        f.rowCaptions[i]->setText(QString());
        f.amountBoxes[i]->setText(QString());
    }
}

// The rows and the category box emptied, five rows left, before another ledger is shown.
void clearForAnotherLedger(MainWindow& f) {
    f.categoryBox->clear();
    f.categoryBox->setEditText(mainwindow::kCategoryHint);
    const int extraRows = f.state.rowCount - ledger::kMinRows;
    for (int i = 0; i < extraRows; ++i) f.removeRow();
    blankRows(f);
}

}  // namespace

void MainWindow::newLedger() {
    if (platform::showMessage(kNewQuestion, kNewTitle, Icon::Question, Buttons::YesNo, false,
                              this) != Answer::Yes) {
        return;
    }
    // A settings dialog still open shows the ledger that is emptied now: it goes, and the
    // dialog opened below shows the empty ledger, its name box ready for the new name.
    closeSettings();
    blankRows(*this);
    setShownSummary(ShownSummary::None);
    state.selectedRow = 1;
    state.lastCategoryIndex = 1;  // the two categories the settings dialog offers a new ledger
    calcPlusPending = false;
    calcMinusPending = false;
    calcOperand = 0;

    state.ledgerName.clear();
    state.leapYear = 0;
    state.autoLoad = 0;
    state.targetPeriod = ledger::TargetPeriod::Day;
    state.targetItem = 0;
    state.targetAmount = 0;
    // Days 1..daysInMonth(m): February through the 29th. Day 0 and month 0 are scratch.
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= state.daysInMonth[m]; ++d) {
            for (int r = 1; r <= ledger::kMaxRows; ++r) {
                state.itemCodes[m][d][r] = 0;
                state.itemAmounts[m][d][r] = 0;
            }
            state.dayMemos[m][d].clear();
        }
    }
    refreshMemoWindow();  // an open memo window shows the emptied memo
    updateMemoMarker();
    updateMonthCalendar();
    state.ledgerLoaded = false;
    forgetDiskFiles();  // the new ledger has no files yet
    openSettings();     // the settings dialog, which starts as for a new ledger
}

void MainWindow::showSaveFailure(const ledger::FileError& error) {
    platform::showMessage(
        mainwindow::kFileNotSaved.arg(fromUtf8(error.file), fromUtf8(error.reason)),
        mainwindow::kErrorTitle, Icon::Exclamation, Buttons::OK, false, this);
}

void MainWindow::tellSetAsideJournals() {
    for (const ledger::SetAsideJournal& journal : ledger::takeSetAsideJournals()) {
        platform::showMessage(
            mainwindow::kJournalSetAside.arg(fromUtf8(journal.journal), fromUtf8(journal.movedTo)),
            mainwindow::kProductName, Icon::Exclamation, Buttons::OK, false, this);
    }
}

bool MainWindow::offerToSaveBeforeLeaving() {
    Saving saving;
    bool dataToo = false;
    if (state.dataDirty) {
        const Answer answer = platform::showMessage(kSaveQuestion, kSaveQuestionTitle,
                                                    Icon::Question, Buttons::YesNo, false, this);
        if (answer == Answer::Yes) {
            storeDay();  // the amounts and the open memo
            dataToo = true;
        } else if (answer == Answer::No) {
            removeRecoveryCopy();  // the user chose to discard what is unsaved
        }
    }
    saveFiles(*this, saving, dataToo, state.settingsDirty);
    warnReplaced(saving, *this);
    if (!saving.failed && !state.dataDirty && !state.settingsDirty) removeRecoveryCopy();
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

bool MainWindow::openLedger(const std::string& name) {
    // The files are read and checked once, before anything on screen is cleared: a ledger
    // whose files are missing or damaged is refused with loadLedger's message and leaves
    // everything as it was.
    ledger::LedgerReadResult read = ledger::readLedgerFiles(name);
    if (!read.contents) {
        const std::string chosen = chosenLedgerName;
        chosenLedgerName = name;  // the file the message names
        loadLedger(read);
        chosenLedgerName = chosen;
        return false;
    }

    clearForAnotherLedger(*this);
    state.ledgerName = name;
    chosenLedgerName = state.ledgerName;
    if (!loadLedger(read)) return false;
    rememberRead(read);
    offerRecoveryCopy();
    offerConflictCopies();
    return true;
}

bool MainWindow::replaceShownLedger(ledger::LedgerReadResult& read) {
    const std::string name = state.ledgerName;
    clearForAnotherLedger(*this);
    chosenLedgerName = name;
    const bool loaded = loadLedger(read);
    state.ledgerName = name;
    return loaded;
}

void MainWindow::closeFileList() {
    if (panelsBuilt()) fileListPanel->hide();
}

void MainWindow::saveLedger() {
    if (workingAside) return;  // a save under way
    storeDay();                // the amounts and the open memo
    Saving saving;
    const bool saved = saveFiles(*this, saving, true, true);
    if (endingForSession) return;  // the program ends: no more boxes
    if (saved) {
        removeRecoveryCopy();
        platform::showMessage(kSavedHead + fromUtf8(state.ledgerName) + kSavedTail, kSavedTitle,
                              Icon::Exclamation, Buttons::OK, false, this);
    }
    warnReplaced(saving, *this);
}

void MainWindow::onSaveButtonClicked() { saveLedger(); }

void MainWindow::runLedgerWork(const QString& notice,
                               const std::function<void(const ledger::LedgerState&)>& work) {
    const auto copy = std::make_unique<const ledger::LedgerState>(state);
    runFileWork(notice, [&] { work(*copy); });
}

void MainWindow::runFileWork(const QString& notice, const std::function<void()>& work) {
    workingAside = true;
    QTimer delay;
    delay.setSingleShot(true);
    bool shown = false;
    connect(&delay, &QTimer::timeout, this, [this, &notice, &shown] {
        if (busyNotice == nullptr) {
            busyNotice = new QLabel(centralWidget());
            busyNotice->setObjectName(QStringLiteral("busyNotice"));
            busyNotice->setAlignment(Qt::AlignCenter);
            busyNotice->setAutoFillBackground(true);
            busyNotice->setFrameShape(QFrame::Box);
            QPalette look = busyNotice->palette();
            look.setColor(QPalette::Window, QColor(255, 255, 225));
            look.setColor(QPalette::WindowText, mainwindow::kBlack);
            busyNotice->setPalette(look);
        }
        busyNotice->setText(notice);
        const QSize size(platform::px(2400), platform::px(500));
        busyNotice->setGeometry(QRect(QPoint(0, 0), size)
                                    .translated((centralWidget()->width() - size.width()) / 2,
                                                (centralWidget()->height() - size.height()) / 2));
        busyNotice->show();
        busyNotice->raise();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        shown = true;
    });
    delay.start(kBusyNoticeDelayMs);
    auto done = [&] {
        delay.stop();
        if (shown) {
            busyNotice->hide();
            QApplication::restoreOverrideCursor();
        }
        workingAside = false;
    };
    try {
        platform::runAside(work);
    } catch (...) {
        done();
        throw;
    }
    done();
}

void MainWindow::quit() { close(); }

bool MainWindow::mayClose() {
    Saving saving;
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
                removeRecoveryCopy();  // the user chose to discard what is unsaved
                break;
            default:
                cancel = true;
                break;
        }
    }
    // Changed settings are written without asking, also when closing is cancelled.
    saveFiles(*this, saving, dataToo, state.settingsDirty);
    warnReplaced(saving, *this);
    if (cancel || saving.cancelled) return false;
    if (!saving.failed && !state.dataDirty && !state.settingsDirty) removeRecoveryCopy();
    // A failed save is never taken for a saved one, and never traps the window: the user
    // decides whether to quit with the files on disk as they were.
    if (!saving.failed) return true;
    return platform::showMessage(kQuitWithoutSaving, kQuitWithoutSavingTitle, Icon::Question,
                                 Buttons::YesNo, false, this) == Answer::Yes;
}
