#include "ledger/BackupRetention.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <unordered_set>

namespace ledger {
namespace {

constexpr int kMaxSequence = 9999;
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

// Days since 1970-01-01 of a valid civil date.
std::int64_t dayNumber(const BackupTime& t) {
    using namespace std::chrono;
    const year_month_day date{year{t.year}, month{static_cast<unsigned>(t.month)},
                              day{static_cast<unsigned>(t.day)}};
    return sys_days{date}.time_since_epoch().count();
}

// Seconds since 1970-01-01 00:00:00 of the same civil time, days of 24 hours.
std::int64_t secondNumber(const BackupTime& t) {
    return dayNumber(t) * kSecondsPerDay + t.hour * 3600 + t.minute * 60 + t.second;
}

void appendDigits(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

// Reads exactly `width` ASCII digits at text[pos].
bool readDigits(std::string_view text, std::size_t pos, int width, int& value) {
    if (pos + width > text.size()) return false;
    value = 0;
    for (int i = 0; i < width; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

bool isValidBackupTime(const BackupTime& t) {
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1) return false;
    if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59) return false;
    if (t.second < 0 || t.second > 59) return false;
    using namespace std::chrono;
    return year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)},
                          day{static_cast<unsigned>(t.day)}}
        .ok();
}

std::string backupFolder(std::string_view ledgerName) {
    std::string folder = kBackupFolderName;
    folder += '/';
    folder += ledgerName;
    return folder;
}

std::string backupStem(const BackupStamp& stamp) {
    const BackupTime& t = stamp.time;
    std::string out;
    out.reserve(24);
    appendDigits(out, t.year, 4);
    out += '-';
    appendDigits(out, t.month, 2);
    out += '-';
    appendDigits(out, t.day, 2);
    out += ' ';
    appendDigits(out, t.hour, 2);
    appendDigits(out, t.minute, 2);
    appendDigits(out, t.second, 2);
    if (stamp.sequence > 1) {
        out += '-';
        out += std::to_string(stamp.sequence);
    }
    return out;
}

std::string backupFileName(const BackupStamp& stamp, LedgerFileKind kind) {
    return ledgerFileName(backupStem(stamp), kind);
}

std::optional<BackupFile> parseBackupFileName(std::string_view name) {
    BackupFile file;
    if (name.ends_with(kDataSuffix)) {
        file.kind = LedgerFileKind::Data;
    } else if (name.ends_with(kSettingsSuffix)) {
        file.kind = LedgerFileKind::Settings;
    } else if (name.ends_with(kImportSuffix)) {
        file.kind = LedgerFileKind::Imports;
    } else {
        return std::nullopt;
    }
    std::string_view stem = name.substr(0, name.size() - ledgerFileSuffix(file.kind).size());

    // YYYY-MM-DD HHMMSS: 17 characters.
    BackupTime& t = file.stamp.time;
    if (stem.size() < 17 || stem[4] != '-' || stem[7] != '-' || stem[10] != ' ') {
        return std::nullopt;
    }
    if (!readDigits(stem, 0, 4, t.year) || !readDigits(stem, 5, 2, t.month) ||
        !readDigits(stem, 8, 2, t.day) || !readDigits(stem, 11, 2, t.hour) ||
        !readDigits(stem, 13, 2, t.minute) || !readDigits(stem, 15, 2, t.second) ||
        !isValidBackupTime(t)) {
        return std::nullopt;
    }
    std::string_view rest = stem.substr(17);
    if (!rest.empty()) {
        // "-N", N from 2, no leading zero.
        if (rest.size() < 2 || rest.size() > 5 || rest[0] != '-' || rest[1] == '0') {
            return std::nullopt;
        }
        int sequence = 0;
        if (!readDigits(rest, 1, static_cast<int>(rest.size()) - 1, sequence) || sequence < 2 ||
            sequence > kMaxSequence) {
            return std::nullopt;
        }
        file.stamp.sequence = sequence;
    }
    return file;
}

std::vector<bool> backupsToKeep(std::span<const BackupStamp> backups, const BackupTime& now) {
    std::vector<bool> keep(backups.size(), false);
    if (!isValidBackupTime(now)) {
        keep.assign(backups.size(), true);
        return keep;
    }
    const std::int64_t nowSecond = secondNumber(now);
    const std::int64_t today = dayNumber(now);

    // The backups that can be placed, newest first; equal stamps by their position.
    std::vector<std::size_t> placed;
    for (std::size_t i = 0; i < backups.size(); ++i) {
        const BackupTime& t = backups[i].time;
        if (isValidBackupTime(t) && t <= now) {
            placed.push_back(i);
        } else {
            keep[i] = true;
        }
    }
    std::sort(placed.begin(), placed.end(), [&](std::size_t a, std::size_t b) {
        if (backups[a] != backups[b]) return backups[a] > backups[b];
        return a > b;
    });

    int recent = 0;
    std::unordered_set<std::int64_t> daysSeen;
    std::unordered_set<int> monthsSeen;
    for (std::size_t i : placed) {
        const BackupTime& t = backups[i].time;
        if (nowSecond - secondNumber(t) < kRecentBackupHours * 3600 && recent < kMaxRecentBackups) {
            ++recent;
            keep[i] = true;
        }
        const std::int64_t day = dayNumber(t);
        if (today - day < kDailyBackupDays && daysSeen.insert(day).second) keep[i] = true;
        if (monthsSeen.insert(t.year * 12 + t.month).second) keep[i] = true;
    }
    return keep;
}

}  // namespace ledger
