// Splitting a statement's text into records: RFC 4180 with what Japanese banks and cards
// write besides. Fields are separated by commas (or tabs, for TSV); a field in double
// quotes may hold the separator, line breaks and doubled quotes ("1,234" stays one
// field); lines end in CR LF, LF or CR alone; blank lines are skipped; a trailing comma
// makes an empty last field. What follows a closing quote up to the separator is kept
// (`"1,000"円` reads 1,000円), and a quote inside an unquoted field is a plain character.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace statements {

struct CsvRecord {
    int line = 0;  // 1-based line of the file where the record starts
    std::vector<std::string> fields;
};

// A record whose fields are views: of the text split, or of the table's own copy of a
// field that had doubled quotes or text after its closing quote.
struct CsvRow {
    int line = 0;
    std::vector<std::string_view> fields;
};
struct CsvTable {
    std::vector<CsvRow> rows;
    std::deque<std::string> copies;  // a deque: adding one moves none of the others
};

// The row with fields of its own.
CsvRecord toRecord(const CsvRow& row);

// ',' or '\t': tabs when the first lines hold more tabs than commas outside quotes.
char detectSeparator(std::string_view text);

// False with the line of the opening quote when a quoted field runs to the end of the
// text (records holds the records before it).
bool splitCsv(std::string_view text, char separator, std::vector<CsvRecord>& records, int& badLine);
// The same as views of the text, which has to outlive the table.
bool splitCsv(std::string_view text, char separator, CsvTable& table, int& badLine);

// A field without the spaces (ASCII and U+3000) around it.
std::string_view trimmed(std::string_view field);

// True when every field of the record is empty or spaces.
bool isBlankRecord(const CsvRecord& record);

// The stored lists (rules, mappings, fingerprints) are UTF-8 lines of tab-separated fields;
// a field's backslash, tab, CR and LF are written \\, \t, \r and \n.
std::string escapeField(std::string_view text);
// The same, added to the end of out.
void appendEscaped(std::string& out, std::string_view text);
// The fields of one such line, unescaped.
std::vector<std::string> splitTabLine(std::string_view line);

// The rows of a stored list (rules, mappings, fingerprints): its first line must be format,
// blank lines are skipped, and take is given each other row (without its line end) until it
// answers false. False, with badLine the line (1-based), when the format line or a row does
// not read.
bool readStoredRows(std::string_view text, std::string_view format, int& badLine,
                    const std::function<bool(std::string_view row)>& take);

}  // namespace statements
