// The category of each transaction, by rules applied in order:
// 1. the file's own category, where its text (either level of a two-level category, the
//    second first) is one of the ledger's category names;
// 2. the remembered table of the file's categories (「食料品」→「食費」);
// 3. the description rules (contains / starts with a text → a category), the first that
//    matches; texts are compared with full-width letters and digits as ASCII and ASCII
//    letters in either case;
// 4. else none: the row waits for the person's choice.
// Categories are kept by name, so a rule outlives a reordering of the list; a rule whose
// category is no longer one of the ledger's is passed over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "statements/Statement.h"

namespace statements {

struct CategoryMapping {
    std::string fileCategory;    // the text of the file's category (either level)
    std::string ledgerCategory;  // one of the ledger's category names
    bool operator==(const CategoryMapping&) const = default;
};

enum class TextMatch {
    Contains,
    StartsWith,
};

struct DescriptionRule {
    TextMatch match = TextMatch::Contains;
    std::string text;
    std::string ledgerCategory;
    bool operator==(const DescriptionRule&) const = default;
};

struct CategoryRules {
    std::vector<CategoryMapping> fileCategories;
    std::vector<DescriptionRule> descriptions;  // in the order they are tried
    bool operator==(const CategoryRules&) const = default;
};

struct CategoryChoice {
    int category = 0;  // the ledger's category number (1 = the first name); 0: none
    CategorySource source = CategorySource::None;
};

bool ruleMatches(const DescriptionRule& rule, std::string_view description);

CategoryChoice chooseCategory(const Transaction& transaction,
                              const std::vector<std::string>& categories,
                              const CategoryRules& rules);

// Gives every transaction its category, except those the person chose.
void applyRules(Statement& statement, const std::vector<std::string>& categories,
                const CategoryRules& rules);

// Remembers a file category's ledger category, replacing what it had.
void rememberFileCategory(CategoryRules& rules, std::string_view fileCategory,
                          std::string_view ledgerCategory);
// Puts a description rule first, replacing one of the same match and text.
void rememberDescriptionRule(CategoryRules& rules, const DescriptionRule& rule);

// The rules as UTF-8 lines: a first line naming the format, then "map", "contains" or
// "startswith" lines of tab-separated fields, in order.
std::string formatRules(const CategoryRules& rules);
// Empty text is no rules. False with the 1-based line that does not read.
bool parseRules(std::string_view text, CategoryRules& rules, int& badLine);

}  // namespace statements
