// Categories: the rule offered when the person chooses a row's category, and the list of
// rules to view, edit and remove. A change of the rules gives every row the person did not
// choose its category again.
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "import/ImportTexts.h"
#include "import/ImportWindow.h"
#include "platform/Text.h"

using platform::fromUtf8;
using platform::toUtf8;

namespace {

constexpr int kRuleRowsShown = 4;

enum RuleKind { Contains = 0, StartsWith = 1, FileCategory = 2 };

// The description's distinctive part: its text up to the first space (ideographic or
// not), or the whole.
QString distinctivePart(const QString& description) {
    const QString text = description.trimmed();
    const qsizetype space = text.indexOf(QRegularExpression(QStringLiteral("[ \\x{3000}]")));
    return space > 0 ? text.left(space) : text;
}

}  // namespace

QWidget* ImportWindow::buildRuleBox() {
    ruleBox = new QGroupBox(imports::kRulesTitle, this);
    ruleBox->setObjectName(QStringLiteral("ruleBox"));
    ruleList = new QListWidget(ruleBox);
    ruleList->setObjectName(QStringLiteral("ruleList"));
    ruleList->setFixedHeight(fontMetrics().height() * kRuleRowsShown + 12);
    ruleMatch = new QComboBox(ruleBox);
    ruleMatch->setObjectName(QStringLiteral("ruleMatch"));
    ruleMatch->addItems(
        {imports::kMatchContains, imports::kMatchStartsWith, imports::kMatchFileCategory});
    ruleText = new QLineEdit(ruleBox);
    ruleText->setObjectName(QStringLiteral("ruleText"));
    ruleCategory = new QComboBox(ruleBox);
    ruleCategory->setObjectName(QStringLiteral("ruleCategory"));
    for (const std::string& name : input.categories) ruleCategory->addItem(fromUtf8(name));
    changeRuleButton = new QPushButton(imports::kChangeRule, ruleBox);
    changeRuleButton->setObjectName(QStringLiteral("changeRuleButton"));
    removeRuleButton = new QPushButton(imports::kRemoveRule, ruleBox);
    removeRuleButton->setObjectName(QStringLiteral("removeRuleButton"));

    auto* editLine = new QHBoxLayout;
    editLine->addWidget(ruleText, 1);
    editLine->addWidget(ruleMatch);
    editLine->addWidget(ruleCategory);
    editLine->addWidget(changeRuleButton);
    editLine->addWidget(removeRuleButton);
    auto* layout = new QVBoxLayout(ruleBox);
    layout->addWidget(ruleList);
    layout->addLayout(editLine);

    connect(ruleList, &QListWidget::currentRowChanged, this, [this] { showChosenRule(); });
    connect(changeRuleButton, &QPushButton::clicked, this, [this] { changeChosenRule(); });
    connect(removeRuleButton, &QPushButton::clicked, this, [this] { removeChosenRule(); });
    return ruleBox;
}

void ImportWindow::offerRule(int row) {
    const statements::Transaction& t = input.statement.transactions[static_cast<std::size_t>(row)];
    ruleOffer->hide();
    if (t.category < 1 || t.category > static_cast<int>(input.categories.size())) return;
    offerCategory = input.categories[static_cast<std::size_t>(t.category - 1)];
    const QString category = fromUtf8(offerCategory);
    const std::string& fileLevel = !t.fileSubcategory.empty() ? t.fileSubcategory : t.fileCategory;
    offerIsFileCategory = !fileLevel.empty();
    if (offerIsFileCategory) {
        offerText = fileLevel;
        ruleOffer->setText(imports::kOfferFileCategory.arg(fromUtf8(offerText), category));
    } else {
        const QString part = distinctivePart(fromUtf8(t.description));
        if (part.isEmpty()) return;
        offerText = toUtf8(part);
        ruleOffer->setText(imports::kOfferContains.arg(part, category));
    }
    ruleOffer->show();
}

void ImportWindow::takeOfferedRule() {
    if (offerIsFileCategory) {
        statements::rememberFileCategory(input.rules, offerText, offerCategory);
    } else {
        statements::rememberDescriptionRule(
            input.rules, {statements::TextMatch::Contains, offerText, offerCategory});
    }
    ruleOffer->hide();
    applyRules();
}

void ImportWindow::showRules() {
    const int chosen = ruleList->currentRow();
    ruleList->clear();
    for (const statements::CategoryMapping& m : input.rules.fileCategories)
        ruleList->addItem(
            imports::kRuleFileCategory.arg(fromUtf8(m.fileCategory), fromUtf8(m.ledgerCategory)));
    for (const statements::DescriptionRule& r : input.rules.descriptions) {
        const QString& form = r.match == statements::TextMatch::StartsWith
                                  ? imports::kRuleStartsWith
                                  : imports::kRuleContains;
        ruleList->addItem(form.arg(fromUtf8(r.text), fromUtf8(r.ledgerCategory)));
    }
    const bool any = ruleList->count() > 0;
    if (!any) {
        auto* none = new QListWidgetItem(imports::kNoRules, ruleList);
        none->setFlags(Qt::NoItemFlags);
    }
    if (any) ruleList->setCurrentRow(std::min(std::max(chosen, 0), ruleList->count() - 1));
    showChosenRule();
}

void ImportWindow::showChosenRule() {
    const int row = ruleList->currentRow();
    const int files = static_cast<int>(input.rules.fileCategories.size());
    const int all = files + static_cast<int>(input.rules.descriptions.size());
    const bool chosen = row >= 0 && row < all;
    changeRuleButton->setEnabled(chosen);
    removeRuleButton->setEnabled(chosen);
    if (!chosen) return;
    std::string text, category;
    int kind = FileCategory;
    if (row < files) {
        text = input.rules.fileCategories[static_cast<std::size_t>(row)].fileCategory;
        category = input.rules.fileCategories[static_cast<std::size_t>(row)].ledgerCategory;
    } else {
        const statements::DescriptionRule& r =
            input.rules.descriptions[static_cast<std::size_t>(row - files)];
        text = r.text;
        category = r.ledgerCategory;
        kind = r.match == statements::TextMatch::StartsWith ? StartsWith : Contains;
    }
    ruleText->setText(fromUtf8(text));
    ruleMatch->setCurrentIndex(kind);
    ruleCategory->setCurrentIndex(ruleCategory->findText(fromUtf8(category)));
}

void ImportWindow::changeChosenRule() {
    const int row = ruleList->currentRow();
    const int files = static_cast<int>(input.rules.fileCategories.size());
    const std::string text = toUtf8(ruleText->text().trimmed());
    const std::string category = toUtf8(ruleCategory->currentText());
    if (row < 0 || text.empty() || category.empty()) return;
    auto& mappings = input.rules.fileCategories;
    auto& descriptions = input.rules.descriptions;
    const int kind = ruleMatch->currentIndex();
    const bool wasFile = row < files;
    // Kept in its place when it stays of its kind; else first of the other kind.
    if (kind == FileCategory) {
        if (wasFile) {
            mappings[static_cast<std::size_t>(row)] = {text, category};
        } else {
            descriptions.erase(descriptions.begin() + (row - files));
            statements::rememberFileCategory(input.rules, text, category);
        }
    } else {
        const statements::DescriptionRule rule{kind == StartsWith
                                                   ? statements::TextMatch::StartsWith
                                                   : statements::TextMatch::Contains,
                                               text, category};
        if (wasFile) {
            mappings.erase(mappings.begin() + row);
            statements::rememberDescriptionRule(input.rules, rule);
        } else {
            descriptions[static_cast<std::size_t>(row - files)] = rule;
        }
    }
    applyRules();
}

void ImportWindow::removeChosenRule() {
    const int row = ruleList->currentRow();
    const int files = static_cast<int>(input.rules.fileCategories.size());
    const int all = files + static_cast<int>(input.rules.descriptions.size());
    if (row < 0 || row >= all) return;
    if (row < files) {
        input.rules.fileCategories.erase(input.rules.fileCategories.begin() + row);
    } else {
        input.rules.descriptions.erase(input.rules.descriptions.begin() + (row - files));
    }
    applyRules();
}

void ImportWindow::applyRules() {
    statements::applyRules(input.statement, input.categories, input.rules);
    model->categoriesChanged();
    showRules();
    replan();
}
