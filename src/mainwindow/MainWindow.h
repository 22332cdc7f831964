// The main window: one day's entry rows, the total, the target line, the date arrows,
// the menus and the three hidden panels. Its behaviour is split by topic over the .cpp
// files of src/mainwindow, src/summaries and src/settings; all are members of this class.
//
// Controls are public: the settings dialog and the memo window work on them directly,
// and tests find them by objectName.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <string>

#include "ledger/LedgerState.h"

class QAction;
class QContextMenuEvent;
class QKeyEvent;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QWidget;

class SettingsDialog;
class MemoWindow;
class RowLabel;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainWindow(ledger::LedgerState& state, QWidget* parent = nullptr);
    ~MainWindow() override;

    ledger::LedgerState& state;  // the shared state block

    // --- Controls (objectNames as the members; array elements "money(3)" etc.) ---
    std::array<QPushButton*, 5>
        dateArrows{};               // 1..4: month back, month forward, day back, day forward
    QLineEdit* monthBox = nullptr;  // month box
    QLineEdit* dayBox = nullptr;  // day box
    QLabel* monthUnitLabel = nullptr;
    QLabel* dayUnitLabel = nullptr;
    QLabel* targetLine = nullptr;  // target line
    QLabel* categoryPickHint = nullptr;
    QPushButton* memoButton = nullptr;  // memo button
    QLabel* memoMarker = nullptr;         // memo marker
    QComboBox* categoryBox = nullptr;      // category box; its list is the category list
    QPushButton* saveButton = nullptr;  // save
    QLabel* rowHint = nullptr;
    QPushButton* addRowButton = nullptr;                // add row
    QPushButton* removeRowButton = nullptr;                // remove row
    std::array<RowLabel*, ledger::kRows> rowCaptions{};   // 1..rowCount
    std::array<QLineEdit*, ledger::kRows> amountBoxes{};  // 1..rowCount
    QLabel* totalCaption = nullptr;                       // total caption
    QLabel* totalLine = nullptr;                       // total; set only through setTotal

    QGroupBox* fileListPanel = nullptr;  // file list panel
    QListWidget* fileList = nullptr;
    QPushButton* readFileButton = nullptr;  // 読み出す
    QPushButton* cancelFileListButton = nullptr;  // キャンセル
    QGroupBox* favoriteRowsPanel = nullptr;      // favourite rows panel
    std::array<QCheckBox*, 10> favoriteChecks{};
    QPushButton* favoriteRowsOkButton = nullptr;
    QPushButton* favoriteRowsCancelButton = nullptr;
    QGroupBox* dateRangePanel = nullptr;  // date-range panel
    QLineEdit* rangeStartMonthBox = nullptr;
    QLineEdit* rangeStartDayBox = nullptr;
    QLineEdit* rangeEndMonthBox = nullptr;
    QLineEdit* rangeEndDayBox = nullptr;
    QLabel* rangeStartMonthUnit = nullptr;
    QLabel* rangeEndMonthUnit = nullptr;
    QLabel* rangeStartDayUnit = nullptr;
    QLabel* rangeEndDayUnit = nullptr;
    QPushButton* rangeSumButton = nullptr;
    QPushButton* rangeCloseButton = nullptr;

    QMenu* fileMenu = nullptr;  // メニュー
    QMenu* settingsMenu = nullptr;  // 設定
    QMenu* summaryMenu = nullptr;  // 集計
    QMenu* helpMenu = nullptr;  // ヘルプ
    QAction* newLedgerAction = nullptr;
    QAction* monthSummaryAction = nullptr;
    QAction* saveAction = nullptr;
    QAction* openAction = nullptr;
    QAction* yearSummaryAction = nullptr;
    QAction* generalSettingsAction = nullptr;
    QAction* favoriteRowsAction = nullptr;
    QAction* closingDaySummaryAction = nullptr;
    QAction* dateRangeSummaryAction = nullptr;
    QAction* helpFileAction = nullptr;
    QAction* versionAction = nullptr;
    QAction* quitAction = nullptr;
    QAction* separatorBeforeSave = nullptr;
    QAction* separatorBeforeQuit = nullptr;
    QAction* separatorBeforeVersion = nullptr;

    // --- Form-level variables ---
    int16_t rowStep = 0;
    bool calcPlusPending = false;
    bool calcMinusPending = false;
    float calcOperand = 0;
    std::array<float, ledger::kRows> categoryTotals{};
    std::string chosenLedgerName;
    bool memoOpen = false;
    QPointer<SettingsDialog> settingsDialog;  // the open settings dialog, if any
    MemoWindow* memoWindow = nullptr;     // created at its first opening

    // --- start-up and ledger loading ---
    void startUp();
    // Loads chosenLedgerName; false (with a message naming the file, nothing changed)
    // when its files are missing or bad.
    bool loadLedger();
    void updateTargetLine();                  // targetLine from the target settings and categoryBox
    void setTargetLine(const QString& item);  // targetLine with this item word
    void updateTotalCaption();                // totalCaption from currencyUnit
    // fileListPanel and favoriteRowsPanel reach down to the bottom of the total line, in pixels.
    int panelHeight() const;
    void enableLedgerMenus();  // the one-time enabling after the first load

    // --- day navigation ---
    void stepDate(int index);
    void storeAmounts();  // the amount half of storeDay
    void storeDay();
    void showDay();
    void refreshMemoWindow();  // showDay's memo step, filled in by the memo window
    void storeMemo();          // storeDay's memo half, filled in by the memo window
    int currentMonth() const;  // whole-number value of monthBox
    int currentDay() const;    // whole-number value of dayBox

    // --- Entry rows ---
    void addRow();
    void removeRow();
    void selectRow(int index);
    void clearRowCategory(int index);
    void chooseCategory(int position);
    void selectAmount(int row);      // select the whole text of amountBoxes(row) and focus it
    QStringList categoryNames() const;  // categoryBox's list
    // categoryBox's entry at a 0-based position; empty when there is none.
    QString categoryName(int position) const;
    // Replaces categoryBox's list, keeping the text its edit field shows.
    void fillCategories(const QStringList& names);

    // --- Amount entry and the total ---
    void onAmountChanged(int index);
    void setTotal(const QString& caption);  // runs checkDailyTarget when the caption changes
    void checkDailyTarget();                    // the daily target check

    // --- Summaries ---
    void showMonthlySummary();  // the monthly summary

    // --- File commands ---
    // (The signals of all controls and menu entries are connected in MainWindow.cpp.)
    void newLedger();
    void showFileList();
    void onFileListClicked();
    void readChosenFile();
    void closeFileList();
    void saveLedger();
    void onSaveButtonClicked();
    void quit();
    bool mayClose();  // true when the window may close

    // --- Settings, favourite rows ---
    void openSettings();
    void showFavoriteRows();
    void confirmFavoriteRows();
    void closeFavoriteRowsPanel();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildWindow();
    void buildMenus();
    void buildPanels();
    RowLabel* makeRowLabel(int index);
    QLineEdit* makeAmountBox(int index);
    void resizeForRows();
    void highlightRow(int row);  // the selection colour on one row caption, white on the rest
    bool amountKeyDown(int index, QKeyEvent* event);  // true when the key is swallowed
    void completeCalculation(int row);
    void finishCalculation(int row);  // completes it and clears both flags
    int rowOf(QObject* watched) const;
    void pasteLimited(int row, const QString& text);  // a paste cut to the typing limit
    void showAmountContextMenu(int row, QContextMenuEvent* event);
    // The shown month and day when both index the tables (0..12, 0..31).
    bool shownDate(int& month, int& day) const;
    void returnFromSummary();  // day arrows with the day box empty
};
