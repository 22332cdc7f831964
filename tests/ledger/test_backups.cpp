// Dated backups: the names of a backup pair written and read back, which backups the
// retention keeps (the last 24 hours up to 50, the newest of each of 60 days, the newest
// of each month), what a keeping killed half-way leaves, and the backups a save takes in a
// real folder: pruned by whole pairs, and of the files behind symbolic links.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "ledger/AtomicFile.h"
#include "ledger/BackupRetention.h"
#include "ledger/Backups.h"
#include "ledger/WorkingFolder.h"

using namespace ledger;

namespace {

// "2026-12-25 03:15:00", optionally "#2" for a sequence number.
BackupStamp stamp(const QString& text) {
    BackupStamp s;
    const QByteArray bytes = text.toLatin1();
    int n = std::sscanf(bytes.constData(), "%d-%d-%d %d:%d:%d#%d", &s.time.year, &s.time.month,
                        &s.time.day, &s.time.hour, &s.time.minute, &s.time.second, &s.sequence);
    if (n < 6) qFatal("bad stamp %s", bytes.constData());
    return s;
}

QString text(const BackupStamp& s) {
    QString out = QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", s.time.year, s.time.month,
                                    s.time.day, s.time.hour, s.time.minute, s.time.second);
    if (s.sequence != 1) out += QStringLiteral("#%1").arg(s.sequence);
    return out;
}

// Stamps every `step` minutes going back from `newest`, `count` of them, newest first.
QStringList every(int step, int count, const QString& newest) {
    QDateTime t = QDateTime::fromString(newest, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QStringList out;
    for (int i = 0; i < count; ++i, t = t.addSecs(-60 * step))
        out << t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return out;
}

// The ledger's two files replaced as a save replaces them (new files renamed over the old
// ones, which a backup may still name), the data file modified at this local time.
void saveAt(const QString& localTime, const QByteArray& data, const QByteArray& settings) {
    QCOMPARE(replaceFile("household_L", settings.toStdString()), std::string());
    QCOMPARE(replaceFile("household.kzd", data.toStdString()), std::string());
    const QDateTime t = QDateTime::fromString(localTime, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const timespec at{static_cast<time_t>(t.toSecsSinceEpoch()), 0};
    const timespec times[2] = {at, at};
    QCOMPARE(utimensat(AT_FDCWD, "household.kzd", times, 0), 0);
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

class TestBackups : public QObject {
    Q_OBJECT

  private slots:
    void fileNames_data();
    void fileNames();
    void refusedNames_data();
    void refusedNames();
    void stemsSortByTime();
    void retention_data();
    void retention();
    void equalStampsLaterIsNewer();
    void killedKeepingIsTidiedAndItsHalfNotListed_data();
    void killedKeepingIsTidiedAndItsHalfNotListed();
    void backupsBeforeSavesArePrunedByWholePairs();
    void backupOfLinkedFilesHoldsTheFiles();
    void stateKeptAlreadyIsNotKeptTwice_data();
    void stateKeptAlreadyIsNotKeptTwice();
    void linkedBackupFolderIsNotFollowed_data();
    void linkedBackupFolderIsNotFollowed();
};

void TestBackups::fileNames_data() {
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<bool>("settings");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("data file") << "2026-12-25 03:15:00" << false << "2026-12-25 031500.kzd";
    QTest::newRow("settings file") << "2026-12-25 03:15:00" << true << "2026-12-25 031500_L";
    QTest::newRow("leading zeros") << "0999-01-02 00:04:05" << false << "0999-01-02 000405.kzd";
    QTest::newRow("last second of a year")
        << "2026-12-31 23:59:59" << true << "2026-12-31 235959_L";
    QTest::newRow("February 29 of a leap year")
        << "2028-02-29 12:00:00" << false << "2028-02-29 120000.kzd";
    QTest::newRow("second backup of a second")
        << "2026-12-25 03:15:00#2" << false << "2026-12-25 031500-2.kzd";
    QTest::newRow("tenth backup of a second")
        << "2026-12-25 03:15:00#10" << true << "2026-12-25 031500-10_L";
}

void TestBackups::fileNames() {
    QFETCH(QString, stamp);
    QFETCH(bool, settings);
    QFETCH(QString, fileName);
    const LedgerFileKind kind = settings ? LedgerFileKind::Settings : LedgerFileKind::Data;

    const BackupStamp s = ::stamp(stamp);
    QCOMPARE(QString::fromStdString(backupFileName(s, kind)), fileName);

    auto parsed = parseBackupFileName(fileName.toStdString());
    QVERIFY(parsed);
    QCOMPARE(text(parsed->stamp), stamp);
    QCOMPARE(parsed->kind, kind);
    // Nothing a file system of a sync tool refuses (FAT, NTFS): no colon, no reserved sign.
    QVERIFY(!fileName.contains(QRegularExpression(QStringLiteral("[:<>\"/\\\\|?*]"))));
}

void TestBackups::refusedNames_data() {
    QTest::addColumn<QString>("fileName");

    QTest::newRow("no suffix") << "2026-12-25 031500";
    QTest::newRow("suffix in capitals") << "2026-12-25 031500.KZD";
    QTest::newRow("something after the suffix") << "2026-12-25 031500.kzd.tmp";
    QTest::newRow("ledger name before the time") << "家計簿 2026-12-25 031500.kzd";
    QTest::newRow("blank before the suffix") << "2026-12-25 031500 .kzd";
    QTest::newRow("T between date and time") << "2026-12-25T031500.kzd";
    QTest::newRow("colons") << "2026-12-25 03:15:00.kzd";
    QTest::newRow("five digits of time") << "2026-12-25 03150.kzd";
    QTest::newRow("full-width digits") << "２０２６-12-25 031500.kzd";
    QTest::newRow("month 13") << "2026-13-01 031500.kzd";
    QTest::newRow("February 29 of a common year") << "2026-02-29 031500.kzd";
    QTest::newRow("April 31") << "2026-04-31 031500_L";
    QTest::newRow("hour 24") << "2026-12-25 240000.kzd";
    QTest::newRow("second 60") << "2026-12-25 031560.kzd";
    QTest::newRow("sequence 1 written out") << "2026-12-25 031500-1.kzd";
    QTest::newRow("sequence 0") << "2026-12-25 031500-0.kzd";
    QTest::newRow("sequence with a leading zero") << "2026-12-25 031500-02.kzd";
    QTest::newRow("sequence too large") << "2026-12-25 031500-10000.kzd";
    QTest::newRow("dash without sequence") << "2026-12-25 031500-.kzd";
    QTest::newRow("a sync tool's conflict copy of a backup")
        << "2026-12-25 031500.sync-conflict-20261225-031501-ABCDEFG.kzd";
}

void TestBackups::refusedNames() {
    QFETCH(QString, fileName);
    QVERIFY(!parseBackupFileName(fileName.toStdString()));
}

void TestBackups::stemsSortByTime() {
    const QStringList stamps = {"2026-01-02 00:00:00", "2025-12-31 23:59:59",
                                "2026-01-01 09:00:00", "2026-10-01 00:00:00",
                                "2026-09-30 23:00:00", "0999-05-05 05:05:05"};
    std::vector<BackupStamp> byTime;
    std::vector<std::string> byName;
    for (const QString& s : stamps) {
        byTime.push_back(stamp(s));
        byName.push_back(backupFileName(stamp(s), LedgerFileKind::Data));
    }
    std::sort(byTime.begin(), byTime.end());
    std::sort(byName.begin(), byName.end());
    for (std::size_t i = 0; i < byTime.size(); ++i)
        QCOMPARE(byName[i], backupFileName(byTime[i], LedgerFileKind::Data));
}

void TestBackups::retention_data() {
    QTest::addColumn<QStringList>("backups");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QStringList>("kept");

    QTest::newRow("no backups") << QStringList{} << "2026-06-10 12:00:00" << QStringList{};
    QTest::newRow("one backup, years old")
        << QStringList{"2019-03-01 08:00:00"} << "2026-06-10 12:00:00"
        << QStringList{"2019-03-01 08:00:00"};
    QTest::newRow("every backup of the last 24 hours, not one at 24 hours")
        << QStringList{"2026-06-10 11:59:00", "2026-06-10 08:00:00", "2026-06-10 00:00:00",
                       "2026-06-09 12:00:01", "2026-06-09 12:00:00", "2026-06-09 11:00:00"}
        << "2026-06-10 12:00:00"
        << QStringList{"2026-06-10 11:59:00", "2026-06-10 08:00:00", "2026-06-10 00:00:00",
                       "2026-06-09 12:00:01"};
    QTest::newRow("the newest of each day for 60 days")
        << QStringList{"2026-06-08 20:00:00", "2026-06-08 10:00:00", "2026-05-01 07:00:00",
                       "2026-05-01 06:00:00", "2026-04-20 10:00:00", "2026-04-12 23:00:00",
                       "2026-04-12 08:00:00", "2026-04-11 22:00:00"}
        << "2026-06-10 12:00:00"
        << QStringList{"2026-06-08 20:00:00", "2026-05-01 07:00:00", "2026-04-20 10:00:00",
                       "2026-04-12 23:00:00"};
    QTest::newRow("the newest of each month without limit")
        << QStringList{"2024-11-30 23:00:00", "2024-11-02 10:00:00", "2024-11-01 00:00:00",
                       "2025-01-15 12:00:00", "2025-02-28 08:00:00", "2025-02-01 08:00:00",
                       "2010-07-04 07:04:00"}
        << "2026-06-10 12:00:00"
        << QStringList{"2024-11-30 23:00:00", "2025-01-15 12:00:00", "2025-02-28 08:00:00",
                       "2010-07-04 07:04:00"};
    QTest::newRow("the newest of each month, the same months of two years")
        << QStringList{"2026-01-20 10:00:00", "2026-01-05 10:00:00", "2025-12-31 23:00:00",
                       "2025-12-01 08:00:00", "2025-01-31 09:00:00", "2025-01-02 09:00:00",
                       "2024-12-24 20:00:00"}
        << "2026-06-10 12:00:00"
        << QStringList{"2026-01-20 10:00:00", "2025-12-31 23:00:00", "2025-01-31 09:00:00",
                       "2024-12-24 20:00:00"};
    QTest::newRow("the last 24 hours across the year end")
        << QStringList{"2026-12-31 23:00:00", "2026-12-31 01:00:00", "2026-12-31 00:00:00",
                       "2026-12-30 23:59:59"}
        << "2027-01-01 00:30:00"
        << QStringList{"2026-12-31 23:00:00", "2026-12-31 01:00:00", "2026-12-30 23:59:59"};
    QTest::newRow("60 days across the year end")
        << QStringList{"2027-01-01 00:00:00", "2026-12-31 23:59:59", "2026-12-31 10:00:00",
                       "2026-12-13 22:00:00", "2026-12-13 08:00:00", "2026-12-12 22:00:00"}
        << "2027-02-10 12:00:00"
        << QStringList{"2027-01-01 00:00:00", "2026-12-31 23:59:59", "2026-12-13 22:00:00"};
    QTest::newRow("the newest of a month of a leap February")
        << QStringList{"2028-02-29 23:00:00", "2028-02-28 23:00:00"} << "2028-06-01 00:00:00"
        << QStringList{"2028-02-29 23:00:00"};

    // 60 backups 10 minutes apart on one day: the newest 50.
    const QStringList sixty = every(10, 60, QStringLiteral("2026-06-10 23:00:00"));
    QTest::newRow("at most 50 of the last 24 hours")
        << sixty << "2026-06-10 23:00:00" << sixty.mid(0, 50);
    // 60 backups 6 minutes apart back to the evening before: beyond the 50, the newest of
    // the day before stays for its day.
    const QStringList overMidnight = every(6, 60, QStringLiteral("2026-06-10 05:00:00"));
    QCOMPARE(overMidnight[51], QStringLiteral("2026-06-09 23:54:00"));
    QTest::newRow("the 50 cap keeps the newest of the day before")
        << overMidnight << "2026-06-10 05:00:00" << (overMidnight.mid(0, 50) << overMidnight[51]);

    QTest::newRow("the same second: the higher sequence is the newer")
        << QStringList{"2026-05-01 10:00:00#2", "2026-05-01 10:00:00", "2026-05-01 10:00:00#3"}
        << "2026-06-10 12:00:00" << QStringList{"2026-05-01 10:00:00#3"};
    QTest::newRow("backups after now are kept and do not count")
        << QStringList{"2026-06-10 13:00:00", "2027-01-01 00:00:00", "2026-06-10 11:00:00",
                       "2026-06-01 10:00:00", "2026-06-01 09:00:00"}
        << "2026-06-10 12:00:00"
        << QStringList{"2026-06-10 13:00:00", "2027-01-01 00:00:00", "2026-06-10 11:00:00",
                       "2026-06-01 10:00:00"};
    QTest::newRow("a time that does not exist is kept")
        << QStringList{"2026-02-30 10:00:00", "2026-02-20 10:00:00", "2026-02-10 10:00:00"}
        << "2026-06-10 12:00:00" << QStringList{"2026-02-30 10:00:00", "2026-02-20 10:00:00"};
}

void TestBackups::retention() {
    QFETCH(QStringList, backups);
    QFETCH(QString, now);
    QFETCH(QStringList, kept);

    std::vector<BackupStamp> stamps;
    for (const QString& b : backups) stamps.push_back(stamp(b));
    const std::vector<bool> keep = backupsToKeep(stamps, stamp(now).time);
    QCOMPARE(keep.size(), stamps.size());

    QStringList keptTexts;
    for (std::size_t i = 0; i < keep.size(); ++i) {
        if (keep[i]) keptTexts << backups[static_cast<int>(i)];
    }
    QCOMPARE(keptTexts, kept);
}

void TestBackups::equalStampsLaterIsNewer() {
    const std::vector<BackupStamp> stamps(3, stamp(QStringLiteral("2026-05-01 10:00:00")));
    QCOMPARE(backupsToKeep(stamps, stamp(QStringLiteral("2026-06-10 12:00:00")).time),
             (std::vector<bool>{false, false, true}));
}

void TestBackups::killedKeepingIsTidiedAndItsHalfNotListed_data() {
    QTest::addColumn<int>("temporaries");  // written when the keeping is killed
    QTest::addColumn<bool>("halfLeft");
    QTest::newRow("killed with the settings half not yet in place") << 1 << false;
    QTest::newRow("killed with the settings half in place") << 2 << true;
}

// A restore keeps the present state as a backup first; a kill in the middle of that
// leaves a temporary file, and perhaps one half of the pair. The next listing removes the
// temporary file, lists no half pair and leaves the half on disk, also through the next
// keeping and its retention.
void TestBackups::killedKeepingIsTidiedAndItsHalfNotListed() {
    QFETCH(int, temporaries);
    QFETCH(bool, halfLeft);
    WorkingFolder folder;
    const BackupTime earlier{2026, 12, 24, 9, 0, 0};
    const BackupTime time{2026, 12, 25, 3, 15, 0};
    QCOMPARE(keepBackupPair("household", "data 1", "settings 1", earlier, time), std::string());
    const pid_t child = fork();
    if (child == 0) {
        testing::killAfterTemporaries(temporaries);
        keepBackupPair("household", "data 2", "settings 2", time, time);
        _exit(0);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const QDir backups(QStringLiteral("backups/household"));
    const QStringList temporaryNames{QStringLiteral(".*.tmp")};
    QCOMPARE(backups.entryList(temporaryNames, QDir::Files | QDir::Hidden).size(), 1);
    const QString half = backups.filePath(
        QString::fromStdString(backupFileName({time, 1}, LedgerFileKind::Settings)));
    QCOMPARE(QFile::exists(half), halfLeft);

    const std::vector<BackupPair> pairs = listBackupPairs("household");
    QCOMPARE(pairs.size(), std::size_t{1});
    QCOMPARE(fileBytes(QString::fromStdString(pairs[0].settingsPath)), QByteArray("settings 1"));
    QCOMPARE(backups.entryList(temporaryNames, QDir::Files | QDir::Hidden), QStringList());

    QCOMPARE(keepBackupPair("household", "data 3", "settings 3", time, time), std::string());
    QCOMPARE(listBackupPairs("household").size(), std::size_t{2});
    if (halfLeft) QCOMPARE(fileBytes(half), QByteArray("settings 2"));
}

// Before each save the files on disk become a backup, and the retention runs on the real
// folder: of three saves in one month long ago only the newest is kept, and of the others
// both halves go.
void TestBackups::backupsBeforeSavesArePrunedByWholePairs() {
    WorkingFolder folder;
    const BackupTime now{2026, 6, 10, 12, 0, 0};
    const QStringList saves = {"2026-01-05 10:00:00", "2026-01-10 10:00:00", "2026-01-20 10:00:00"};
    for (int i = 0; i < saves.size(); ++i) {
        saveAt(saves[i], "data " + QByteArray::number(i), "settings " + QByteArray::number(i));
        QCOMPARE(backUpLedgerFiles("household", now), std::string());
    }
    const QDir backups(QStringLiteral("backups/household"));
    QCOMPARE(backups.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{"2026-01-20 100000.kzd", "2026-01-20 100000_L"}));
    QCOMPARE(fileBytes(backups.filePath("2026-01-20 100000.kzd")), QByteArray("data 2"));
    QCOMPARE(fileBytes(backups.filePath("2026-01-20 100000_L")), QByteArray("settings 2"));
}

// A backup before a save keeps the files on disk unless the newest backup holds them
// already: the very files (no save since), or new files of the same bytes (a save with
// nothing changed). Files of the same size that differ in one byte, at the start or at the
// end of a file larger than the pieces it is compared in, are kept.
void TestBackups::stateKeptAlreadyIsNotKeptTwice_data() {
    QTest::addColumn<QByteArray>("data");  // of the save after the first backup; "" for none
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("kept");
    const QByteArray data = QByteArray(200000, 'd') + "end";
    QByteArray firstByte = data;
    firstByte[0] = 'x';
    QByteArray lastByte = data;
    lastByte[lastByte.size() - 1] = 'x';
    QTest::newRow("no save since") << QByteArray() << QByteArray() << false;
    QTest::newRow("the same bytes saved again") << data << QByteArray("settings") << false;
    QTest::newRow("first byte differs") << firstByte << QByteArray("settings") << true;
    QTest::newRow("last byte differs") << lastByte << QByteArray("settings") << true;
    QTest::newRow("longer") << data + "!" << QByteArray("settings") << true;
    QTest::newRow("shorter") << data.left(data.size() - 1) << QByteArray("settings") << true;
    QTest::newRow("settings differ, same size") << data << QByteArray("settingz") << true;
    QTest::newRow("both empty files") << QByteArray("") << QByteArray("") << true;
}

void TestBackups::stateKeptAlreadyIsNotKeptTwice() {
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, settings);
    QFETCH(bool, kept);
    WorkingFolder folder;
    const BackupTime now = localBackupTime(std::time(nullptr));
    // Within the last hours, which retention keeps whole.
    const auto ago = [](int minutes) {
        return QDateTime::currentDateTime()
            .addSecs(-60 * minutes)
            .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    saveAt(ago(10), QByteArray(200000, 'd') + "end", "settings");
    QCOMPARE(backUpLedgerFiles("household", now), std::string());
    QCOMPARE(listBackupPairs("household").size(), std::size_t{1});
    if (!data.isNull()) saveAt(ago(5), data, settings);
    QCOMPARE(backUpLedgerFiles("household", now), std::string());
    const std::vector<BackupPair> pairs = listBackupPairs("household");
    QCOMPARE(pairs.size(), std::size_t{kept ? 2u : 1u});
    QCOMPARE(fileBytes(QString::fromStdString(pairs.front().dataPath)),
             data.isNull() || !kept ? QByteArray(200000, 'd') + "end" : data);
}

// Ledger files that are symbolic links (into a synced folder, say) are kept as the files
// they lead to, not as links: the backup is a file of its own, listed, and a save through
// the links leaves it as it was.
void TestBackups::backupOfLinkedFilesHoldsTheFiles() {
    WorkingFolder folder;
    QVERIFY(QDir().mkdir(QStringLiteral("elsewhere")));
    writeBytes(QStringLiteral("elsewhere/household.kzd"), "data 1");
    writeBytes(QStringLiteral("elsewhere/household_L"), "settings 1");
    QCOMPARE(symlink("elsewhere/household.kzd", "household.kzd"), 0);
    QCOMPARE(symlink("elsewhere/household_L", "household_L"), 0);

    const BackupTime now = localBackupTime(std::time(nullptr));
    QCOMPARE(backUpLedgerFiles("household", now), std::string());
    const std::vector<BackupPair> pairs = listBackupPairs("household");
    QCOMPARE(pairs.size(), std::size_t{1});
    QVERIFY(isRegularFile(pairs[0].dataPath));
    QVERIFY(isRegularFile(pairs[0].settingsPath));

    QCOMPARE(replaceFile("household.kzd", "data 2"), std::string());
    QCOMPARE(replaceFile("household_L", "settings 2"), std::string());
    QCOMPARE(fileBytes(QStringLiteral("household.kzd")), QByteArray("data 2"));
    QCOMPARE(fileBytes(QString::fromStdString(pairs[0].dataPath)), QByteArray("data 1"));
    QCOMPARE(fileBytes(QString::fromStdString(pairs[0].settingsPath)), QByteArray("settings 1"));
}

// A sync tool may bring a symbolic link as backups or backups/<name>: nothing is kept,
// listed or pruned through it, and a save's backup says why it could not be kept.
void TestBackups::linkedBackupFolderIsNotFollowed_data() {
    QTest::addColumn<QString>("link");    // the level that is a link
    QTest::addColumn<QString>("target");  // where it points, from the ledger folder
    QTest::newRow("backups") << "backups"
                             << "outside";
    QTest::newRow("backups/household") << "backups/household"
                                       << "../outside";
}

void TestBackups::linkedBackupFolderIsNotFollowed() {
    QFETCH(QString, link);
    QFETCH(QString, target);
    WorkingFolder folder;
    QVERIFY(QDir().mkpath(QStringLiteral("outside/household")));
    QVERIFY(QDir().mkpath(QStringLiteral("backups")));
    if (link == QLatin1String("backups")) QVERIFY(QDir().rmdir(QStringLiteral("backups")));
    QCOMPARE(symlink(target.toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
    // A pair outside, as an old backup would be named.
    const QString outside = link == QLatin1String("backups") ? QStringLiteral("outside/household")
                                                             : QStringLiteral("outside");
    writeBytes(outside + QStringLiteral("/2026-01-01 000000.kzd"), "old data");
    writeBytes(outside + QStringLiteral("/2026-01-01 000000_L"), "old settings");
    const QStringList before = QDir(outside).entryList(QDir::Files | QDir::Hidden);

    const BackupTime now = localBackupTime(std::time(nullptr));
    QVERIFY(listBackupPairs("household").empty());
    QVERIFY(!keepBackupPair("household", "data", "settings", now, now).empty());
    saveAt(QStringLiteral("2026-06-15 12:00:00"), "data 1", "settings 1");
    QVERIFY(!backUpLedgerFiles("household", now).empty());
    QCOMPARE(QDir(outside).entryList(QDir::Files | QDir::Hidden), before);
    QVERIFY(QFileInfo(link).isSymLink());
}

QTEST_APPLESS_MAIN(TestBackups)
#include "test_backups.moc"
