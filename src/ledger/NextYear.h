// Starting next year's ledger from this one: the same categories and settings, no
// entries and no memos.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ledger/LedgerState.h"

namespace ledger {

// The name with its trailing four-digit year increased by one ("家計簿2026" ->
// "家計簿2027"); empty when the name does not end in a year.
std::optional<std::string> nextYearName(std::string_view ledgerName);

// Whether the year has a 29 February.
bool isLeapYear(int year);

// A new year for name: categories (lastCategoryIndex), favourite rows, target, closing
// day, currency word, start rows and auto-load as in current; no entries and no memos;
// the leap-year flag from the year the name ends in (0 when it ends in none). The view
// state is left at its start values: the window loads the new ledger from its files.
LedgerState nextYearLedger(const LedgerState& current, const std::string& name);

}  // namespace ledger
