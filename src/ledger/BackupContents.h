// What a backup holds, set beside the ledger as it is now: the year's total, the days in
// which two states of a ledger differ, and the reading of a backup pair's two files.
#pragma once

#include <string>

#include "ledger/Backups.h"
#include "ledger/LedgerFiles.h"
#include "ledger/LedgerState.h"

namespace ledger {

// The three day tables of a ledger year, as a LedgerState or a LedgerFileContents holds
// them.
struct YearTables {
    const DayTable<uint8_t>& itemCodes;
    const DayTable<float>& itemAmounts;
    const MemoTable& dayMemos;
};
YearTables yearTables(const LedgerState& m);
YearTables yearTables(const LedgerFileContents& contents);

// The sum of every amount of the year (months 1..12, each day of the month, rows 1..10),
// in double precision. Scratch (month 0, day 0) is not counted.
double yearTotal(const YearTables& year);

// The number of days of the year (months 1..12, days 1..31 of a leap year's months, so
// 29 February too) that are not the same day in the sense of the merge (sameDay, Merge.h):
// their amounts, their memos or the category numbers of the rows holding an amount differ.
// A category on a row without an amount (showing a day presets the favourite rows) is no
// difference.
int differingDays(const YearTables& a, const YearTables& b);

// The time of a backup as people read it: "2026-12-25 03:15:00", with " (2)" for the
// second backup of that second.
std::string backupTimeText(const BackupStamp& stamp);

// Reads and checks a backup pair's two files as ledger files are read; null contents
// (with the error, naming the backup file) when either is missing, larger than its kind's
// limit, not a regular file (a symbolic link is not followed) or not a valid ledger.
LedgerReadResult readBackupPair(const BackupPair& pair);

}  // namespace ledger
