#include "statements/Fingerprints.h"

#include <unordered_map>

#include "statements/Csv.h"

namespace statements {
namespace {

constexpr std::string_view kFingerprintsFormat = "mirutecho statement fingerprints 1";

}  // namespace

namespace {

// The fingerprint without its occurrence number.
std::string identity(std::string_view layoutId, const Date& date, long long amount,
                     std::string_view description) {
    std::string out = escapeField(layoutId);
    out += '\t';
    out += formatDate(date);
    out += '\t';
    out += std::to_string(amount);
    out += '\t';
    appendEscaped(out, trimmed(description));
    return out;
}

}  // namespace

std::string fingerprintOf(std::string_view layoutId, const Date& date, long long amount,
                          std::string_view description, int occurrence) {
    return identity(layoutId, date, amount, description) + '\t' + std::to_string(occurrence);
}

void assignFingerprints(Statement& statement) {
    std::unordered_map<std::string, int> seen;
    seen.reserve(statement.transactions.size());
    for (Transaction& t : statement.transactions) {
        t.fingerprint.clear();
        if (t.state == RowState::Unreadable) continue;
        if (!t.sourceId.empty()) {
            t.fingerprint = escapeField(statement.layoutId) + "\tid\t" + escapeField(t.sourceId);
            continue;
        }
        const auto found =
            seen.try_emplace(identity(statement.layoutId, t.date, t.amount, t.description), 0)
                .first;
        const std::string& key = found->first;
        const std::string occurrence = std::to_string(++found->second);
        t.fingerprint.reserve(key.size() + 1 + occurrence.size());
        t.fingerprint = key;
        t.fingerprint += '\t';
        t.fingerprint += occurrence;
    }
}

void markImported(Statement& statement, const FingerprintSet& imported) {
    for (Transaction& t : statement.transactions) {
        if (t.state == RowState::Unreadable || t.state == RowState::OutsideYear) continue;
        if (!t.fingerprint.empty() && imported.contains(t.fingerprint)) {
            t.state = RowState::AlreadyImported;
            t.reason.clear();
        }
    }
}

void rememberImported(FingerprintSet& imported, const Statement& statement) {
    for (const Transaction& t : statement.transactions)
        if (t.state == RowState::Import && !t.fingerprint.empty())
            imported.items.insert(t.fingerprint);
}

FingerprintSet mergeFingerprints(const FingerprintSet& a, const FingerprintSet& b) {
    FingerprintSet out = a;
    out.items.insert(b.items.begin(), b.items.end());
    return out;
}

std::string formatFingerprints(const FingerprintSet& set) {
    std::string out(kFingerprintsFormat);
    out += '\n';
    for (const std::string& item : set.items) {
        out += item;
        out += '\n';
    }
    return out;
}

bool parseFingerprints(std::string_view text, FingerprintSet& set, int& badLine) {
    set = FingerprintSet{};
    return readStoredRows(text, kFingerprintsFormat, badLine, [&](std::string_view row) {
        if (row.find('\t') == std::string_view::npos) return false;
        set.items.emplace(row);
        return true;
    });
}

}  // namespace statements
