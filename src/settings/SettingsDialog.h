// The settings dialog: ledger name, auto-load, the category list, start rows, leap
// year, the spending target, the closing day and the currency word. Modeless; created
// each time it is opened and deleted by OK, Cancel and its close box.
//
// Controls are public so that tests find and read them; every control carries its name
// as objectName. The category list editing lives in CategoryList.cpp.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>
#include <functional>

#include "ledger/LedgerState.h"
#include "ui/Colors.h"
#include "ui/LedgerWords.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace settings {

// --- Captions and messages ---
inline const QString kTitle = QStringLiteral("設定");
inline const QString kFileNameCaption = QStringLiteral("ファイル名");
inline const QString kAutoLoadCaption = QStringLiteral("起動時にこのファイルを読み込む");
inline const QString kCategoryBoxContents = QStringLiteral("項目ボックスの中身");
inline const QString kWrite = QStringLiteral("書き込む");
// Two ideographic spaces after "ください", thirteen after "）": three lines at the width.
inline const QString kCategoryInstruction = QStringLiteral(
    "項目内容を書き込んでください　　（１０個まで）　　　　　　　　　　　　　"
    "また、リスト項目をダブルクリックすると削除します");
inline const QString kDeleteAll = QStringLiteral("全削除");
inline const QString kStartRowsCaption = QStringLiteral("スタート時の項目ボックスの数");
inline const QString kDefaultStartRows = QStringLiteral("5");
inline const QString kLeapYearCaption = QStringLiteral("今年はうるう年");
inline const QString kTargetCaption = QStringLiteral("目標");
inline const QString kPeriodDay = QStringLiteral("１日");
inline const QString kPeriodMonth = QStringLiteral("月");
inline const QString kPeriodYear = QStringLiteral("１年");
inline const QString kTargetOf = QStringLiteral("の");
inline const QString kTargetIs = QStringLiteral("は");
inline const QString kWithin = QStringLiteral("以内におさえるぞ！");
inline const QString kYen = QStringLiteral("円");
inline const QString kClosingDayCaption = QStringLiteral("〆日");
inline const QString kDefaultClosingDay = QStringLiteral("20");
inline const QString kDayUnit = QStringLiteral("日");
inline const QString kCurrencyCaption = QStringLiteral("通貨");
inline const QString kDollar = QStringLiteral("＄");
inline const QString kYenSign = QStringLiteral("￥");
inline const QString kUpdateAndOk = QStringLiteral("更新＆ＯＫ");
inline const QString kCancel = QStringLiteral("キャンセル");

inline const QString kUsedMoney = ui::kAllSpending;
inline const QString kNewCategory1 = QStringLiteral("食費");
inline const QString kNewCategory2 = QStringLiteral("光熱費");

using ui::kBadNameCharacter;
using ui::kErrorTitle;
using ui::kNameTooLong;
using ui::kNoName;
inline const QString kNoTarget = QStringLiteral("目標を入れて下さい");
inline const QString kNoCategory = QStringLiteral("項目を一つ以上入れて下さい");
inline const QString kBadStartRows =
    QStringLiteral("スタート時の項目ボックスの数は0から10までの数を入れて下さい");
// A carriage return alone between the two lines.
inline const QString kListFull =
    QStringLiteral("これ以上データは入りません\r必要ないものを削除してください");
// Asked before a new ledger takes the name of a ledger whose files exist.
inline const QString kNameTaken = QStringLiteral(
    "ファイル名「%1」の家計簿はすでにあります\r\n保存すると上書きされますが、この名前にしますか？");
inline const QString kNameTakenTitle = QStringLiteral("確認");
// Shown when a double quote is typed into a category name or the currency word.
inline const QString kNoDoubleQuote = QStringLiteral("「\"」は使わないようにしてください");
inline const QString kNoticeTitle = QStringLiteral("注意");
// Shown with the file name and the reason when the startup file cannot be written.
inline const QString kStartupNotWritten = QStringLiteral("「%1」に書き込めませんでした。\r\n%2");

// --- Colours ---
using ui::kPanelGrey;
using ui::kWhite;

// --- Limits ---
inline constexpr int kAmountTyped = 6;      // targetAmountBox
inline constexpr int kClosingDayTyped = 2;  // closingDayBox
inline constexpr double kMaxStartRows = 10;
inline constexpr double kMinClosingDay = 2;
inline constexpr double kMaxClosingDay = 28;

// A category name as the ledger settings file can hold it: a double quote would end its
// quoted field, so it becomes ” (U+201D); a line break (CR LF, CR or LF) or another control
// character, which only a paste brings, becomes a space.
QString storableCategoryName(QString name);

// The file-name box's text with the characters a ledger name cannot hold taken out: a
// double quote becomes ” (U+201D), the other ten and control characters are removed.
QString cleanLedgerName(const QString& name);

// True for the eleven characters the file-name box refuses.
bool isNameForbidden(QChar c);

}  // namespace settings

// The dialog edits the ledger state it is given and changes no other window's controls: it
// tells its owner through its signals, and the owner shows what changed.
class SettingsDialog : public QDialog {
    Q_OBJECT

  public:
    explicit SettingsDialog(ledger::LedgerState& state, QWidget* parent = nullptr);
    ~SettingsDialog() override;

    ledger::LedgerState& state;  // the ledger year, its settings and the view state

  signals:
    // state.currencyUnit took the word the currency box shows (while it is edited, too).
    void currencyChanged();
    // OK took the settings into the state: the category list (state.categoryNames), the
    // target, the currency word. newLedger: the ledger had no files before this OK, so the
    // ledger commands become available. Sent after the dialog has closed.
    void confirmed(bool newLedger);
    // キャンセル closed the dialog; what it had already taken stays in the state.
    void cancelled();

  public:
    // --- Controls, each with its objectName ---
    QLabel* ledgerNameCaption = nullptr;           // "Label1"
    QLineEdit* ledgerNameBox = nullptr;            // "Text3"
    QCheckBox* autoLoadCheck = nullptr;            // "Check2"
    QFrame* lineBelowName = nullptr;               // "Line1"
    QLabel* categoryNameCaption = nullptr;         // "Label3"
    QLineEdit* categoryNameBox = nullptr;          // "Text4": the category name to add
    QPushButton* addCategoryButton = nullptr;      // "Command3": 書き込む
    QListWidget* categoryList = nullptr;           // "List1"
    QLabel* categoryInstruction = nullptr;         // "Label2"
    QPushButton* clearCategoriesButton = nullptr;  // "Command4": 全削除
    QFrame* lineBelowCategories = nullptr;         // "Line2"
    QLabel* startRowsCaption = nullptr;            // "Label4"
    QLineEdit* startRowsBox = nullptr;             // "Text1": rows at start
    QCheckBox* leapYearCheck = nullptr;            // "Check1"
    QFrame* lineBelowStartRows = nullptr;          // "Line3"
    QLabel* targetCaption = nullptr;               // "Label5"
    QComboBox* targetPeriodBox = nullptr;          // "Combo1"
    QLabel* targetOfLabel = nullptr;               // "Label6": の
    QComboBox* targetItemBox = nullptr;            // "Combo2": the categories, then 使ったお金
    QLabel* targetIsLabel = nullptr;               // "Label7": は
    QLineEdit* targetAmountBox = nullptr;          // "Text2"
    QLabel* targetEndLabel = nullptr;     // "Label8": currency word + 以内におさえるぞ！
    QFrame* lineBelowTarget = nullptr;    // "Line4"
    QLabel* closingDayCaption = nullptr;  // "Label9"
    QLineEdit* closingDayBox = nullptr;   // "Text5"
    QLabel* closingDayUnit = nullptr;     // "Label10"
    QLabel* currencyCaption = nullptr;    // "Label11"
    QComboBox* currencyBox = nullptr;     // "Combo3"
    QPushButton* okButton = nullptr;      // "Command1": 更新＆ＯＫ
    QPushButton* cancelButton = nullptr;  // "Command2": キャンセル

    // --- What the controls do ---
    void fillFromLedger();
    void chooseTargetPeriod(int index);
    void chooseTargetItem(int index);
    void onTargetAmountFocusLost();
    void onCurrencyTextChanged();
    void chooseCurrency();
    void onStartRowsChanged();
    void onClosingDayChanged();
    bool ledgerNameKeyPress(QKeyEvent* event);  // true when the key is swallowed
    void confirm();
    void cancel();

    // --- Category list editing ---
    bool categoryNameKeyPress(QKeyEvent* event);  // true when the key is swallowed
    // A typed double quote is refused with a warning: the settings file holds these texts
    // in double quotes. True when the key is swallowed.
    bool refuseDoubleQuote(QKeyEvent* event);
    void addCategory();
    void clearCategories();
    void onCategoryListClicked();
    void removeCategory();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildWindow();
    // An editable combo box whose picks from its list run pick.
    QComboBox* makeCombo(const QString& name, const QRect& geometry, std::function<void(int)> pick);
    void updateCurrency();
    void takeTypedAmount();  // the amount typed in targetAmountBox, when it has not been taken yet
    bool checkBeforeConfirm();
    int selectedCategory() const;  // the selected row of categoryList, -1 when none

    // The target is for all spending: kept so through changes of the category list.
    bool targetForAllSpending = false;
};
