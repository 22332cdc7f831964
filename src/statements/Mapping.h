// The generic layout (列を指定): which column is the date, the description, the amount or
// the separate 支出 and 入金 columns, an optional category column, how many header rows
// there are and in which order the dates are written. A mapping is remembered by the
// file's "looks the same" key, so the next statement of that card reads without questions.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "statements/Csv.h"
#include "statements/Dates.h"
#include "statements/Presets.h"

namespace statements {

struct ColumnMapping {
    int headerRows = 1;  // records before the first transaction
    int date = -1;       // column indices from 0; -1: none
    int description = -1;
    int amount = -1;    // one signed column, or
    int spending = -1;  // separate 支出 and
    int income = -1;    // 入金 columns
    int category = -1;
    int subcategory = -1;
    DateOrder dateOrder = DateOrder::YearMonthDay;
    bool negativeIsSpending = false;  // one amount column whose spending is negative
    bool operator==(const ColumnMapping&) const = default;
};

// A date column and an amount, spending or income column are chosen.
bool isComplete(const ColumnMapping& mapping);

// The layout a table is read with: negative spending and the income column are excluded.
TableLayout tableLayout(const ColumnMapping& mapping);

// The file's key: "header" and the cells of the line above the first line that holds a
// date, or, without such a line, "shape", the column count and each cell's kind (date,
// number, text, empty) of the first line. Tab-separated; empty for a file without records.
std::string shapeKey(const std::vector<CsvRecord>& records);

// A first guess for the window: the header rows above the first line with a date, that
// line's first date column, and its last column that reads as an amount; a header naming
// 支出/出金 and 入金/収入 gives separate columns.
ColumnMapping guessMapping(const std::vector<CsvRecord>& records);

// Mappings remembered by shape key, most recent first.
struct MappingMemory {
    std::vector<std::pair<std::string, ColumnMapping>> entries;
    const ColumnMapping* find(std::string_view key) const;
    void remember(const std::string& key, const ColumnMapping& mapping);
    bool operator==(const MappingMemory&) const = default;
};

// The text of the memory: a first line naming the format, then one line per mapping.
std::string formatMappings(const MappingMemory& memory);
// Empty text is an empty memory. False with the 1-based line that does not read (memory then holds
// the lines before it).
bool parseMappings(std::string_view text, MappingMemory& memory, int& badLine);

}  // namespace statements
