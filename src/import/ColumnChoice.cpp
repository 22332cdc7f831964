// Columns, where no known layout fits: the first records as they are, which column is
// what, and the statement read again with that choice, remembered for files that look the
// same.
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "import/ImportTexts.h"
#include "import/ImportWindow.h"
#include "platform/Text.h"

using platform::fromUtf8;

namespace {

constexpr int kRawRowsShown = 6;  // rows of the raw table in view; it scrolls to the rest

QComboBox* namedCombo(const QString& name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}

// The column a combo box names: its item's data, -1 for （なし）.
int columnOf(const QComboBox* box) { return box->currentData().toInt(); }

void chooseColumn(QComboBox* box, int column) {
    const int at = box->findData(column);
    box->setCurrentIndex(at >= 0 ? at : 0);
}

}  // namespace

QWidget* ImportWindow::buildColumnBox() {
    columnBox = new QGroupBox(imports::kColumnsTitle, this);
    columnBox->setObjectName(QStringLiteral("columnChoice"));
    auto* hint = new QLabel(imports::kColumnsHint, columnBox);

    rawRows = new QTableWidget(columnBox);
    rawRows->setObjectName(QStringLiteral("rawRows"));
    rawRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rawRows->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    rawRows->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    rawRows->setFixedHeight((fontMetrics().height() + 6) * (kRawRowsShown + 1) + 4);

    dateColumn = namedCombo(QStringLiteral("dateColumn"), columnBox);
    descriptionColumn = namedCombo(QStringLiteral("descriptionColumn"), columnBox);
    amountColumn = namedCombo(QStringLiteral("amountColumn"), columnBox);
    spendingColumn = namedCombo(QStringLiteral("spendingColumn"), columnBox);
    incomeColumn = namedCombo(QStringLiteral("incomeColumn"), columnBox);
    categoryColumn = namedCombo(QStringLiteral("fileCategoryColumn"), columnBox);
    headerRows = new QSpinBox(columnBox);
    headerRows->setObjectName(QStringLiteral("headerRows"));
    dateOrder = namedCombo(QStringLiteral("dateOrder"), columnBox);
    dateOrder->addItem(imports::kYearMonthDay,
                       static_cast<int>(statements::DateOrder::YearMonthDay));
    dateOrder->addItem(imports::kMonthDayYear,
                       static_cast<int>(statements::DateOrder::MonthDayYear));
    dateOrder->addItem(imports::kDayMonthYear,
                       static_cast<int>(statements::DateOrder::DayMonthYear));
    negativeIsSpending = new QCheckBox(imports::kNegativeIsSpending, columnBox);
    negativeIsSpending->setObjectName(QStringLiteral("negativeIsSpending"));
    rereadButton = new QPushButton(imports::kReread, columnBox);
    rereadButton->setObjectName(QStringLiteral("rereadButton"));
    columnProblem = new QLabel(columnBox);
    columnProblem->setObjectName(QStringLiteral("columnProblem"));
    columnProblem->setWordWrap(true);
    columnProblem->setStyleSheet(QStringLiteral("color: #c00000"));

    auto* first = new QFormLayout;
    first->addRow(imports::kDateColumnCaption, dateColumn);
    first->addRow(imports::kDescriptionColumnCaption, descriptionColumn);
    first->addRow(imports::kFileCategoryColumnCaption, categoryColumn);
    auto* second = new QFormLayout;
    second->addRow(imports::kAmountColumnCaption, amountColumn);
    second->addRow(imports::kSpendingColumnCaption, spendingColumn);
    second->addRow(imports::kIncomeColumnCaption, incomeColumn);
    auto* third = new QFormLayout;
    third->addRow(imports::kHeaderRowsCaption, headerRows);
    third->addRow(imports::kDateOrderCaption, dateOrder);
    third->addRow(negativeIsSpending);
    auto* choices = new QHBoxLayout;
    choices->addLayout(first);
    choices->addLayout(second);
    choices->addLayout(third);
    auto* reread = new QHBoxLayout;
    reread->addWidget(columnProblem, 1);
    reread->addWidget(rereadButton);

    auto* layout = new QVBoxLayout(columnBox);
    layout->addWidget(hint);
    layout->addWidget(rawRows);
    layout->addLayout(choices);
    layout->addLayout(reread);

    connect(rereadButton, &QPushButton::clicked, this, [this] { rereadWithColumns(); });
    return columnBox;
}

void ImportWindow::fillColumnChoice(const statements::ColumnMapping& mapping) {
    const std::vector<statements::CsvRecord>& records = input.statement.firstRecords;
    int columns = 0;
    for (const statements::CsvRecord& r : records)
        columns = std::max(columns, static_cast<int>(r.fields.size()));
    rawRows->setRowCount(static_cast<int>(records.size()));
    rawRows->setColumnCount(columns);
    QStringList numbers;
    for (int c = 0; c < columns; ++c) numbers << QString::number(c + 1);
    rawRows->setHorizontalHeaderLabels(numbers);
    for (int r = 0; r < static_cast<int>(records.size()); ++r) {
        const auto& fields = records[static_cast<std::size_t>(r)].fields;
        for (int c = 0; c < static_cast<int>(fields.size()); ++c)
            rawRows->setItem(r, c,
                             new QTableWidgetItem(fromUtf8(fields[static_cast<std::size_t>(c)])));
    }
    rawRows->resizeColumnsToContents();

    // Each column by its number and the text above the first transaction (its header), or
    // the first transaction's own.
    const std::size_t sampleRow = mapping.headerRows > 0 ? mapping.headerRows - 1 : 0;
    for (QComboBox* box : {dateColumn, descriptionColumn, amountColumn, spendingColumn,
                           incomeColumn, categoryColumn}) {
        box->clear();
        box->addItem(imports::kNoColumn, -1);
        for (int c = 0; c < columns; ++c) {
            QString sample;
            if (sampleRow < records.size() &&
                c < static_cast<int>(records[sampleRow].fields.size()))
                sample = fromUtf8(records[sampleRow].fields[static_cast<std::size_t>(c)]).trimmed();
            box->addItem(sample.isEmpty() ? imports::kColumnItemEmpty.arg(c + 1)
                                          : imports::kColumnItem.arg(c + 1).arg(sample),
                         c);
        }
    }
    chooseColumn(dateColumn, mapping.date);
    chooseColumn(descriptionColumn, mapping.description);
    chooseColumn(amountColumn, mapping.amount);
    chooseColumn(spendingColumn, mapping.spending);
    chooseColumn(incomeColumn, mapping.income);
    chooseColumn(categoryColumn, mapping.category);
    headerRows->setRange(0, std::max<int>(0, static_cast<int>(records.size())));
    headerRows->setValue(mapping.headerRows);
    dateOrder->setCurrentIndex(dateOrder->findData(static_cast<int>(mapping.dateOrder)));
    negativeIsSpending->setChecked(mapping.negativeIsSpending);
}

statements::ColumnMapping ImportWindow::chosenMapping() const {
    statements::ColumnMapping m;
    m.headerRows = headerRows->value();
    m.date = columnOf(dateColumn);
    m.description = columnOf(descriptionColumn);
    m.amount = columnOf(amountColumn);
    if (m.amount < 0) {
        m.spending = columnOf(spendingColumn);
        m.income = columnOf(incomeColumn);
    }
    m.category = columnOf(categoryColumn);
    m.dateOrder = static_cast<statements::DateOrder>(dateOrder->currentData().toInt());
    m.negativeIsSpending = m.amount >= 0 && negativeIsSpending->isChecked();
    return m;
}

void ImportWindow::rereadWithColumns() {
    const statements::ColumnMapping mapping = chosenMapping();
    statements::ReadOptions options;
    options.ledgerYear = input.ledgerYear;
    options.categories = &input.categories;
    options.rules = &input.rules;
    options.imported = &input.imported;
    options.mapping = &mapping;
    statements::Statement read = statements::readStatement(input.bytes, options);
    if (!read.ok) {
        columnProblem->setText(fromUtf8(read.problem));
        return;
    }
    columnProblem->clear();
    input.mappings.remember(read.shapeKey, mapping);
    input.statement = std::move(read);
    ruleOffer->hide();
    showStatement();
}
