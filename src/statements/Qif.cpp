#include "statements/Qif.h"

#include "statements/Amounts.h"
#include "statements/Csv.h"
#include "statements/Presets.h"
#include "statements/Words.h"

namespace statements {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        char p = prefix[i];
        if (p >= 'a' && p <= 'z') p = static_cast<char>(p - 'a' + 'A');
        if (c != p) return false;
    }
    return true;
}

// QIF's dates: 3/5/2026, 3/ 5/26, 3/5'26, 03-05-2026; a four-digit first number: year first.
std::optional<Date> qifDate(std::string_view text) {
    std::string normal;
    for (char c : text) {
        if (c == ' ') continue;
        normal += c == '\'' ? '/' : c;
    }
    const std::size_t firstSeparator = normal.find_first_of("/-.");
    const bool yearFirst = firstSeparator == 4;
    return parseDate(normal, yearFirst ? DateOrder::YearMonthDay : DateOrder::MonthDayYear);
}

struct Record {
    int line = 0;
    std::string date, amount, payee, memo, category;
    bool hasDate = false, hasAmount = false;
};

void readRecord(const Record& r, Statement& statement) {
    if (!r.hasDate && !r.hasAmount) return;  // an account or a category list entry
    Transaction t;
    t.line = r.line;
    t.description = r.payee.empty() ? r.memo : r.payee;
    const std::size_t colon = r.category.find(':');
    const bool transfer = r.category.starts_with('[');
    if (!transfer) {
        t.fileCategory = r.category.substr(0, colon);
        if (colon != std::string::npos) t.fileSubcategory = r.category.substr(colon + 1);
    }
    const auto date = qifDate(r.date);
    if (!date || date->year == 0) {
        t.state = RowState::Unreadable;
        t.reason = r.hasDate ? std::string(words::kBadDate) + r.date : std::string(words::kNoDate);
        statement.transactions.push_back(std::move(t));
        return;
    }
    t.date = *date;
    addSignedTransaction(std::move(t), r.amount, transfer, statement);
}

}  // namespace

bool looksLikeQif(std::string_view text) {
    std::size_t i = text.find_first_not_of(" \t\r\n");
    if (i == std::string_view::npos) return false;
    text.remove_prefix(i);
    return startsWithNoCase(text, "!Type:") || startsWithNoCase(text, "!Account") ||
           startsWithNoCase(text, "!Option");
}

bool readQif(std::string_view text, Statement& statement) {
    statement.layoutId = "qif";
    statement.layoutName = "QIF";
    Record record;
    bool open = false;
    int line = 0;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        std::string_view row = text.substr(0, end);
        if (end == std::string_view::npos) {
            text = {};
        } else {
            text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
        }
        ++line;
        row = trimmed(row);
        if (row.empty()) continue;
        if (row[0] == '!') continue;  // a section: !Type:Bank, !Account, !Option:...
        if (row[0] == '^') {
            if (open) readRecord(record, statement);
            record = Record{};
            open = false;
            continue;
        }
        if (!open) {
            record.line = line;
            open = true;
        }
        const std::string value(trimmed(row.substr(1)));
        switch (row[0]) {
            case 'D':
                record.date = value, record.hasDate = true;
                break;
            case 'T':
            case 'U':
                if (!record.hasAmount) record.amount = value;
                record.hasAmount = true;
                break;
            case 'P':
                record.payee = value;
                break;
            case 'M':
                record.memo = value;
                break;
            case 'L':
                record.category = value;
                break;
            default:
                break;  // N, C, A, S, E, $ ...: not needed
        }
    }
    if (open) readRecord(record, statement);
    if (statement.transactions.empty()) {
        statement.problem = words::kNoQifTransactions;
        return false;
    }
    return true;
}

}  // namespace statements
