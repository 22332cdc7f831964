// The import window's table: a model over the statement's transactions (no widget per
// row, so a statement of thousands of lines opens at once) and the delegate whose combo
// box chooses a row's category.
#pragma once

#include <QAbstractTableModel>
#include <QComboBox>
#include <QStyledItemDelegate>
#include <string>
#include <vector>

#include "ledger/ImportIntoDays.h"
#include "statements/Statement.h"

namespace imports {

enum Column { Include = 0, Date, Description, Amount, Category, State, ColumnCount };

// Whether a transaction can be imported at all: not an unreadable line, not another year's.
bool canInclude(const statements::Transaction& t);

// "2026/03/05".
QString dateText(const statements::Date& date);

class TransactionModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    TransactionModel(const std::vector<std::string>& categories, QObject* parent);

    // Shows the transactions (kept by the window); the rows to import are included.
    void setTransactions(std::vector<statements::Transaction>* transactions);
    bool isIncluded(int row) const { return included.at(static_cast<std::size_t>(row)); }
    // Where each row would go, from the ledger's plan (None for a row not planned).
    void setMisses(std::vector<ledger::ImportMiss> misses);
    ledger::ImportMiss missOf(int row) const { return misses.at(static_cast<std::size_t>(row)); }
    // The rows' categories changed outside the table (rules applied).
    void categoriesChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  signals:
    void categoryChosen(int row);  // by the person, through the table
    void inclusionChanged(int row);

  private:
    QString stateText(int row) const;

    std::vector<QString> categoryNames;
    std::vector<statements::Transaction>* rows = nullptr;
    std::vector<bool> included;
    std::vector<ledger::ImportMiss> misses;
};

// The category column's editor: a combo box of （未定） and the ledger's categories. A
// pick in its open list is taken at once; arrows in the closed box step through the
// categories, and Enter, Tab or leaving the cell take the one shown.
class CategoryDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    CategoryDelegate(const std::vector<std::string>& categories, QObject* parent);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

  private:
    QStringList names;
};

// The combo box of the delegate: tells whether its list was open when an entry was picked.
class CategoryBox : public QComboBox {
    Q_OBJECT

  public:
    using QComboBox::QComboBox;
    void showPopup() override;
    bool listWasOpen = false;  // from its list's opening to the next key in the closed box

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace imports
