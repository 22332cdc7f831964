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

#include "ledger/Module1.h"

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

class Form2;
class Form3;
class RowLabel;

class Form1 : public QMainWindow {
    Q_OBJECT

  public:
    explicit Form1(ledger::Module1& state, QWidget* parent = nullptr);
    ~Form1() override;

    ledger::Module1& M;  // the shared state block

    // --- Controls (objectNames as the members; array elements "money(3)" etc.) ---
    std::array<QPushButton*, 5>
        Command{};               // 1..4: month back, month forward, day back, day forward
    QLineEdit* Text1 = nullptr;  // month box
    QLineEdit* Text2 = nullptr;  // day box
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label7 = nullptr;  // target line
    QLabel* Label5 = nullptr;
    QPushButton* Command4 = nullptr;  // memo button
    QLabel* Label8 = nullptr;         // memo marker
    QComboBox* Combo1 = nullptr;      // category box; its list is the category list
    QPushButton* Command5 = nullptr;  // save
    QLabel* Label6 = nullptr;
    QPushButton* Command1 = nullptr;                // add row
    QPushButton* Command2 = nullptr;                // remove row
    std::array<RowLabel*, ledger::kRows> Label{};   // 1..RowCount
    std::array<QLineEdit*, ledger::kRows> money{};  // 1..RowCount
    QLabel* Label3 = nullptr;                       // total caption
    QLabel* Label4 = nullptr;                       // total; set only through SetLabel4

    QGroupBox* Frame1 = nullptr;  // file list panel
    QListWidget* File1 = nullptr;
    QPushButton* Command3 = nullptr;  // 読み出す
    QPushButton* Command6 = nullptr;  // キャンセル
    QGroupBox* Frame2 = nullptr;      // favourite rows panel
    std::array<QCheckBox*, 10> Check{};
    QPushButton* Command7 = nullptr;
    QPushButton* Command8 = nullptr;
    QGroupBox* Frame3 = nullptr;  // date-range panel
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command10 = nullptr;

    QMenu* menu00 = nullptr;  // メニュー
    QMenu* menu01 = nullptr;  // 設定
    QMenu* menu02 = nullptr;  // 集計
    QMenu* menu03 = nullptr;  // ヘルプ
    QAction* menu1 = nullptr;
    QAction* menu2 = nullptr;
    QAction* menu3 = nullptr;
    QAction* menu4 = nullptr;
    QAction* menu5 = nullptr;
    QAction* menu6 = nullptr;
    QAction* menu7 = nullptr;
    QAction* menu8 = nullptr;
    QAction* menu9 = nullptr;
    QAction* menu10 = nullptr;
    QAction* menu11 = nullptr;
    QAction* end = nullptr;
    QAction* haihun1 = nullptr;
    QAction* haihun2 = nullptr;
    QAction* haihun3 = nullptr;

    // --- Form-level variables ---
    int16_t RowStep = 0;
    int16_t CalcPlusPending = 0;
    int16_t CalcMinusPending = 0;
    float CalcOperand = 0;
    std::array<float, ledger::kRows> CategoryTotals{};
    std::string ChosenLedgerName;
    int MemoOpen = 0;
    QPointer<Form2> settingsDialog;  // the open settings dialog, if any
    Form3* memoWindow = nullptr;     // created at its first opening

    // --- Start-up and ledger loading ---
    void Form_Load();
    // Loads ChosenLedgerName; false (with a message naming the file, nothing changed)
    // when its files are missing or bad.
    bool LoadLedger();
    void UpdateTargetLine();                  // Label7 from the target settings and Combo1
    void SetTargetLine(const QString& item);  // Label7 with this item word
    void UpdateTotalCaption();                // Label3 from CurrencyUnit
    // Frame1 and Frame2 reach down to the bottom of the total line, in pixels.
    int PanelHeight() const;
    void EnableLedgerMenus();  // the one-time enabling after the first load

    // --- Day navigation ---
    void Command_Click(int index);
    void StoreAmounts();  // the amount half of StoreDay
    void StoreDay();
    void ShowDay();
    void RefreshMemoWindow();  // ShowDay's memo step, filled in by the memo window
    void StoreMemo();          // StoreDay's memo half, filled in by the memo window
    int CurrentMonth() const;  // whole-number value of Text1
    int CurrentDay() const;    // whole-number value of Text2

    // --- Entry rows ---
    void Command1_Click();
    void Command2_Click();
    void Label_Click(int index);
    void Label_DblClick(int index);
    void Combo1_Click(int position);
    void SelectAmount(int row);      // select the whole text of money(row) and focus it
    QStringList Categories() const;  // Combo1's list
    // Combo1's entry at a 0-based position; empty when there is none.
    QString CategoryName(int position) const;
    // Replaces Combo1's list, keeping the text its edit field shows.
    void FillCategories(const QStringList& names);

    // --- Amount entry and the total ---
    void money_Change(int index);
    void SetLabel4(const QString& caption);  // runs Label4_Change when the caption changes
    void Label4_Change();                    // the daily target check

    // --- Summaries ---
    void menu2_Click();  // the monthly summary

    // --- File commands ---
    // (The signals of all controls and menu entries are connected in Form1.cpp.)
    void menu1_Click();
    void menu4_Click();
    void File1_Click();
    void Command3_Click();
    void Command6_Click();
    void menu3_Click();
    void Command5_Click();
    void end_Click();
    bool Form_QueryUnload();  // true when the window may close

    // --- Settings, favourite rows ---
    void menu6_Click();
    void menu7_Click();
    void Command7_Click();
    void Command8_Click();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildWindow();
    void BuildMenus();
    void BuildPanels();
    RowLabel* MakeRowLabel(int index);
    QLineEdit* MakeAmountBox(int index);
    void ResizeForRows();
    void HighlightRow(int row);  // the selection colour on one row caption, white on the rest
    bool money_KeyDown(int index, QKeyEvent* event);  // true when the key is swallowed
    void CompleteCalculation(int row);
    void FinishCalculation(int row);  // completes it and clears both flags
    int RowOf(QObject* watched) const;
    void PasteLimited(int row, const QString& text);  // a paste cut to the typing limit
    void ShowAmountContextMenu(int row, QContextMenuEvent* event);
    // The shown month and day when both index the tables (0..12, 0..31).
    bool ShownDate(int& month, int& day) const;
    void ReturnFromSummary();  // day arrows with the day box empty
};
