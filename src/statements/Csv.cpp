#include "statements/Csv.h"

#include <algorithm>

namespace statements {
namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

}  // namespace

char detectSeparator(std::string_view text) {
    std::size_t commas = 0, tabs = 0;
    bool quoted = false;
    int lines = 0;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == ',') ++commas;
            if (c == '\t') ++tabs;
            if (c == '\n' && ++lines == 20) break;
        }
    }
    return tabs > commas ? '\t' : ',';
}

CsvRecord toRecord(const CsvRow& row) {
    CsvRecord record;
    record.line = row.line;
    record.fields.assign(row.fields.begin(), row.fields.end());
    return record;
}

bool splitCsv(std::string_view text, char separator, std::vector<CsvRecord>& records,
              int& badLine) {
    CsvTable table;
    const bool ok = splitCsv(text, separator, table, badLine);
    records.clear();
    records.reserve(table.rows.size());
    for (const CsvRow& row : table.rows) records.push_back(toRecord(row));
    return ok;
}

bool splitCsv(std::string_view text, char separator, CsvTable& table, int& badLine) {
    table.rows.clear();
    table.copies.clear();
    badLine = 0;
    // One record a line at most: the vector grows once.
    table.rows.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    const std::size_t n = text.size();
    std::size_t i = 0;
    int line = 1;
    // Steps over one line break at i (CR LF, LF or CR); true when there was one.
    auto lineBreak = [&]() {
        if (i < n && text[i] == '\r') {
            ++i;
            if (i < n && text[i] == '\n') ++i;
            ++line;
            return true;
        }
        if (i < n && text[i] == '\n') {
            ++i;
            ++line;
            return true;
        }
        return false;
    };
    while (i < n) {
        if (lineBreak()) continue;  // a blank line
        CsvRow row;
        row.line = line;
        // Records of a table mostly have as many fields as the one before.
        if (!table.rows.empty()) row.fields.reserve(table.rows.back().fields.size());
        for (;;) {
            // The field is a view of the text until it needs a copy of its own.
            std::string_view field;
            std::string* copy = nullptr;
            auto own = [&]() -> std::string& {
                if (!copy) copy = &table.copies.emplace_back(field);
                return *copy;
            };
            const bool quoted = text[i] == '"';
            if (quoted) {
                const int quoteLine = line;
                ++i;
                for (;;) {
                    if (i >= n) {
                        badLine = quoteLine;
                        return false;
                    }
                    const std::size_t quote = text.find('"', i);
                    if (quote == std::string_view::npos) {
                        badLine = quoteLine;
                        return false;
                    }
                    const std::string_view part = text.substr(i, quote - i);
                    for (std::size_t k = 0; k < part.size(); ++k) {
                        // CR LF and CR alone count as one line each, as outside quotes.
                        if (part[k] == '\n' &&
                            (k == 0 ? i == 0 || text[i - 1] != '\r' : part[k - 1] != '\r'))
                            ++line;
                        else if (part[k] == '\r')
                            ++line;
                    }
                    if (copy) {
                        *copy += part;
                    } else {
                        field = part;
                    }
                    i = quote + 1;
                    if (i < n && text[i] == '"') {
                        own() += '"';
                        ++i;
                        continue;
                    }
                    break;
                }
            }
            // Unquoted text, or what follows a closing quote.
            const std::size_t start = i;
            while (i < n && text[i] != separator && text[i] != '\r' && text[i] != '\n') ++i;
            const std::string_view rest = text.substr(start, i - start);
            if (!quoted) {
                field = rest;
            } else if (!rest.empty()) {
                own() += rest;
            }
            row.fields.push_back(copy ? std::string_view(*copy) : field);
            if (i < n && text[i] == separator) {
                ++i;
                if (i < n) continue;
                row.fields.emplace_back();  // a separator at the very end
            }
            break;
        }
        table.rows.push_back(std::move(row));
        lineBreak();
    }
    return true;
}

std::string_view trimmed(std::string_view field) {
    for (;;) {
        if (field.starts_with(' ') || field.starts_with('\t')) {
            field.remove_prefix(1);
        } else if (field.starts_with(kIdeographicSpace)) {
            field.remove_prefix(kIdeographicSpace.size());
        } else {
            break;
        }
    }
    for (;;) {
        if (field.ends_with(' ') || field.ends_with('\t')) {
            field.remove_suffix(1);
        } else if (field.ends_with(kIdeographicSpace)) {
            field.remove_suffix(kIdeographicSpace.size());
        } else {
            break;
        }
    }
    return field;
}

bool isBlankRecord(const CsvRecord& record) {
    for (const std::string& field : record.fields)
        if (!trimmed(field).empty()) return false;
    return true;
}

std::string escapeField(std::string_view text) {
    std::string out;
    appendEscaped(out, text);
    return out;
}

void appendEscaped(std::string& out, std::string_view text) {
    out.reserve(out.size() + text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
}

std::vector<std::string> splitTabLine(std::string_view line) {
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\\' && i + 1 < line.size()) {
            const char next = line[++i];
            fields.back() += next == 't' ? '\t' : next == 'r' ? '\r' : next == 'n' ? '\n' : next;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

bool readStoredRows(std::string_view text, std::string_view format, int& badLine,
                    const std::function<bool(std::string_view row)>& take) {
    badLine = 0;
    int line = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view row = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++line;
        if (row.ends_with('\r')) row.remove_suffix(1);
        if (line == 1) {
            if (row != format) return badLine = line, false;
            continue;
        }
        if (row.empty()) continue;
        if (!take(row)) return badLine = line, false;
    }
    return true;
}

}  // namespace statements
