// The recovery copy of unsaved work: the bytes a save of the ledger would write, kept
// outside the ledger folder while the ledger has unsaved changes, so that a crash, a kill
// or the end of the desktop session loses nothing typed.
//
// One file holds both ledger files, so that it is replaced as one: the line
// "mirutecho recovery 2", then six blocks, each "key <n>\n", n bytes and "\n":
// folder (the ledger folder's path), name (the ledger name, UTF-8), data (the bytes of
// name.kzd), settings (the bytes of name_L), base-data and base-settings (the bytes the two
// files held when the unsaved work began from them: what was last read or written; empty
// for a ledger without files). Restoring a copy merges what changed on disk since its base,
// as a save does. A copy of the first version ("mirutecho recovery 1", four blocks) reads
// with an empty base. The third version ("mirutecho recovery 3") has two more blocks:
// imports (the import memory name_I as a save would write it) and base-imports (as last
// read or written); it is written only for a ledger with an import memory, and the second
// and first versions read with none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ledger/LedgerFiles.h"

namespace ledger {

struct RecoveryCopy {
    std::string folder;         // the ledger folder it belongs to
    std::string ledgerName;     // UTF-8
    std::string dataBytes;      // as name.kzd would be written
    std::string settingsBytes;  // as name_L would be written
    std::string baseDataBytes;  // name.kzd as last read or written; empty when unknown
    std::string baseSettingsBytes;
    std::string importBytes;  // name_I as a save would write it; empty when there is none
    std::string baseImportBytes;
};

// The largest recovery copy read: the files and their base at the files' own limits.
inline constexpr std::size_t kMaxRecoveryCopyBytes =
    2 * (kMaxDataFileBytes + kMaxSettingsFileBytes + kMaxImportFileBytes) + (std::size_t{64} << 10);

std::string formatRecoveryCopy(const RecoveryCopy& copy);
// Empty for anything that is not a whole recovery copy.
std::optional<RecoveryCopy> parseRecoveryCopy(std::string_view bytes);

// The copy of what a save of m would write now, made from the files' bytes base.
RecoveryCopy recoveryCopyOf(const LedgerState& m, const std::string& folder,
                            std::string baseData = {}, std::string baseSettings = {},
                            std::string baseImports = {});

// The two files' contents of a copy, read and checked as ledger files are; null (with the
// error) when they are not a valid ledger.
LedgerReadResult readRecoveryCopy(const RecoveryCopy& copy);

}  // namespace ledger
