// The layouts known without questions, as one table of data: how each is recognised (the
// names of its header line, which may come after a few lines of card and period
// information), its encoding, its columns, its sign convention and which lines are not
// spending. A table of records is read through a TableLayout: the preset's columns found
// in the file's header line, or a person's column mapping (Mapping.h).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "statements/Csv.h"
#include "statements/Dates.h"
#include "statements/Encoding.h"
#include "statements/Statement.h"

namespace statements {

enum class SignConvention {
    PositiveIsSpending,  // one amount column; a card's refund is negative
    NegativeIsSpending,  // one amount column; spending is negative, income positive
    SeparateColumns,  // a spending and an income column (a passbook's お支払金額/お預り金額)
};

// Why a line is not spending; None: it is.
enum class Exclusion {
    None,
    Income,
    Refund,
    Transfer,
    CardPayment,
    CashWithdrawal,
    NotCounted,
    BalanceAdjustment,
};

// The reason the preview shows (words::kIncome ...); empty for None.
std::string_view exclusionReason(Exclusion exclusion);

// Adds a dated transaction whose amount is signed as OFX and QIF write it (a payment
// negative): the amount read from its text, spending positive; unreadable with the reason
// when it does not read; a transfer, or a refund (a positive amount), is not spending.
void addSignedTransaction(Transaction t, std::string_view amountText, bool transfer,
                          Statement& statement);

enum class CellMatch {
    Equals,
    Contains,
};

// A line is not spending when the cell of that column equals or contains the text (both
// compared with full-width letters and digits as ASCII).
struct NotSpendingWhen {
    std::string_view column;
    CellMatch match;
    std::string_view text;
    Exclusion reason;
};

// Columns are named by their header text; alternatives separated by '|' ("利用日|ご利用日");
// a header cell also matches with a bracketed unit after the name (ご利用金額（円）). Empty:
// the layout has no such column.
struct Preset {
    std::string_view id = {};    // stable: part of every fingerprint of its lines
    std::string_view name = {};  // shown as the detected layout
    TextEncoding encoding =
        TextEncoding::Utf8;    // what the files are written in (the reader detects it anyway)
    int linesAboveHeader = 0;  // how many lines of information may precede the header line
    std::string_view date = {}, description = {},
                     description2 = {};           // description2 is added after a space
    std::string_view amount = {};                 // one signed amount column
    std::string_view spending = {}, income = {};  // or separate columns
    std::string_view otherAmount =
        {};  // an amount for lines with neither (an export's 振替 column)
    std::string_view category = {}, subcategory = {};
    std::string_view sourceId = {};    // the export's own id of a line, when it has one
    std::string_view alsoHeader = {};  // further header names it is recognised by
    SignConvention sign = SignConvention::PositiveIsSpending;
    Exclusion whenNegative =
        Exclusion::None;  // a negative spending amount; None: imported as negative
    std::span<const NotSpendingWhen> notSpending = {};
    bool yearlessDates = false;      // MM-DD dates are of the open ledger's year
    bool guardedText = false;        // one leading apostrophe of a text cell is a formula guard
    bool skipWithoutAmount = false;  // a line with no amount is no transaction (a memo line)
};

std::span<const Preset> presets();

// What a table of records is read with: column indices (-1: none) and conventions.
struct TableLayout {
    std::string id, name;
    int date = -1, description = -1, description2 = -1;
    int amount = -1, spending = -1, income = -1, otherAmount = -1;
    int category = -1, subcategory = -1, sourceId = -1;
    SignConvention sign = SignConvention::PositiveIsSpending;
    Exclusion whenNegative = Exclusion::None;
    DateOrder dateOrder = DateOrder::YearMonthDay;
    struct Rule {
        int column;
        CellMatch match;
        std::string text;
        Exclusion reason;
    };
    std::vector<Rule> notSpending;
    bool yearlessDates = false, guardedText = false, skipWithoutAmount = false;
};

// The first preset whose header line is among the first records, with the index of that
// record and the layout resolved against it; nullptr when none fits.
const Preset* findPreset(const std::vector<CsvRecord>& records, std::size_t& headerIndex,
                         TableLayout& layout);

// Appends a transaction for each record from `first` on that holds one: a record without a
// date (a blank, a total or a note) is skipped, and so is one without an amount where the
// layout says so; a record whose date or amount does not read is kept as unreadable with
// the reason. False when the progress stops it.
bool readTable(const std::vector<CsvRow>& records, std::size_t first, const TableLayout& layout,
               std::vector<Transaction>& out, const Progress& progress = {});

}  // namespace statements
