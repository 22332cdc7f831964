// The year as a CSV file for spreadsheets: one line per entry (a row slot with a category
// or an amount), the day's memo on the day's first line. UTF-8 with a byte-order mark,
// fields quoted as RFC 4180 asks, lines ending in CR LF.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/LedgerFiles.h"
#include "ledger/LedgerState.h"

namespace ledger {

// The year of a ledger name that ends in four digits ("家計簿2026" -> 2026).
std::optional<int> trailingYear(std::string_view ledgerName);

// One CSV field: quoted when it holds a comma, a double quote, CR or LF; quotes doubled.
std::string csvField(std::string_view text);

// The whole file. The date is YYYY-MM-DD when the ledger name ends in a year, else MM-DD;
// the category name is empty for a code beyond the list; the amount is the shortest text
// that reads back to the stored value. A day with a memo and no entry gets one line
// with the memo alone.
std::string formatYearCsv(const LedgerState& m, const std::vector<std::string>& categories);

// Writes the file crash-safely, like the ledger files.
SaveResult saveYearCsv(const std::string& path, const LedgerState& m,
                       const std::vector<std::string>& categories);

}  // namespace ledger
