// The import window 明細の取り込み: a statement already read, shown as understood (its
// layout, encoding, counts, date span and every transaction with its category and state),
// the columns to choose where no known layout fits, and the categories with the rules that
// gave them. The person includes or leaves out rows (an 取り込み済み or 除外 row may be
// included: a refund then counts as a negative amount), chooses the categories the rules
// left open (each choice offers a rule for next time) and views, edits and removes the
// rules. 取り込む, enabled once every included row has a category, emits the chosen
// transactions with the rules and column mappings as they now are, and closes; キャンセル
// changes nothing.
//
// The window does not touch the ledger: where each transaction would go is asked through
// ImportInput::plan, so rows that do not fit on their day show it before anything is
// added. Deleted when closed. Controls are public so that tests find them; each carries its
// objectName.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "import/TransactionTable.h"
#include "ledger/ImportIntoDays.h"
#include "statements/Fingerprints.h"
#include "statements/Mapping.h"
#include "statements/Rules.h"
#include "statements/Statement.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableView;
class QTableWidget;

namespace imports {

// Where each chosen transaction would go in the ledger, in order (ledger::planImport on
// the open ledger); an empty function takes every transaction as fitting.
using ImportPlan =
    std::function<std::vector<ledger::ImportPlacement>(const std::vector<ledger::ImportEntry>&)>;

struct ImportInput {
    std::string bytes;                    // the file's bytes, read again for a column choice
    statements::Statement statement;      // as read from them (statements::readStatement)
    std::vector<std::string> categories;  // the ledger's category names, number n is [n - 1]
    int ledgerYear = 0;
    statements::CategoryRules rules;
    statements::MappingMemory mappings;
    statements::FingerprintSet imported;  // what was imported before, for a new reading
    ImportPlan plan;
};

// One transaction to add: ledger::ImportEntry of its date, category and amount, and the
// fingerprint to remember it by.
struct ChosenTransaction {
    statements::Date date;
    int category = 0;      // 1..the number of categories
    long long amount = 0;  // whole yen; a refund is negative
    std::string fingerprint;
    ledger::ImportEntry entry() const { return {date.month, date.day, category, amount}; }
};

struct ImportChoice {
    std::vector<ChosenTransaction> transactions;  // included, with a category, fitting
    statements::CategoryRules rules;              // as the window leaves them
    statements::MappingMemory mappings;           // with the column choice remembered
    std::string layoutId;                         // the layout read with
};

// The entries of the chosen transactions, for ledger::importIntoDays.
std::vector<ledger::ImportEntry> entriesOf(const std::vector<ChosenTransaction>& chosen);

}  // namespace imports

class ImportWindow : public QDialog {
    Q_OBJECT

  public:
    explicit ImportWindow(imports::ImportInput input, QWidget* parent = nullptr);

    const statements::Statement& statement() const { return input.statement; }
    const statements::CategoryRules& rules() const { return input.rules; }
    const statements::MappingMemory& mappings() const { return input.mappings; }
    // What 取り込む would emit now.
    imports::ImportChoice currentChoice() const;

    // --- The file as understood ---
    QLabel* layoutLabel = nullptr;    // "importLayout": the preset's name or 列を指定
    QLabel* encodingLabel = nullptr;  // "importEncoding"
    QLabel* countsLabel = nullptr;    // "importCounts"
    QLabel* spanLabel = nullptr;      // "importSpan": the first and last date
    QTableView* table = nullptr;      // "importTable": one row per transaction
    imports::TransactionModel* model = nullptr;

    // --- Columns, where no known layout fits ---
    QGroupBox* columnBox = nullptr;           // "columnChoice"
    QTableWidget* rawRows = nullptr;          // "rawRows": the first records as they are
    QComboBox* dateColumn = nullptr;          // "dateColumn"
    QComboBox* descriptionColumn = nullptr;   // "descriptionColumn"
    QComboBox* amountColumn = nullptr;        // "amountColumn"
    QComboBox* spendingColumn = nullptr;      // "spendingColumn"
    QComboBox* incomeColumn = nullptr;        // "incomeColumn"
    QComboBox* categoryColumn = nullptr;      // "fileCategoryColumn"
    QSpinBox* headerRows = nullptr;           // "headerRows"
    QComboBox* dateOrder = nullptr;           // "dateOrder"
    QCheckBox* negativeIsSpending = nullptr;  // "negativeIsSpending"
    QPushButton* rereadButton = nullptr;      // "rereadButton": この指定で読み直す
    QLabel* columnProblem = nullptr;          // "columnProblem": why the choice did not read

    // --- Categories ---
    QPushButton* ruleOffer = nullptr;  // "ruleOffer": 今後『…』を含むものは…にする
    QGroupBox* ruleBox = nullptr;      // "ruleBox": 項目の決め方
    QListWidget* ruleList = nullptr;   // "ruleList": the rules in the order they are tried
    QComboBox* ruleMatch = nullptr;  // "ruleMatch": を含む / で始まる / ファイルの項目
    QLineEdit* ruleText = nullptr;   // "ruleText"
    QComboBox* ruleCategory = nullptr;        // "ruleCategory"
    QPushButton* changeRuleButton = nullptr;  // "changeRuleButton": 変更
    QPushButton* removeRuleButton = nullptr;  // "removeRuleButton": 削除

    QLabel* hintLabel = nullptr;          // "importHint": what 取り込む would do, or what waits
    QPushButton* importButton = nullptr;  // "importButton": 取り込む
    QPushButton* cancelButton = nullptr;  // "cancelImportButton": キャンセル

  signals:
    // 取り込む: the window closes after it.
    void importChosen(const imports::ImportChoice& choice);

  private:
    QWidget* buildColumnBox();
    QWidget* buildRuleBox();
    void showStatement();
    void replan();
    void updateImportButton();
    void fillColumnChoice(const statements::ColumnMapping& mapping);
    statements::ColumnMapping chosenMapping() const;
    void rereadWithColumns();
    void offerRule(int row);
    void takeOfferedRule();
    void showRules();
    void showChosenRule();
    void changeChosenRule();
    void removeChosenRule();
    void applyRules();
    void importChosenRows();

    imports::ImportInput input;
    // The rule the offer stands for.
    bool offerIsFileCategory = false;
    std::string offerText;
    std::string offerCategory;
};
