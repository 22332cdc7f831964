#include "statements/Statement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "statements/Fingerprints.h"
#include "statements/Mapping.h"
#include "statements/Ofx.h"
#include "statements/Presets.h"
#include "statements/Qif.h"
#include "statements/Rules.h"
#include "statements/Words.h"

namespace statements {
namespace {

constexpr std::size_t kFirstRecordsShown = 20;
// The shape key looks at the first 50 records, a preset's header at the first 11.
constexpr std::size_t kHeadRecords = 50;
constexpr std::size_t kReadChunk = std::size_t{1} << 20;

void fail(Statement& s, int line, std::string_view reason) {
    s.ok = false;
    s.problemLine = line;
    s.problem = problemText(line, reason);
}

// A file of comma- or tab-separated records: a given mapping, a preset, a remembered
// mapping, or else the columns have to be chosen.
void readTableFile(std::string_view text, const ReadOptions& options, Statement& s) {
    CsvTable table;
    int badLine = 0;
    if (!splitCsv(text, detectSeparator(text), table, badLine)) {
        fail(s, badLine, words::kOpenQuote);
        return;
    }
    if (table.rows.empty()) {
        fail(s, 0, words::kEmptyFile);
        return;
    }
    // The head of the file with fields of their own: the shape key, the presets' header
    // lines and the records shown for choosing columns are all among them.
    std::vector<CsvRecord> records;
    for (std::size_t i = 0; i < table.rows.size() && i < kHeadRecords; ++i)
        records.push_back(toRecord(table.rows[i]));
    s.shapeKey = shapeKey(records);
    s.firstRecords.assign(records.begin(),
                          records.begin() + std::min(records.size(), kFirstRecordsShown));
    std::size_t first = 0;
    TableLayout layout;
    const ColumnMapping* mapping = options.mapping;
    if (!mapping) {
        std::size_t header = 0;
        if (findPreset(records, header, layout)) {
            first = header + 1;
        } else if (options.mappings) {
            mapping = options.mappings->find(s.shapeKey);
        }
        if (first == 0 && !mapping) {
            s.needsMapping = true;
            fail(s, records.front().line, words::kNoLayout);
            return;
        }
    }
    if (mapping) {
        if (!isComplete(*mapping)) {
            s.needsMapping = true;
            fail(s, 0, words::kMappingIncomplete);
            return;
        }
        layout = tableLayout(*mapping);
        first = static_cast<std::size_t>(mapping->headerRows);
    }
    s.layoutId = layout.id;
    s.layoutName = layout.name;
    if (!readTable(table.rows, first, layout, s.transactions, options.progress)) {
        s.transactions.clear();
        fail(s, 0, words::kCancelled);
        return;
    }
    s.ok = true;
}

void markOutsideYear(Statement& s, int ledgerYear) {
    for (Transaction& t : s.transactions) {
        if (t.state == RowState::Unreadable) continue;
        if (t.date.year == 0) t.date.year = ledgerYear;
        if (ledgerYear == 0 || t.date.year == ledgerYear) continue;
        t.state = RowState::OutsideYear;
        t.reason = std::to_string(t.date.year);
        t.reason += words::kOtherYearsLedger;
    }
}

}  // namespace

std::string_view stateName(RowState state) {
    switch (state) {
        case RowState::Import:
            return words::kToImport;
        case RowState::AlreadyImported:
            return words::kAlreadyImported;
        case RowState::NotSpending:
            return words::kNotSpending;
        case RowState::OutsideYear:
            return words::kOutsideYear;
        case RowState::Unreadable:
            return words::kUnreadable;
    }
    return "";
}

std::string problemText(int line, std::string_view reason) {
    if (line <= 0) return std::string(reason);
    return std::to_string(line) + std::string(words::kLineSuffix) + std::string(reason);
}

Statement readStatement(std::string_view bytes, const ReadOptions& options) {
    Statement s;
    if (bytes.size() > kMaxStatementBytes) {
        fail(s, 0, words::kTooLarge);
        return s;
    }
    DecodedText decoded;
    std::string reason;
    int line = 0;
    if (!decodeText(bytes, decoded, reason, line)) {
        fail(s, line, reason);
        return s;
    }
    s.encoding = decoded.encoding;
    const std::string_view text = decoded.text;
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        fail(s, 0, words::kEmptyFile);
        return s;
    }
    if (looksLikeOfx(text)) {
        s.ok = readOfx(text, s);
        if (!s.ok) fail(s, 0, s.problem);
    } else if (looksLikeQif(text)) {
        s.ok = readQif(text, s);
        if (!s.ok) fail(s, 0, s.problem);
    } else {
        readTableFile(text, options, s);
    }
    if (!s.ok) return s;
    markOutsideYear(s, options.ledgerYear);
    assignFingerprints(s);
    if (options.imported) markImported(s, *options.imported);
    if (options.categories)
        applyRules(s, *options.categories, options.rules ? *options.rules : CategoryRules{});
    return s;
}

bool readStatementFile(const std::string& path, std::string& bytes, std::string& reason,
                       const Progress& progress) {
    bytes.clear();
    reason.clear();
    // O_NONBLOCK: a FIFO given by mistake is refused below instead of waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        reason = words::kCannotOpen;
        return false;
    }
    auto refuse = [&](std::string_view why) {
        ::close(fd);
        bytes.clear();
        reason = why;
        return false;
    };
    struct stat info {};
    if (fstat(fd, &info) != 0) return refuse(words::kCannotOpen);
    if (!S_ISREG(info.st_mode)) return refuse(words::kNotRegularFile);
    if (static_cast<unsigned long long>(info.st_size) > kMaxStatementBytes)
        return refuse(words::kTooLarge);
    const std::size_t size = static_cast<std::size_t>(info.st_size);
    bytes.reserve(size);
    if (progress && !progress(0, size)) return refuse(words::kCancelled);
    for (;;) {
        const std::size_t at = bytes.size();
        bytes.resize(at + kReadChunk);
        const ssize_t got = ::read(fd, bytes.data() + at, kReadChunk);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                bytes.resize(at);
                continue;
            }
            return refuse(words::kReadFailed);
        }
        bytes.resize(at + static_cast<std::size_t>(got));
        if (got == 0) break;
        if (bytes.size() > kMaxStatementBytes) return refuse(words::kTooLarge);
        if (progress && !progress(bytes.size(), std::max(size, bytes.size())))
            return refuse(words::kCancelled);
    }
    ::close(fd);
    return true;
}

StatementSummary summarize(const Statement& statement) {
    StatementSummary summary;
    for (const Transaction& t : statement.transactions) {
        if (t.state == RowState::Unreadable) {
            ++summary.unreadable;
            continue;
        }
        ++summary.transactions;
        if (t.state == RowState::Import) ++summary.toImport;
        if (summary.first.month == 0 || t.date < summary.first) summary.first = t.date;
        if (summary.last.month == 0 || summary.last < t.date) summary.last = t.date;
    }
    return summary;
}

}  // namespace statements
