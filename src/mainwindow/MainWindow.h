// The main window: one day's entry rows, the total, the target line, the date arrows,
// the menus and the three hidden panels. Its behaviour is split by topic over the .cpp
// files of src/mainwindow; all are members of this class.
//
// Controls are public so that tests find them by objectName; other windows never change
// them: they meet this window in the ledger state and through their signals.
#pragma once

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "document/DocumentPrompts.h"
#include "ledger/LedgerState.h"
#include "ledger/Summaries.h"
#include "platform/WindowPlaces.h"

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

namespace ledger {
struct FileError;
struct LedgerFileContents;
struct StartFiles;
struct BackupPair;
}  // namespace ledger

class SettingsDialog;
class MemoWindow;
class RowLabel;
class SummaryChartView;
class MonthCalendar;
class LedgerDocument;
class RestoreWindow;

// The window answers the document's questions with its message boxes and the conflict
// window (Document.cpp).
class MainWindow : public QMainWindow, public DocumentPrompts {
    Q_OBJECT

  public:
    explicit MainWindow(ledger::LedgerState& state, QWidget* parent = nullptr);
    ~MainWindow() override;

    ledger::LedgerState& state;  // the ledger year, its settings and the view state
    // The open ledger's files, saves, merges and recovery copies; made with the window.
    LedgerDocument* document = nullptr;

    // --- Controls, each with its objectName; array elements carry their index ---
    // Date line.
    std::array<QPushButton*, 5> dateArrows{};  // "Command(1)".."Command(4)": month back,
                                               // month forward, day back, day forward
    QLineEdit* monthBox = nullptr;             // "Text1"
    QLabel* monthUnitLabel = nullptr;          // "Label1"
    QLineEdit* dayBox = nullptr;               // "Text2"
    QLabel* dayUnitLabel = nullptr;            // "Label2"
    QLabel* targetLine = nullptr;              // "Label7"
    QLabel* categoryPickHint = nullptr;        // "Label5"
    QPushButton* memoButton = nullptr;         // "Command4"
    QLabel* memoMarker = nullptr;              // "Label8": the day has a memo
    QComboBox* categoryBox = nullptr;          // "Combo1"; its list is the category list
    QPushButton* saveButton = nullptr;         // "Command5"
    QLabel* rowHint = nullptr;                 // "Label6"
    QPushButton* addRowButton = nullptr;       // "Command1"
    QPushButton* removeRowButton = nullptr;    // "Command2"
    // Entry rows 1..rowCount.
    std::array<RowLabel*, ledger::kRows> rowCaptions{};   // "Label(1)".."Label(10)"
    std::array<QLineEdit*, ledger::kRows> amountBoxes{};  // "money(1)".."money(10)"
    QLabel* totalCaption = nullptr;                       // "Label3"
    QLabel* totalLine = nullptr;                          // "Label4"; set only by onAmountChanged

    // File list panel.
    QGroupBox* fileListPanel = nullptr;           // "Frame1"
    QListWidget* fileList = nullptr;              // "File1"
    QPushButton* readFileButton = nullptr;        // "Command3": 読み出す
    QPushButton* cancelFileListButton = nullptr;  // "Command6": キャンセル
    // Favourite rows panel.
    QGroupBox* favoriteRowsPanel = nullptr;           // "Frame2"
    std::array<QCheckBox*, 10> favoriteChecks{};      // "Check(0)".."Check(9)"
    QPushButton* favoriteRowsOkButton = nullptr;      // "Command7"
    QPushButton* favoriteRowsCancelButton = nullptr;  // "Command8"
    // Date-range panel.
    QGroupBox* dateRangePanel = nullptr;      // "Frame3"
    QLineEdit* rangeStartMonthBox = nullptr;  // "Text3"
    QLabel* rangeStartMonthUnit = nullptr;    // "Label9"
    QLineEdit* rangeStartDayBox = nullptr;    // "Text4"
    QLabel* rangeStartDayUnit = nullptr;      // "Label11"
    QLineEdit* rangeEndMonthBox = nullptr;    // "Text5"
    QLabel* rangeEndMonthUnit = nullptr;      // "Label10"
    QLineEdit* rangeEndDayBox = nullptr;      // "Text6"
    QLabel* rangeEndDayUnit = nullptr;        // "Label12"
    QPushButton* rangeSumButton = nullptr;    // "Command9"
    QPushButton* rangeCloseButton = nullptr;  // "Command10"

    // Menus and their entries.
    QMenu* fileMenu = nullptr;                   // "menu00": メニュー
    QAction* newLedgerAction = nullptr;          // "menu1"
    QAction* openAction = nullptr;               // "menu4"
    QAction* separatorBeforeSave = nullptr;      // "haihun1"
    QAction* saveAction = nullptr;               // "menu3"
    QAction* separatorBeforeQuit = nullptr;      // "haihun2"
    QAction* quitAction = nullptr;               // "end"
    QAction* yearToolsSeparator = nullptr;       // "yearToolsSeparator"
    QAction* exportCsvAction = nullptr;          // "exportCsv": CSVに書き出す
    QAction* nextYearAction = nullptr;           // "nextYearLedger": 次の年の家計簿
    QAction* printSeparator = nullptr;           // "printSeparator"
    QAction* printAction = nullptr;              // "printMonth": 印刷
    QAction* exportPdfAction = nullptr;          // "exportPdf": PDFに書き出す
    QAction* restoreSeparator = nullptr;         // "restoreSeparator"
    QAction* restoreAction = nullptr;            // "restoreBackup": 以前の状態に戻す
    QMenu* settingsMenu = nullptr;               // "menu01": 設定
    QAction* generalSettingsAction = nullptr;    // "menu6"
    QAction* favoriteRowsAction = nullptr;       // "menu7"
    QMenu* summaryMenu = nullptr;                // "menu02": 集計
    QAction* monthSummaryAction = nullptr;       // "menu2"
    QAction* yearSummaryAction = nullptr;        // "menu5"
    QAction* closingDaySummaryAction = nullptr;  // "menu8"
    QAction* dateRangeSummaryAction = nullptr;   // "menu9"
    QAction* chartSeparator = nullptr;           // "chartSeparator"
    QAction* chartAction = nullptr;              // "showChart": グラフで見る
    QAction* calendarAction = nullptr;           // "showCalendar": カレンダーで見る
    QMenu* viewMenu = nullptr;                   // "viewMenu": 表示
    QAction* previousDayAction = nullptr;        // "previousDay": 前の日
    QAction* nextDayAction = nullptr;            // "nextDay": 次の日
    QAction* previousMonthAction = nullptr;      // "previousMonth": 前の月
    QAction* nextMonthAction = nullptr;          // "nextMonth": 次の月
    QAction* todayAction = nullptr;              // "today": 今日
    QAction* memoSeparator = nullptr;            // "memoSeparator"
    QAction* memoAction = nullptr;               // "writeMemo": 一口メモ
    QMenu* helpMenu = nullptr;                   // "menu03": ヘルプ
    QAction* helpFileAction = nullptr;           // "menu10"
    QAction* separatorBeforeVersion = nullptr;   // "haihun3"
    QAction* versionAction = nullptr;            // "menu11"
    QAction* firstMenuAction = nullptr;          // "openFirstMenu": F10, in no menu
    // Every entry with a key: the other windows of the program take the same keys.
    QList<QAction*> programKeys;

    // --- State of the window ---
    int16_t rowStep = 0;
    bool calcPlusPending = false;
    bool calcMinusPending = false;
    float calcOperand = 0;
    ledger::CategoryTotals categoryTotals{};  // all 0 between summaries
    bool memoOpen = false;
    QPointer<SettingsDialog> settingsDialog;  // the open settings dialog, if any
    // Which summary the rows show; None while they show a day (or nothing). What each kind
    // is asked by, sums, is titled and checks against the target: SummaryKinds.h.
    enum class ShownSummary { None, Month, ClosingDay, Year, DateRange };
    ShownSummary shownSummary = ShownSummary::None;
    SummaryChartView* summaryChart = nullptr;  // created at its first opening
    MemoWindow* memoWindow = nullptr;          // created at its first opening

    MonthCalendar* monthCalendar = nullptr;  // built hidden after the first paint
    bool calendarAsked = false;              // the first paint has asked for it
    QString lastPdfFolder;  // where the last PDF of months was written; empty: the ledger's

    // --- Start-up ---
    // givenLedger: a ledger named on the command line, opened instead of the automatic load.
    // readAhead: the files of the start, read already (ledger::readStartFiles with the same
    // givenLedger); its contents are taken over. Without it they are read here.
    void startUp(const std::optional<std::string>& givenLedger = std::nullopt,
                 ledger::StartFiles* readAhead = nullptr);
    void updateTargetLine();    // targetLine from the target settings and the category list
    void updateTotalCaption();  // totalCaption from currencyUnit
    // fileListPanel and favoriteRowsPanel reach down to the bottom of the total line, in pixels.
    int panelHeight() const;
    // How the window came to have a ledger: loaded from its files, or made in the settings.
    enum class LedgerStart { Loaded, Created };
    // The ledger commands on, for a ledger loaded or made here; 〆日で集計 of a ledger made
    // in the settings dialog waits for the date arrows.
    void enableLedgerCommands(LedgerStart start);

    // --- Which commands are enabled (Commands.cpp) ---
    // What a command may need; it is enabled while everything it needs holds. The table of
    // commands and their needs is commandTable; enableCommands applies it, and runs
    // wherever one of these changes.
    enum CommandNeed : unsigned {
        Always = 0,
        LedgerOpen = 1u << 0,       // a ledger was loaded or made in this window
        ClosingDayReady = 1u << 1,  // 〆日で集計 of a ledger made in the settings: arrows used
        MonthShown = 1u << 2,       // not the year view, which has no month to sum
        DateRangeClosed = 1u << 3,  // the date-range panel is not shown
        SummaryShown = 1u << 4,     // the rows show a summary
        DateLineUncovered = 1u << 5,  // no panel covers the date arrows and the memo button
    };
    struct CommandRule {
        QObject* command;  // a QAction or a QWidget
        unsigned needs;    // CommandNeed flags
    };
    QList<CommandRule> commandTable() const;
    unsigned commandConditions() const;  // the CommandNeed flags that hold now
    void enableCommands();
    bool ledgerCommandsOn = false;  // LedgerOpen: stays once a ledger was loaded or made
    bool closingDayReady = false;   // ClosingDayReady
    bool dateLineCovered = false;   // a panel covering the date line is shown (its events)
    // Leaving the yearly summary for the month view, as any step to a month or a day does
    // from there; false when the year view was not shown.
    bool leaveYearView();

    // --- Day navigation ---
    void stepDate(int index);
    void storeAmounts();  // the amount half of storeDay
    void storeDay();
    void showDay();
    // The rows of day d of month m from the tables; a row without a category takes the
    // favourite row's, which the day then keeps. emptyTheRest: a row with neither is emptied
    // (else it is left as it is).
    void showDayRows(int m, int d, bool emptyTheRest);
    void refreshMemoWindow();  // showDay's memo step, filled in by the memo window
    void updateMemoMarker();   // memoMarker shown when the shown day has a memo
    void storeMemo();          // storeDay's memo half, filled in by the memo window
    int currentMonth() const;  // whole-number value of monthBox
    int currentDay() const;    // whole-number value of dayBox
    // The keys of the date arrows (the menu 表示): the arrow's step, and the window forward
    // with the focus in the first amount box.
    void stepDateByKey(int index);
    void showToday();  // today's day, as the day arrows show a day; the focus as stepDateByKey

    // --- Entry rows ---
    void addRow();
    void removeRow();
    void selectRow(int index);
    void clearRowCategory(int index);
    void chooseCategory(int position);
    // The category list opened from an amount box (Alt+↓, F4) for the selected row; Esc
    // closes it with nothing changed and the focus back in the row's amount box.
    void openCategoryListForRow();
    void closeCategoryListForRow();
    bool categoryListForRow = false;
    void selectAmount(int row);         // select the whole text of amountBoxes[row] and focus it
    QStringList categoryNames() const;  // categoryBox's list
    // categoryBox's entry at a 0-based position; empty when there is none.
    QString categoryName(int position) const;
    // Replaces categoryBox's list, keeping the text its edit field shows.
    void fillCategories(const QStringList& names);
    void showRowCategoryNames();  // the shown day's rows named from their category numbers

    // --- Amount entry and the total ---
    void onAmountChanged(int index);
    void checkDailyTarget();  // the daily target check
    void sayTargetColors();   // the red rows and total told in their accessible descriptions
    void sayTotal();          // the total's accessible name: what it is the total of, the number
    void sayRowCategory(int row);  // the amount box's accessible name with the row's category

    // --- Summaries ---
    void openSummaryMenu();     // the menu 集計 opens: menu2's caption, the shown amounts stored
    void showMonthlySummary();  // the monthly summary, with the month's memo digest on day 0
    void showYearlySummary();   // January to December, both date boxes emptied
    void showClosingDaySummary();  // the previous month from the closing day, then the month
    void showDateRangePanel();     // dateRangePanel shown, the other summaries disabled
    void sumDateRange();           // the four dates checked, then their totals shown
    void closeDateRangePanel();    // dateRangePanel hidden, back through the day-forward arrow
    // Enter in a date box of dateRangePanel: the next box, or the summary from the end-day box.
    void onRangeBoxEnter(QLineEdit* box);
    // The passes of one summary into categoryTotals, adding the rows they need, then
    // showCategoryTotals.
    void runSummary(const std::vector<ledger::DayRange>& ranges);
    // Whether the amount boxes take typing: not while they show a summary's totals.
    void takeTypedAmounts(bool take);
    void showCategoryTotals();  // row i shows category i's total (empty when it is 0)
    void applyTargetColors();   // the monthly or yearly target after a summary
    void clearTargetColors();   // the total and every row caption black
    void showTargetColors();    // what is shown coloured for the target as it is now
    // The total and the shown rows red (over the target) or black: the one place their
    // colour is set and remembered. Rows beyond the shown ones keep theirs.
    void showOverTarget(bool total, const std::array<bool, ledger::kRows>& rows);
    bool totalOverTarget = false;                     // totalLine is red
    std::array<bool, ledger::kRows> rowOverTarget{};  // rowCaptions[i] is red

    // --- The year for spreadsheets, next year's ledger ---
    void exportYearCsv();  // asks where, then writes every entry of the year as CSV
    void startNextYear();  // a new ledger for next year with this one's categories and settings
    // Why a name cannot name a new ledger (empty, forbidden characters, taken, too long for
    // the file system); empty when it can.
    QString newLedgerNameProblem(const QString& name) const;

    // --- The chart of the shown summary ---
    void setShownSummary(ShownSummary summary);  // chartAction and an open chart follow
    void showSummaryChart();                     // opens the chart beside the window
    void updateSummaryChart();                   // the open chart from the rows

    // --- The month calendar, the month on paper and as PDF ---
    void showMonthCalendar();    // opens the calendar beside the window
    void updateMonthCalendar();  // an open calendar follows the shown month and day as typed
    void fillMonthCalendar();    // the calendar shows the month and day, open or not
    void createMonthCalendar();
    void prepareMonthCalendar();        // built hidden, once, after the first paint with a ledger
    void showCalendarDay(int day);      // a day chosen in the calendar, as the day arrows do
    void stepCalendarMonth(int index);  // the calendar's month arrows: 1 back, 2 forward
    int calendarMonth() const;          // the month the calendar and the pages show
    QString pdfFolder() const;          // where a PDF of months is first offered
    void printMonths();                 // the print preview of the shown month, any months
    void exportMonthPdf();              // asks where, then writes the shown month as PDF

    // --- File commands ---
    // (The signals of all controls and menu entries are connected in MainWindow.cpp.)
    void newLedger();
    // The save question before another ledger replaces this one (unsaved settings are saved
    // without asking); false when a save failed, so that nothing may replace the ledger.
    bool offerToSaveBeforeLeaving();
    // The message of a file that could not be written: its name and why.
    void showSaveFailure(const ledger::FileError& error);
    void showFileList();
    void onFileListClicked();
    void readChosenFile();
    // Replaces the ledger in memory with the named one; false (with a message, nothing
    // changed) when its files are missing or bad.
    bool openLedger(const std::string& name);
    void closeFileList();
    void saveLedger();
    void onSaveButtonClicked();
    void quit();
    bool mayClose();               // true when the window may close
    QLabel* busyNotice = nullptr;  // "busyNotice", created at its first showing

    // --- The document shown (Document.cpp) ---
    // Keeps a recovery copy while the ledger has unsaved changes, and ends the program
    // without a question at SIGTERM, SIGHUP, SIGINT or the end of the desktop session,
    // after writing the copy. The program turns it on before startUp.
    void keepRecoveryCopies();
    // Watches the ledger's files and folder and merges changes made elsewhere before any
    // write; the program turns it on before startUp.
    void followDiskChanges();
    // The ledger as a save would write it now: the state with the shown day's typing.
    ledger::LedgerState ledgerAsSaved() const;
    QLabel* diskNotice = nullptr;  // "diskChangeNotice": what was read or merged, for a while

    bool rewriteGoneLedger(const std::string& ledgerName) override;
    bool saveOverUnreadable(const ledger::FileError& error) override;
    std::optional<std::vector<ledger::Choice>> chooseConflicts(
        const ledger::MergeResult& result, const ledger::LedgerFileContents& mine,
        const ledger::LedgerFileContents& theirs) override;
    bool mergeConflictCopy(const std::string& copyFile, const QString& keptIn) override;
    bool restoreRecoveryCopy() override;
    void tell(const QString& text, const QString& title, Tone tone) override;

    // --- Restoring a backup ---
    void showRestoreWindow();  // the ledger's backups, set beside the ledger as it is now
    QPointer<RestoreWindow> restoreWindow;  // the open restore window, if any

    // --- Memo window ---
    void toggleMemoWindow();  // the memo button: opens or closes the memo window
    void createMemoWindow();
    void writeMemo();       // 一口メモ (Ctrl+M): the memo window open, the focus in its box
    void returnFromMemo();  // Esc in the memo: this window active again, its focus as it was
    QPoint memoPreferredPlace() const;  // right of this window, at its vertical middle
    QRect memoPlace() const;            // the memo window's frame there

    // --- The places of the memo window, the chart and the calendar beside this window ---
    // Moves the window to its own place: the preferred one where that covers neither this
    // window nor another of them that is open, else the nearest free one on the screen.
    void placeBesideThis(QWidget* window, const QPoint& preferred);
    platform::WindowRoom roomBeside(const QWidget* window,
                                    const QList<const QWidget*>& leftOut) const;

    // --- Help ---
    void openHelpFile();     // the help file (platform::helpFileToOpen), with the desktop's viewer
    void showVersionInfo();  // the version box

    // --- Settings, favourite rows ---
    void openSettings();
    // What the settings dialog's OK changed, shown: the category list, the total caption, the
    // target line, the ledger commands of a new ledger, the focus.
    void applySettings(bool newLedger);
    void returnFromSettings();  // the window active again, the focus in the first amount box
    void closeSettings();       // an open settings dialog discarded, its changes not taken
    bool settingsOpen() const;  // the settings dialog is shown
    void showFavoriteRows();
    void confirmFavoriteRows();
    void closeFavoriteRowsPanel();

    // --- Panels over other controls ---
    void followPanelCover(QGroupBox* panel);  // shown and hidden, it covers and uncovers
    void coverWithPanel(QGroupBox* panel);    // covered controls take no focus
    void uncoverPanel(QGroupBox* panel);
    // The keys of the date arrows and the memo button work while no panel covers them.
    void followPanelKeys();
    struct CoveredControl {
        QPointer<QWidget> control;
        Qt::FocusPolicy policy;
    };
    QHash<QGroupBox*, QList<CoveredControl>> coveredControls;

    // --- Keys ---
    // Another window of the program takes the keys of the menus too.
    void shareProgramKeys(QWidget* window);
    bool isProgramKey(const QKeyEvent* event) const;  // an enabled entry's key
    void openFirstMenu();  // F10: the first menu opens, for the arrow keys
    void comeForward();    // a key pressed in another window of the program acts here

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildWindow();
    void buildMenus();
    void buildPanels();  // once: at the first paint, or by the first command showing a panel
    bool panelsBuilt() const { return fileListPanel != nullptr; }
    bool panelsAsked = false;  // the first paint has asked for them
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
    void makeDocument();
    // Before other contents replace the shown ones: the rows given back, the editors of
    // the ledger closed.
    void giveBackLedger();
    // The contents replaced: the categories, the title, the rows of the shown day, the memo
    // and the target line; firstLedger: the ledger commands enabled; updated: the summary
    // shown before is summed again.
    void showLedger(bool firstLedger, bool updated);
    ShownSummary summaryBeforeReplacing = ShownSummary::None;
    void blankRows();
    void clearForAnotherLedger();  // the rows and category box emptied, five rows left
    void showDiskNotice(const QString& text);
    void showBusy(const QString& text);  // busyNotice and the wait cursor
    void hideBusy();
    void resumeSummary(ShownSummary summary);  // the summary shown before, summed again
};
