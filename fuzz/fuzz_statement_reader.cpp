// The statement reader on any bytes: no crash, no hang, and either a clear refusal (a
// problem text, no transactions) or transactions that hold what the window relies on: a
// valid date, an amount within what single precision holds exactly, a state with its
// reason where it needs one, a fingerprint on every readable line, a category within the
// list. A guessed column mapping is tried on files of no preset, and the stored lists
// (rules, mappings, fingerprints) read back from their text as they were.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "statements/Amounts.h"
#include "statements/Fingerprints.h"
#include "statements/Mapping.h"
#include "statements/Rules.h"
#include "statements/Statement.h"

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "statement reader: %s\n", what);
        std::abort();
    }
}

const std::vector<std::string> kCategories = {"食費", "日用品", "交通費", "外食", "医療"};

void checkStatement(const statements::Statement& s) {
    using statements::RowState;
    if (!s.ok) {
        check(!s.problem.empty(), "a refusal without a reason");
        check(s.transactions.empty(), "a refusal with transactions");
        return;
    }
    for (const statements::Transaction& t : s.transactions) {
        check(t.line >= 1, "a transaction without its line");
        check(t.category >= 0 && t.category <= static_cast<int>(kCategories.size()),
              "a category beyond the list");
        if (t.state == RowState::Unreadable) {
            check(!t.reason.empty(), "an unreadable line without a reason");
            check(t.fingerprint.empty(), "an unreadable line with a fingerprint");
            continue;
        }
        check(t.date.month >= 1 && t.date.month <= 12 && t.date.day >= 1 &&
                  t.date.day <= statements::daysInMonth(t.date.year, t.date.month),
              "an invalid date");
        check(t.amount >= -statements::kMaxExactYen && t.amount <= statements::kMaxExactYen,
              "an amount beyond exact single precision");
        check(!t.fingerprint.empty(), "a readable line without a fingerprint");
        check(t.state != RowState::NotSpending || !t.reason.empty(),
              "an exclusion without a reason");
        check(t.state != RowState::OutsideYear || t.date.year != 2026,
              "this year's line outside it");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    statements::CategoryRules rules;
    rules.fileCategories = {{"食料品", "食費"}};
    rules.descriptions = {{statements::TextMatch::Contains, "ｾﾌﾞﾝ", "食費"}};
    statements::FingerprintSet imported;
    statements::ReadOptions options;
    options.ledgerYear = 2026;
    options.categories = &kCategories;
    options.rules = &rules;
    options.imported = &imported;
    const statements::Statement s = statements::readStatement(bytes, options);
    checkStatement(s);
    statements::rememberImported(imported, s);

    if (s.needsMapping) {
        const statements::ColumnMapping guess = statements::guessMapping(s.firstRecords);
        options.mapping = &guess;
        checkStatement(statements::readStatement(bytes, options));
        statements::MappingMemory memory, back;
        memory.remember(s.shapeKey, guess);
        int bad = 0;
        check(statements::parseMappings(statements::formatMappings(memory), back, bad) &&
                  back == memory,
              "mappings differ after their text");
    }

    // The description and category texts of the file as rules, through their text.
    for (const statements::Transaction& t : s.transactions) {
        statements::rememberFileCategory(rules, t.fileCategory, t.description);
        statements::rememberDescriptionRule(
            rules, {statements::TextMatch::StartsWith, t.description, t.fileSubcategory});
        if (rules.descriptions.size() > 20) break;
    }
    statements::CategoryRules rulesBack;
    statements::FingerprintSet importedBack;
    int bad = 0;
    check(statements::parseRules(statements::formatRules(rules), rulesBack, bad) &&
              rulesBack == rules,
          "rules differ after their text");
    check(statements::parseFingerprints(statements::formatFingerprints(imported), importedBack,
                                        bad) &&
              importedBack == imported,
          "fingerprints differ after their text");
    // The stored lists' own readers on the bytes: only no crash.
    statements::parseRules(bytes, rulesBack, bad);
    statements::parseFingerprints(bytes, importedBack, bad);
    statements::MappingMemory memory;
    statements::parseMappings(bytes, memory, bad);
    return 0;
}
