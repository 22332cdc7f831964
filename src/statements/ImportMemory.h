// What a ledger's statement imports remember, kept beside the ledger as name + "_I" so that
// it travels with it: the fingerprints of the imported transactions, the category rules and
// the column mappings. The file is UTF-8 text: the line "mirutecho imports 1", then three
// sections, each a line "<section> <n>" and the n lines of that part's own text
// (formatFingerprints, formatRules, formatMappings): fingerprints, rules, mappings.
//
// Two computers' memories merge without a base: the fingerprints are the union (what was
// imported on either is imported); a rule or a mapping is kept by its key (a file category,
// a description rule's match and text, a mapping's shape key), this computer's where both
// have one, then the other's keys this one lacks, after its own. A rule removed on one
// computer while the other still has it comes back with the merge.
#pragma once

#include <string>
#include <string_view>

#include "statements/Fingerprints.h"
#include "statements/Mapping.h"
#include "statements/Rules.h"

namespace statements {

struct ImportMemory {
    FingerprintSet fingerprints;
    CategoryRules rules;
    MappingMemory mappings;
    bool empty() const {
        return fingerprints.items.empty() && rules.fileCategories.empty() &&
               rules.descriptions.empty() && mappings.entries.empty();
    }
    bool operator==(const ImportMemory&) const = default;
};

// The file's text (for an empty memory too: a ledger that imported and had it all undone
// keeps a file that remembers nothing).
std::string formatImportMemory(const ImportMemory& memory);
// Empty text is an empty memory. False with the problem ("12行目: ...", the file's line).
bool parseImportMemory(std::string_view text, ImportMemory& memory, std::string& problem);

ImportMemory mergeImportMemory(const ImportMemory& mine, const ImportMemory& theirs);

}  // namespace statements
