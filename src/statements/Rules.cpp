#include "statements/Rules.h"

#include <algorithm>

#include "statements/Csv.h"
#include "statements/Dates.h"

namespace statements {
namespace {

constexpr std::string_view kRulesFormat = "mirutecho statement rules 1";
constexpr std::string_view kMapWord = "map";
constexpr std::string_view kContainsWord = "contains";
constexpr std::string_view kStartsWithWord = "startswith";

// Full-width letters and digits as ASCII, ASCII letters in lower case.
std::string folded(std::string_view text) {
    std::string out = halfWidth(trimmed(text));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The ledger's number of a category name, or 0.
int categoryNumber(const std::vector<std::string>& categories, std::string_view name) {
    name = trimmed(name);
    if (name.empty()) return 0;
    const auto found = std::find(categories.begin(), categories.end(), name);
    return found == categories.end() ? 0 : static_cast<int>(found - categories.begin()) + 1;
}

// The file's category levels, the more specific first.
std::vector<std::string_view> levels(const Transaction& t) {
    std::vector<std::string_view> out;
    for (std::string_view level :
         {std::string_view(t.fileSubcategory), std::string_view(t.fileCategory)})
        if (!trimmed(level).empty()) out.push_back(trimmed(level));
    return out;
}

// The rule against a description already folded.
bool matchesFolded(const DescriptionRule& rule, std::string_view target) {
    const std::string text = folded(rule.text);
    if (text.empty()) return false;
    return rule.match == TextMatch::StartsWith ? target.starts_with(text)
                                               : target.find(text) != std::string_view::npos;
}

}  // namespace

bool ruleMatches(const DescriptionRule& rule, std::string_view description) {
    return matchesFolded(rule, folded(description));
}

CategoryChoice chooseCategory(const Transaction& t, const std::vector<std::string>& categories,
                              const CategoryRules& rules) {
    for (std::string_view level : levels(t))
        if (const int n = categoryNumber(categories, level))
            return {n, CategorySource::FileCategory};
    for (std::string_view level : levels(t)) {
        for (const CategoryMapping& mapping : rules.fileCategories) {
            if (trimmed(mapping.fileCategory) != level) continue;
            if (const int n = categoryNumber(categories, mapping.ledgerCategory))
                return {n, CategorySource::RememberedTable};
        }
    }
    if (rules.descriptions.empty()) return {};
    const std::string description = folded(t.description);
    for (const DescriptionRule& rule : rules.descriptions) {
        if (!matchesFolded(rule, description)) continue;
        if (const int n = categoryNumber(categories, rule.ledgerCategory))
            return {n, CategorySource::DescriptionRule};
    }
    return {};
}

void applyRules(Statement& statement, const std::vector<std::string>& categories,
                const CategoryRules& rules) {
    for (Transaction& t : statement.transactions) {
        if (t.categorySource == CategorySource::Chosen) continue;
        const CategoryChoice choice = chooseCategory(t, categories, rules);
        t.category = choice.category;
        t.categorySource = choice.source;
    }
}

void rememberFileCategory(CategoryRules& rules, std::string_view fileCategory,
                          std::string_view ledgerCategory) {
    for (CategoryMapping& mapping : rules.fileCategories) {
        if (mapping.fileCategory == fileCategory) {
            mapping.ledgerCategory = ledgerCategory;
            return;
        }
    }
    rules.fileCategories.push_back({std::string(fileCategory), std::string(ledgerCategory)});
}

void rememberDescriptionRule(CategoryRules& rules, const DescriptionRule& rule) {
    std::erase_if(rules.descriptions, [&](const DescriptionRule& r) {
        return r.match == rule.match && r.text == rule.text;
    });
    rules.descriptions.insert(rules.descriptions.begin(), rule);
}

std::string formatRules(const CategoryRules& rules) {
    std::string out(kRulesFormat);
    out += '\n';
    for (const CategoryMapping& m : rules.fileCategories) {
        out += kMapWord;
        out += '\t' + escapeField(m.fileCategory) + '\t' + escapeField(m.ledgerCategory) + '\n';
    }
    for (const DescriptionRule& r : rules.descriptions) {
        out += r.match == TextMatch::StartsWith ? kStartsWithWord : kContainsWord;
        out += '\t' + escapeField(r.text) + '\t' + escapeField(r.ledgerCategory) + '\n';
    }
    return out;
}

bool parseRules(std::string_view text, CategoryRules& rules, int& badLine) {
    rules = CategoryRules{};
    return readStoredRows(text, kRulesFormat, badLine, [&](std::string_view row) {
        const std::vector<std::string> fields = splitTabLine(row);
        if (fields.size() != 3) return false;
        if (fields[0] == kMapWord) {
            rules.fileCategories.push_back({fields[1], fields[2]});
        } else if (fields[0] == kContainsWord || fields[0] == kStartsWithWord) {
            const TextMatch match =
                fields[0] == kContainsWord ? TextMatch::Contains : TextMatch::StartsWith;
            rules.descriptions.push_back({match, fields[1], fields[2]});
        } else {
            return false;
        }
        return true;
    });
}

}  // namespace statements
