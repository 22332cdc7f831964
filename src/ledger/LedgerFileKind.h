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
};

// ".kzd" or "_L".
constexpr std::string_view ledgerFileSuffix(LedgerFileKind kind) {
    return kind == LedgerFileKind::Data ? std::string_view(kDataSuffix)
                                        : std::string_view(kSettingsSuffix);
}

// The most bytes a file of the kind may hold: kMaxDataFileBytes or kMaxSettingsFileBytes.
constexpr std::size_t maxFileBytes(LedgerFileKind kind) {
    return kind == LedgerFileKind::Data ? kMaxDataFileBytes : kMaxSettingsFileBytes;
}

// The file name of one file of the ledger or backup stem: stem + ".kzd" or stem + "_L".
inline std::string ledgerFileName(std::string_view stem, LedgerFileKind kind) {
    std::string name(stem);
    name += ledgerFileSuffix(kind);
    return name;
}

}  // namespace ledger
