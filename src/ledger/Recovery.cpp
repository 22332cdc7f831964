#include "ledger/Recovery.h"

#include <charconv>

namespace ledger {

namespace {

constexpr std::string_view kImportsMagic = "mirutecho recovery 3\n";  // with the imports
constexpr std::string_view kMagic = "mirutecho recovery 2\n";
constexpr std::string_view kFirstMagic = "mirutecho recovery 1\n";  // without a base

// A "key value\n" line at the front of rest; the value, with rest moved past the line.
std::optional<std::string_view> takeLine(std::string_view& rest, std::string_view key) {
    if (rest.substr(0, key.size()) != key || rest.size() <= key.size() || rest[key.size()] != ' ')
        return std::nullopt;
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view value = rest.substr(key.size() + 1, end - key.size() - 1);
    rest.remove_prefix(end + 1);
    return value;
}

// A "key n\n" line followed by n bytes and "\n".
std::optional<std::string_view> takeBlock(std::string_view& rest, std::string_view key,
                                          std::size_t maxBytes) {
    const std::optional<std::string_view> length = takeLine(rest, key);
    if (!length) return std::nullopt;
    std::size_t n = 0;
    const auto [end, error] = std::from_chars(length->data(), length->data() + length->size(), n);
    if (error != std::errc() || end != length->data() + length->size()) return std::nullopt;
    if (n > maxBytes) return std::nullopt;
    if (rest.size() < n + 1 || rest[n] != '\n') return std::nullopt;
    std::string_view block = rest.substr(0, n);
    rest.remove_prefix(n + 1);
    return block;
}

void appendBlock(std::string& out, std::string_view key, std::string_view bytes) {
    out += key;
    out += ' ';
    out += std::to_string(bytes.size());
    out += '\n';
    out += bytes;
    out += '\n';
}

}  // namespace

std::string formatRecoveryCopy(const RecoveryCopy& copy) {
    std::string out;
    out.reserve(copy.dataBytes.size() + copy.settingsBytes.size() + copy.baseDataBytes.size() +
                copy.baseSettingsBytes.size() + copy.importBytes.size() +
                copy.baseImportBytes.size() + copy.folder.size() + copy.ledgerName.size() + 160);
    // A ledger that never imported is written as the second version, which every version
    // of the program reads.
    const bool imports = !copy.importBytes.empty() || !copy.baseImportBytes.empty();
    out += imports ? kImportsMagic : kMagic;
    appendBlock(out, "folder", copy.folder);
    appendBlock(out, "name", copy.ledgerName);
    appendBlock(out, "data", copy.dataBytes);
    appendBlock(out, "settings", copy.settingsBytes);
    appendBlock(out, "base-data", copy.baseDataBytes);
    appendBlock(out, "base-settings", copy.baseSettingsBytes);
    if (imports) {
        appendBlock(out, "imports", copy.importBytes);
        appendBlock(out, "base-imports", copy.baseImportBytes);
    }
    return out;
}

std::optional<RecoveryCopy> parseRecoveryCopy(std::string_view bytes) {
    const bool withImports = bytes.substr(0, kImportsMagic.size()) == kImportsMagic;
    const bool withBase = withImports || bytes.substr(0, kMagic.size()) == kMagic;
    if (!withBase && bytes.substr(0, kFirstMagic.size()) != kFirstMagic) return std::nullopt;
    std::string_view rest = bytes.substr(kMagic.size());
    constexpr std::size_t kMaxPathBytes = 4096;
    const auto folder = takeBlock(rest, "folder", kMaxPathBytes);
    const auto name = folder ? takeBlock(rest, "name", kMaxLedgerNameBytes) : std::nullopt;
    const auto data = name ? takeBlock(rest, "data", kMaxDataFileBytes) : std::nullopt;
    const auto settings = data ? takeBlock(rest, "settings", kMaxSettingsFileBytes) : std::nullopt;
    std::optional<std::string_view> baseData = std::string_view();
    std::optional<std::string_view> baseSettings = std::string_view();
    if (withBase) {
        baseData = settings ? takeBlock(rest, "base-data", kMaxDataFileBytes) : std::nullopt;
        baseSettings =
            baseData ? takeBlock(rest, "base-settings", kMaxSettingsFileBytes) : std::nullopt;
    }
    std::optional<std::string_view> imports = std::string_view();
    std::optional<std::string_view> baseImports = std::string_view();
    if (withImports) {
        imports = baseSettings ? takeBlock(rest, "imports", kMaxImportFileBytes) : std::nullopt;
        baseImports = imports ? takeBlock(rest, "base-imports", kMaxImportFileBytes) : std::nullopt;
    }
    if (!settings || !baseSettings || !baseImports || !rest.empty()) return std::nullopt;
    return RecoveryCopy{std::string(*folder),   std::string(*name),
                        std::string(*data),     std::string(*settings),
                        std::string(*baseData), std::string(*baseSettings),
                        std::string(*imports),  std::string(*baseImports)};
}

RecoveryCopy recoveryCopyOf(const LedgerState& m, const std::string& folder, std::string baseData,
                            std::string baseSettings, std::string baseImports) {
    return RecoveryCopy{folder,
                        m.ledgerName,
                        formatLedgerData(m),
                        formatLedgerSettings(m, m.categoryNames),
                        std::move(baseData),
                        std::move(baseSettings),
                        m.importMemory,
                        std::move(baseImports)};
}

LedgerReadResult readRecoveryCopy(const RecoveryCopy& copy) {
    LedgerReadResult result;
    auto contents = std::make_unique<LedgerFileContents>();
    if (!parseLedgerData(copy.dataBytes, *contents, result.error)) {
        result.error.file = copy.ledgerName + kDataSuffix;
        return result;
    }
    if (!parseLedgerSettings(copy.settingsBytes, *contents, result.error)) {
        result.error.file = copy.ledgerName + kSettingsSuffix;
        return result;
    }
    contents->importMemory = copy.importBytes;
    result.importBytes = copy.importBytes;
    result.contents = std::move(contents);
    return result;
}

}  // namespace ledger
