#include "ledger/BackupContents.h"

#include <cstdio>

#include "ledger/Merge.h"

namespace ledger {

YearTables yearTables(const LedgerState& m) { return {m.itemCodes, m.itemAmounts, m.dayMemos}; }

YearTables yearTables(const LedgerFileContents& contents) {
    return {contents.itemCodes, contents.itemAmounts, contents.dayMemos};
}

double yearTotal(const YearTables& year) {
    double total = 0;
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= kDaysInMonth[m]; ++d) {
            for (int r = 1; r <= kMaxRows; ++r) total += year.itemAmounts[m][d][r];
        }
    }
    return total;
}

namespace {

DayEntries dayEntries(const YearTables& year, int month, int day) {
    return ledger::dayEntries(year.itemCodes, year.itemAmounts, year.dayMemos, month, day);
}

}  // namespace

int differingDays(const YearTables& a, const YearTables& b) {
    int count = 0;
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= kDaysInMonth[m]; ++d) {
            if (!sameDay(dayEntries(a, m, d), dayEntries(b, m, d))) ++count;
        }
    }
    return count;
}

std::string backupTimeText(const BackupStamp& stamp) {
    const BackupTime& t = stamp.time;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    std::string out = text;
    if (stamp.sequence != 1) out += " (" + std::to_string(stamp.sequence) + ")";
    return out;
}

LedgerReadResult readBackupPair(const BackupPair& pair) {
    // A backup is a hard link or a copy, never a symbolic link: one found there came from
    // elsewhere and is not followed.
    return readLedgerFilePair(pair.dataPath, pair.settingsPath, FollowLinks::No, pair.importPath);
}

}  // namespace ledger
