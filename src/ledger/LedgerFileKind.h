// Which of a ledger's two files a file name stands for: the data file name + ".kzd" or
// the settings file name + "_L".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ledger/LedgerFiles.h"

namespace ledger {

enum class LedgerFileKind : uint8_t {
    Data,      // name + ".kzd"
    Settings,  // name + "_L"
    Imports,   // name + "_I", the import memory, where the ledger has one
};

// ".kzd" or "_L".
constexpr std::string_view ledgerFileSuffix(LedgerFileKind kind) {
    return kind == LedgerFileKind::Data       ? std::string_view(kDataSuffix)
           : kind == LedgerFileKind::Settings ? std::string_view(kSettingsSuffix)
                                              : std::string_view(kImportSuffix);
}

// The most bytes a file of the kind may hold: kMaxDataFileBytes or kMaxSettingsFileBytes.
constexpr std::size_t maxFileBytes(LedgerFileKind kind) {
    return kind == LedgerFileKind::Data       ? kMaxDataFileBytes
           : kind == LedgerFileKind::Settings ? kMaxSettingsFileBytes
                                              : kMaxImportFileBytes;
}

// The file name of one file of the ledger or backup stem: stem + ".kzd" or stem + "_L".
inline std::string ledgerFileName(std::string_view stem, LedgerFileKind kind) {
    std::string name(stem);
    name += ledgerFileSuffix(kind);
    return name;
}

}  // namespace ledger
