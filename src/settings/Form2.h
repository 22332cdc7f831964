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

#include "ledger/Module1.h"
#include "mainwindow/Form1Texts.h"

class Form1;
class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace form2 {

// --- Captions and messages ---
inline const QString kCaption = QStringLiteral("設定");
inline const QString kLabel1 = QStringLiteral("ファイル名");
inline const QString kCheck2 = QStringLiteral("起動時にこのファイルを読み込む");
inline const QString kLabel3 = QStringLiteral("項目ボックスの中身");
inline const QString kCommand3 = QStringLiteral("書き込む");
// Two ideographic spaces after "ください", thirteen after "）": three lines at the width.
inline const QString kLabel2 = QStringLiteral(
    "項目内容を書き込んでください　　（１０個まで）　　　　　　　　　　　　　"
    "また、リスト項目をダブルクリックすると削除します");
inline const QString kCommand4 = QStringLiteral("全削除");
inline const QString kLabel4 = QStringLiteral("スタート時の項目ボックスの数");
inline const QString kText1 = QStringLiteral("5");
inline const QString kCheck1 = QStringLiteral("今年はうるう年");
inline const QString kLabel5 = QStringLiteral("目標");
inline const QString kPeriodDay = QStringLiteral("１日");
inline const QString kPeriodMonth = QStringLiteral("月");
inline const QString kPeriodYear = QStringLiteral("１年");
inline const QString kLabel6 = QStringLiteral("の");
inline const QString kLabel7 = QStringLiteral("は");
inline const QString kWithin = QStringLiteral("以内におさえるぞ！");
inline const QString kYen = QStringLiteral("円");
inline const QString kLabel9 = QStringLiteral("〆日");
inline const QString kText5 = QStringLiteral("20");
inline const QString kLabel10 = QStringLiteral("日");
inline const QString kLabel11 = QStringLiteral("通貨");
inline const QString kDollar = QStringLiteral("＄");
inline const QString kYenSign = QStringLiteral("￥");
inline const QString kCommand1 = QStringLiteral("更新＆ＯＫ");
inline const QString kCommand2 = QStringLiteral("キャンセル");

inline const QString kUsedMoney = form1::kAllSpending;
inline const QString kNewCategory1 = QStringLiteral("食費");
inline const QString kNewCategory2 = QStringLiteral("光熱費");
inline const QString kCategoryHint = QStringLiteral("項目内容");  // main Combo1's text after OK

inline const QString kErrorTitle = QStringLiteral("エラー");
inline const QString kBadNameCharacter = QStringLiteral("それはファイル名に使えない文字です");
inline const QString kNoName = QStringLiteral("ファイル名を入れて下さい");
inline const QString kNoTarget = QStringLiteral("目標を入れて下さい");
inline const QString kNoCategory = QStringLiteral("項目を一つ以上入れて下さい");
inline const QString kBadStartRows =
    QStringLiteral("スタート時の項目ボックスの数は0から10までの数を入れて下さい");
// A carriage return alone between the two lines.
inline const QString kListFull =
    QStringLiteral("これ以上データは入りません\r必要ないものを削除してください");
// Shown with the file name and the reason when the startup file cannot be written.
inline const QString kStartupNotWritten = QStringLiteral("「%1」に書き込めませんでした。\r\n%2");

// --- Colours ---
inline const QColor kGrey = QColor(224, 224, 224);
inline const QColor kWhite = QColor(255, 255, 255);

// --- Limits ---
inline constexpr int kAmountTyped = 6;      // Text2
inline constexpr int kClosingDayTyped = 2;  // Text5
inline constexpr double kMaxStartRows = 10;
inline constexpr double kMinClosingDay = 2;
inline constexpr double kMaxClosingDay = 28;

// A category name as the ledger settings file can hold it: a double quote would end its
// quoted field, so it becomes ” (U+201D).
QString StorableCategoryName(QString name);

// The file-name box's text with the characters a ledger name cannot hold taken out: a
// double quote becomes ” (U+201D), the other ten and control characters are removed.
QString CleanLedgerName(QString name);

// True for the eleven characters the file-name box refuses.
bool IsNameForbidden(QChar c);

}  // namespace form2

class Form2 : public QDialog {
    Q_OBJECT

  public:
    Form2(Form1& main, ledger::Module1& state, QWidget* parent = nullptr);
    ~Form2() override;

    Form1& Main;         // the main window
    ledger::Module1& M;  // the shared state block

    // --- Controls (objectNames as the members) ---
    QLabel* Label1 = nullptr;
    QLineEdit* Text3 = nullptr;   // ledger name
    QCheckBox* Check2 = nullptr;  // auto-load
    QFrame* Line1 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Text4 = nullptr;       // category name to add
    QPushButton* Command3 = nullptr;  // 書き込む
    QListWidget* List1 = nullptr;     // the category list
    QLabel* Label2 = nullptr;
    QPushButton* Command4 = nullptr;  // 全削除
    QFrame* Line2 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Text1 = nullptr;   // rows at start
    QCheckBox* Check1 = nullptr;  // leap year
    QFrame* Line3 = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* Combo1 = nullptr;  // target period
    QLabel* Label6 = nullptr;
    QComboBox* Combo2 = nullptr;  // target item: the categories, then 使ったお金
    QLabel* Label7 = nullptr;
    QLineEdit* Text2 = nullptr;  // target amount
    QLabel* Label8 = nullptr;    // currency word + 以内におさえるぞ！
    QFrame* Line4 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* Text5 = nullptr;  // closing day
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QComboBox* Combo3 = nullptr;      // currency word
    QPushButton* Command1 = nullptr;  // 更新＆ＯＫ
    QPushButton* Command2 = nullptr;  // キャンセル

    // --- Events ---
    void Form_Load();
    void Combo1_Click(int index);
    void Combo2_Click(int index);
    void Text2_LostFocus();
    void Combo3_Change();
    void Combo3_Click();
    void Text1_Change();
    void Text5_Change();
    bool Text3_KeyPress(QKeyEvent* event);  // true when the key is swallowed
    void Command1_Click();
    void Command2_Click();

    // --- Category list editing ---
    bool Text4_KeyPress(QKeyEvent* event);  // true when the key is swallowed
    void Command3_Click();
    void Command4_Click();
    void List1_Click();
    void List1_DblClick();

    // The main window's target line from the target settings and Combo2.
    void UpdateTargetLine();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void BuildWindow();
    QComboBox* MakeCombo(const QString& name, const QRect& geometry);
    void UpdateCurrency();
    void TakeTypedAmount();  // the amount typed in Text2, when it has not been taken yet
    bool CheckBeforeConfirm();
    int SelectedCategory() const;  // the selected row of List1, -1 when none

    bool committingComboText_ = false;  // a combo's own pick after typing is no pick
};
