#include "import/TransactionTable.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>

#include "import/ImportTexts.h"
#include "platform/Text.h"
#include "statements/Amounts.h"

using platform::fromUtf8;
using statements::RowState;

namespace imports {

bool canInclude(const statements::Transaction& t) {
    return t.state != RowState::Unreadable && t.state != RowState::OutsideYear;
}

QString dateText(const statements::Date& date) {
    return QStringLiteral("%1/%2/%3")
        .arg(date.year, 4, 10, QLatin1Char('0'))
        .arg(date.month, 2, 10, QLatin1Char('0'))
        .arg(date.day, 2, 10, QLatin1Char('0'));
}

TransactionModel::TransactionModel(const std::vector<std::string>& categories, QObject* parent)
    : QAbstractTableModel(parent) {
    for (const std::string& name : categories) categoryNames.push_back(fromUtf8(name));
}

void TransactionModel::setTransactions(std::vector<statements::Transaction>* transactions) {
    beginResetModel();
    rows = transactions;
    const std::size_t n = rows ? rows->size() : 0;
    included.assign(n, false);
    misses.assign(n, ledger::ImportMiss::None);
    for (std::size_t i = 0; i < n; ++i) included[i] = (*rows)[i].state == RowState::Import;
    endResetModel();
}

void TransactionModel::setMisses(std::vector<ledger::ImportMiss> newMisses) {
    newMisses.resize(included.size(), ledger::ImportMiss::None);
    if (newMisses == misses) return;
    misses = std::move(newMisses);
    if (!misses.empty()) emit dataChanged(index(0, State), index(rowCount() - 1, State));
}

void TransactionModel::categoriesChanged() {
    if (rowCount() > 0) emit dataChanged(index(0, Category), index(rowCount() - 1, Category));
}

int TransactionModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !rows ? 0 : static_cast<int>(rows->size());
}

int TransactionModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString TransactionModel::stateText(int row) const {
    const statements::Transaction& t = (*rows)[static_cast<std::size_t>(row)];
    const bool in = included[static_cast<std::size_t>(row)];
    const ledger::ImportMiss miss = misses[static_cast<std::size_t>(row)];
    if (in && miss != ledger::ImportMiss::None)
        return kDoesNotFit.arg(fromUtf8(ledger::importMissReason(miss)));
    QString reason = fromUtf8(t.reason);
    if (t.state == RowState::Unreadable)
        reason = fromUtf8(statements::problemText(t.line, t.reason));
    const QString state = fromUtf8(statements::stateName(t.state));
    if (in && t.state != RowState::Import) return kIncludedAnyway.arg(state);
    return reason.isEmpty() ? state : kStateWithReason.arg(state, reason);
}

QVariant TransactionModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !rows) return {};
    const int row = index.row();
    const statements::Transaction& t = (*rows)[static_cast<std::size_t>(row)];
    const bool in = included[static_cast<std::size_t>(row)];
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case Date:
                    return t.state == RowState::Unreadable ? QString() : dateText(t.date);
                case Description:
                    return fromUtf8(t.description);
                case Amount:
                    return t.state == RowState::Unreadable
                               ? QString()
                               : fromUtf8(statements::formatYen(t.amount));
                case Category:
                    if (!canInclude(t)) return QString();
                    if (t.category < 1 || t.category > static_cast<int>(categoryNames.size()))
                        return kNoCategory;
                    return categoryNames[static_cast<std::size_t>(t.category - 1)];
                case State:
                    return stateText(row);
            }
            return {};
        case Qt::ToolTipRole:  // a long reason or description shown whole
            if (index.column() == State || index.column() == Description)
                return data(index, Qt::DisplayRole);
            return {};
        case Qt::EditRole:
            if (index.column() == Category) return t.category;
            return data(index, Qt::DisplayRole);
        case Qt::CheckStateRole:
            if (index.column() == Include && canInclude(t)) return in ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::TextAlignmentRole:
            if (index.column() == Amount)
                return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
            return {};
        case Qt::ForegroundRole:
            if (!in) return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
            if (index.column() == State &&
                misses[static_cast<std::size_t>(row)] != ledger::ImportMiss::None)
                return QBrush(QColor(192, 0, 0));
            if (index.column() == Category && t.category == 0) return QBrush(QColor(192, 0, 0));
            return {};
    }
    return {};
}

QVariant TransactionModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    switch (section) {
        case Include:
            return kIncludeColumn;
        case Date:
            return kDateColumn;
        case Description:
            return kDescriptionColumn;
        case Amount:
            return kAmountColumn;
        case Category:
            return kCategoryColumn;
        case State:
            return kStateColumn;
    }
    return {};
}

Qt::ItemFlags TransactionModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || !rows) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const statements::Transaction& t = (*rows)[static_cast<std::size_t>(index.row())];
    if (!canInclude(t)) return f;
    if (index.column() == Include) f |= Qt::ItemIsUserCheckable;
    if (index.column() == Category) f |= Qt::ItemIsEditable;
    return f;
}

bool TransactionModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !rows) return false;
    const int row = index.row();
    statements::Transaction& t = (*rows)[static_cast<std::size_t>(row)];
    if (!canInclude(t)) return false;
    if (index.column() == Include && role == Qt::CheckStateRole) {
        const bool in = value.toInt() == Qt::Checked;
        if (included[static_cast<std::size_t>(row)] == in) return true;
        included[static_cast<std::size_t>(row)] = in;
        emit dataChanged(this->index(row, 0), this->index(row, ColumnCount - 1));
        emit inclusionChanged(row);
        return true;
    }
    if (index.column() == Category && role == Qt::EditRole) {
        const int category = value.toInt();
        if (category < 0 || category > static_cast<int>(categoryNames.size())) return false;
        t.category = category;
        t.categorySource = statements::CategorySource::Chosen;
        emit dataChanged(index, this->index(row, State));
        emit categoryChosen(row);
        return true;
    }
    return false;
}

CategoryDelegate::CategoryDelegate(const std::vector<std::string>& categories, QObject* parent)
    : QStyledItemDelegate(parent) {
    names << kNoCategory;
    for (const std::string& name : categories) names << fromUtf8(name);
}

QWidget* CategoryDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex&) const {
    auto* box = new CategoryBox(parent);
    box->setObjectName(QStringLiteral("categoryEditor"));
    box->addItems(names);
    box->setFrame(false);
    connect(box, &QComboBox::activated, this, [this, box] {
        if (!box->listWasOpen) return;
        box->listWasOpen = false;
        auto* self = const_cast<CategoryDelegate*>(this);
        emit self->commitData(box);
        emit self->closeEditor(box);
    });
    return box;
}

void CategoryDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    const int category = index.data(Qt::EditRole).toInt();
    box->setCurrentIndex(category >= 0 && category < names.size() ? category : 0);
}

void CategoryDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    const int category = static_cast<QComboBox*>(editor)->currentIndex();
    if (category == index.data(Qt::EditRole).toInt()) return;
    model->setData(index, category, Qt::EditRole);
}

void CategoryBox::showPopup() {
    listWasOpen = true;
    QComboBox::showPopup();
}

void CategoryBox::keyPressEvent(QKeyEvent* event) {
    listWasOpen = false;
    QComboBox::keyPressEvent(event);
}

}  // namespace imports
