// QIF (Quicken Interchange Format) files: a "!Type:" line, then records of lines that
// begin with a code letter, each record ended by "^": D the date (month/day/year, also
// 3/ 5'26; or year/month/day), T the amount (negative is spending), P the payee, M the
// memo, L the category (Food:Groceries as two levels; [Account] is a transfer).
#pragma once

#include <string_view>

#include "statements/Statement.h"

namespace statements {

// True when the first line that is not blank begins with "!Type:", "!Account" or "!Option".
bool looksLikeQif(std::string_view text);

// Fills the statement's layout and transactions; false with its problem when it holds no
// transaction.
bool readQif(std::string_view text, Statement& statement);

}  // namespace statements
