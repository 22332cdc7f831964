// What was imported, remembered by a fingerprint per transaction: the layout, the date, the
// amount, the description and the occurrence number among the identical lines of that file
// (so two identical coffees of one day are two transactions), or the layout and the file's
// own id of the transaction (OFX FITID) where it has one. Importing the same statement
// again, or next month's that overlaps it, finds the lines already imported; an amount
// removed from the ledger by hand stays imported (the person can include it again).
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "statements/Statement.h"

namespace statements {

struct FingerprintSet {
    std::set<std::string> items;
    bool contains(const std::string& fingerprint) const { return items.count(fingerprint) > 0; }
    bool operator==(const FingerprintSet&) const = default;
};

// "layout\tdate\tamount\tdescription\toccurrence" (the description escaped).
std::string fingerprintOf(std::string_view layoutId, const Date& date, long long amount,
                          std::string_view description, int occurrence);

// Gives each readable transaction its fingerprint, numbering identical lines in file order.
void assignFingerprints(Statement& statement);

// Marks every transaction whose fingerprint is in the set as 取り込み済み (unreadable lines
// and other years' stay as they are).
void markImported(Statement& statement, const FingerprintSet& imported);

// Adds the fingerprints of the transactions to be imported (state 取り込む).
void rememberImported(FingerprintSet& imported, const Statement& statement);

// What two computers imported: the union.
FingerprintSet mergeFingerprints(const FingerprintSet& a, const FingerprintSet& b);

// A first line naming the format, then the fingerprints sorted, one a line (UTF-8).
std::string formatFingerprints(const FingerprintSet& set);
// Empty text is an empty set. False with the 1-based line that does not read.
bool parseFingerprints(std::string_view text, FingerprintSet& set, int& badLine);

}  // namespace statements
