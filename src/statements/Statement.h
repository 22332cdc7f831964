// A statement file as the import window shows it: the layout it was read as, its encoding
// and every transaction with its date, description, amount, the file's own category, its
// state and its fingerprint. readStatement does it all in one call: the bytes decoded,
// split, read by a preset, OFX, QIF or a column mapping, then marked against the ledger's
// year and the fingerprints already imported, and given categories by the rules.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "statements/Csv.h"
#include "statements/Dates.h"
#include "statements/Encoding.h"

namespace statements {

struct CategoryRules;
struct ColumnMapping;
struct FingerprintSet;
struct MappingMemory;

enum class RowState {
    Import,           // 取り込む
    AlreadyImported,  // 取り込み済み: its fingerprint is among those imported
    NotSpending,  // 収入・振替のため除外: income, a refund, a transfer (reason says which)
    OutsideYear,  // 今年の家計簿の外: another year's (reason names its ledger's year)
    Unreadable,   // 読めない行: reason says why
};

// The words of the preview's state column.
std::string_view stateName(RowState state);

// How a transaction got its category (Rules.h).
enum class CategorySource {
    None,             // waits for the person's choice
    FileCategory,     // the file's category is one of the ledger's names
    RememberedTable,  // the file's category through the remembered table
    DescriptionRule,  // a description rule
    Chosen,           // chosen by the person in the preview; rules leave it
};

struct Transaction {
    int line = 0;  // 1-based line of the file where it starts
    Date date;
    std::string description;      // 店名・内容
    long long amount = 0;         // yen spent; a refund or income is negative
    std::string fileCategory;     // the file's own category (its first level)
    std::string fileSubcategory;  // the second level of a two-level category
    RowState state = RowState::Import;
    std::string reason;       // for NotSpending, OutsideYear and Unreadable
    std::string sourceId;     // the file's own id of it (OFX FITID, an export's ID column)
    std::string fingerprint;  // empty for an unreadable line (Fingerprints.h)
    int category = 0;         // the ledger's category number (1 = the first name); 0: none
    CategorySource categorySource = CategorySource::None;
};

struct Statement {
    bool ok = false;
    int problemLine = 0;     // the line the problem names, or 0
    std::string problem;     // why the file was not read: "12行目: ..." (problemText)
    std::string layoutId;    // stable, part of each fingerprint: "mirutecho-csv", "ofx", ...
    std::string layoutName;  // shown: the preset's name or 列を指定
    TextEncoding encoding = TextEncoding::Utf8;
    // Where no preset fits and no mapping is known: the columns have to be chosen.
    bool needsMapping = false;
    std::string shapeKey;                 // the file's "looks the same" key (Mapping.h)
    std::vector<CsvRecord> firstRecords;  // the first records raw, for choosing columns
    std::vector<Transaction> transactions;
};

// Reports work done of a total (bytes or records); returning false stops the reading.
using Progress = std::function<bool(std::size_t done, std::size_t total)>;

struct ReadOptions {
    int ledgerYear = 0;  // the open ledger's year; 0: no year (dates without one stay so)
    const std::vector<std::string>* categories = nullptr;  // the ledger's category names
    const CategoryRules* rules = nullptr;
    const FingerprintSet* imported = nullptr;
    const MappingMemory* mappings = nullptr;  // remembered column mappings by shape key
    const ColumnMapping* mapping = nullptr;   // the person's choice: used before any preset
    Progress progress;                        // records read of all
};

// "12行目: reason", or the reason alone for line 0.
std::string problemText(int line, std::string_view reason);

Statement readStatement(std::string_view bytes, const ReadOptions& options = {});

// Reads a regular file (no FIFO, device or folder) whole in chunks of 1 MiB, reporting the
// bytes read of its size; false with the reason when it cannot be opened or read, is larger
// than kMaxStatementBytes (or grows beyond it while read) or the progress stops it.
bool readStatementFile(const std::string& path, std::string& bytes, std::string& reason,
                       const Progress& progress = {});

// The counts and the date span of what the window shows above the table.
struct StatementSummary {
    std::size_t transactions = 0;  // all but the unreadable lines
    std::size_t toImport = 0;
    std::size_t unreadable = 0;
    Date first, last;  // of the readable lines; zero when there are none
};
StatementSummary summarize(const Statement& statement);

}  // namespace statements
