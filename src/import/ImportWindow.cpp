// The window's building, the file as understood, the plan and 取り込む.
#include "import/ImportWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "import/ImportTexts.h"
#include "platform/Fonts.h"
#include "platform/Text.h"

using platform::fromUtf8;
using statements::RowState;

namespace {

QLabel* namedLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

constexpr int kColumnPadding = 18;  // pixels beside a column's widest expected text

}  // namespace

namespace imports {

std::vector<ledger::ImportEntry> entriesOf(const std::vector<ChosenTransaction>& chosen) {
    std::vector<ledger::ImportEntry> entries;
    entries.reserve(chosen.size());
    for (const ChosenTransaction& c : chosen) entries.push_back(c.entry());
    return entries;
}

}  // namespace imports

ImportWindow::ImportWindow(imports::ImportInput given, QWidget* parent)
    : QDialog(parent), input(std::move(given)) {
    setObjectName(QStringLiteral("importWindow"));
    setWindowTitle(imports::kTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(platform::defaultFont());

    layoutLabel = namedLabel(QStringLiteral("importLayout"), this);
    encodingLabel = namedLabel(QStringLiteral("importEncoding"), this);
    countsLabel = namedLabel(QStringLiteral("importCounts"), this);
    spanLabel = namedLabel(QStringLiteral("importSpan"), this);
    auto* left = new QFormLayout;
    left->addRow(imports::kLayoutCaption, layoutLabel);
    left->addRow(imports::kCountsCaption, countsLabel);
    auto* right = new QFormLayout;
    right->addRow(imports::kEncodingCaption, encodingLabel);
    right->addRow(imports::kSpanCaption, spanLabel);
    auto* understood = new QHBoxLayout;
    understood->addLayout(left, 3);
    understood->addLayout(right, 2);

    model = new imports::TransactionModel(input.categories, this);
    table = new QTableView(this);
    table->setObjectName(QStringLiteral("importTable"));
    table->setModel(model);
    table->setItemDelegateForColumn(imports::Category,
                                    new imports::CategoryDelegate(input.categories, table));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::SelectedClicked);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    // Rows of one height and columns of set widths: nothing is measured row by row.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    const QFontMetrics metrics = fontMetrics();
    int widestCategory = metrics.horizontalAdvance(imports::kNoCategory);
    for (const std::string& name : input.categories)
        widestCategory = std::max(widestCategory, metrics.horizontalAdvance(fromUtf8(name)));
    table->setColumnWidth(imports::Include,
                          metrics.horizontalAdvance(imports::kIncludeColumn) + kColumnPadding);
    table->setColumnWidth(imports::Date,
                          metrics.horizontalAdvance(QStringLiteral("2026/03/05")) + kColumnPadding);
    table->setColumnWidth(imports::Description,
                          metrics.horizontalAdvance(QString(14, QChar(0x3042))));
    table->setColumnWidth(imports::Amount,
                          metrics.horizontalAdvance(QStringLiteral("-1,234,567")) + kColumnPadding);
    table->setColumnWidth(imports::Category, widestCategory + 2 * kColumnPadding);
    table->horizontalHeader()->setStretchLastSection(true);

    ruleOffer = new QPushButton(this);
    ruleOffer->setObjectName(QStringLiteral("ruleOffer"));
    ruleOffer->hide();

    hintLabel = namedLabel(QStringLiteral("importHint"), this);
    importButton = new QPushButton(imports::kImport, this);
    importButton->setObjectName(QStringLiteral("importButton"));
    importButton->setDefault(true);
    cancelButton = new QPushButton(imports::kCancel, this);
    cancelButton->setObjectName(QStringLiteral("cancelImportButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hintLabel, 1);
    buttons->addWidget(importButton);
    buttons->addWidget(cancelButton);

    auto* offerLine = new QHBoxLayout;
    offerLine->addWidget(ruleOffer);
    offerLine->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(understood);
    layout->addWidget(buildColumnBox());
    layout->addWidget(table, 1);
    layout->addLayout(offerLine);
    layout->addWidget(buildRuleBox());
    layout->addLayout(buttons);
    resize(820, 640);

    connect(model, &imports::TransactionModel::inclusionChanged, this, [this] { replan(); });
    connect(model, &imports::TransactionModel::categoryChosen, this, [this](int row) {
        replan();
        offerRule(row);
    });
    connect(ruleOffer, &QPushButton::clicked, this, [this] { takeOfferedRule(); });
    connect(importButton, &QPushButton::clicked, this, [this] { importChosenRows(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });

    const statements::Statement& s = input.statement;
    const bool generic = s.needsMapping || s.layoutId == "generic";
    columnBox->setVisible(generic);
    if (generic) {
        const statements::ColumnMapping* known = input.mappings.find(s.shapeKey);
        fillColumnChoice(known ? *known : statements::guessMapping(s.firstRecords));
        // A first guess that reads is shown at once; the person corrects it.
        if (s.needsMapping && statements::isComplete(chosenMapping())) rereadWithColumns();
    }
    showRules();
    showStatement();
    table->setFocus();
}

void ImportWindow::showStatement() {
    const statements::Statement& s = input.statement;
    layoutLabel->setText(s.layoutName.empty() ? imports::kColumnsTitle : fromUtf8(s.layoutName));
    encodingLabel->setText(fromUtf8(statements::encodingName(s.encoding)));
    const statements::StatementSummary summary = statements::summarize(s);
    countsLabel->setText(summary.unreadable > 0
                             ? imports::kCountsWithUnreadable.arg(summary.transactions)
                                   .arg(summary.toImport)
                                   .arg(summary.unreadable)
                             : imports::kCounts.arg(summary.transactions).arg(summary.toImport));
    spanLabel->setText(summary.first.month == 0
                           ? imports::kNoSpan
                           : imports::kSpan.arg(imports::dateText(summary.first),
                                                imports::dateText(summary.last)));
    model->setTransactions(&input.statement.transactions);
    if (model->rowCount() > 0) table->setCurrentIndex(model->index(0, imports::Category));
    replan();
}

void ImportWindow::replan() {
    const auto& rows = input.statement.transactions;
    std::vector<ledger::ImportEntry> entries;
    std::vector<int> planned;  // the row of each entry
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!model->isIncluded(static_cast<int>(i)) || rows[i].category == 0) continue;
        entries.push_back({rows[i].date.month, rows[i].date.day, rows[i].category, rows[i].amount});
        planned.push_back(static_cast<int>(i));
    }
    std::vector<ledger::ImportMiss> misses(rows.size(), ledger::ImportMiss::None);
    if (input.plan && !entries.empty()) {
        const std::vector<ledger::ImportPlacement> placements = input.plan(entries);
        for (std::size_t k = 0; k < placements.size() && k < planned.size(); ++k)
            misses[static_cast<std::size_t>(planned[k])] = placements[k].miss;
    }
    model->setMisses(std::move(misses));
    updateImportButton();
}

void ImportWindow::updateImportButton() {
    const auto& rows = input.statement.transactions;
    int waiting = 0, fitting = 0, notFitting = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        if (!model->isIncluded(row)) continue;
        if (rows[i].category == 0) {
            ++waiting;
        } else if (model->missOf(row) != ledger::ImportMiss::None) {
            ++notFitting;
        } else {
            ++fitting;
        }
    }
    importButton->setEnabled(waiting == 0 && fitting > 0);
    if (!input.statement.ok) {
        hintLabel->setText(fromUtf8(input.statement.problem));
    } else if (waiting > 0) {
        hintLabel->setText(imports::kWaitingForCategory.arg(waiting));
    } else if (fitting == 0) {
        hintLabel->setText(imports::kNothingToImport);
    } else if (notFitting > 0) {
        hintLabel->setText(imports::kWillImportSomeDoNotFit.arg(fitting).arg(notFitting));
    } else {
        hintLabel->setText(imports::kWillImport.arg(fitting));
    }
}

imports::ImportChoice ImportWindow::currentChoice() const {
    imports::ImportChoice choice;
    const auto& rows = input.statement.transactions;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        if (!model->isIncluded(row) || rows[i].category == 0) continue;
        if (model->missOf(row) != ledger::ImportMiss::None) continue;
        choice.transactions.push_back(
            {rows[i].date, rows[i].category, rows[i].amount, rows[i].fingerprint});
    }
    choice.rules = input.rules;
    choice.mappings = input.mappings;
    choice.layoutId = input.statement.layoutId;
    return choice;
}

void ImportWindow::importChosenRows() {
    if (!importButton->isEnabled()) return;
    const imports::ImportChoice choice = currentChoice();
    accept();  // closed before the ledger takes it, which may ask questions
    emit importChosen(choice);
}
