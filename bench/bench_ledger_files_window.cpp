// What a person waits for in the window with a full year and with the largest ledger:
// how long 保存 and the CSV export hold the window's thread (its longest stretch without
// an event-loop turn, seen by a timer that fires at every turn) and how long they take in
// all, against one frame (16.7 ms) and against the disk's own time (the same bytes read,
// or written with one write and one fsync per file); and what the ledger adds to a start,
// in fresh processes, against a plain read of its files into fresh memory; and how long a
// recovery copy holds the window's thread, formatted there as before and now.
//
//     bench_ledger_files_window [ROUNDS]
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_ledger_files.h"
#include "document/LedgerDocument.h"
#include "document/RecoveryKeeper.h"
#include "ledger/AtomicFile.h"
#include "ledger/BackupRetention.h"
#include "ledger/Recovery.h"
#include "ledger/YearCsv.h"
#include "mainwindow/MainWindow.h"
#include "platform/Dialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/RecoveryFiles.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 60;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool plainWrite(const std::string& path, const std::string& bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool ok = done == bytes.size() && fsync(fd) == 0;
    return close(fd) == 0 && ok;
}

std::string plainRead(const std::string& path) {
    std::string bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    bytes.resize(static_cast<std::size_t>(lseek(fd, 0, SEEK_END)));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n =
            pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    return bytes;
}

struct Stall {
    double longest = 0;  // ms without an event-loop turn
    double total = 0;    // ms of the whole command
};

// Runs the command with a timer that records every event-loop turn.
Stall measure(const std::function<void()>& command) {
    std::vector<Clock::time_point> turns;
    turns.reserve(1 << 16);
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&turns] { turns.push_back(Clock::now()); });
    ticker.start();
    const Clock::time_point start = Clock::now();
    turns.push_back(start);
    command();
    const Clock::time_point end = Clock::now();
    ticker.stop();
    turns.push_back(end);
    Stall stall;
    for (std::size_t i = 1; i < turns.size(); ++i)
        stall.longest = std::max(stall.longest, ms(turns[i] - turns[i - 1]));
    stall.total = ms(end - start);
    return stall;
}

struct Figures {
    std::vector<double> longest, total, floor;
    Stall first;
};

struct Case {
    std::string label;
    std::string name;
    std::string dataBytes, settingsBytes, csv;
};

double timed(const std::function<void()>& work) {
    const Clock::time_point start = Clock::now();
    work();
    return ms(Clock::now() - start);
}

// Exports and saves the ledger in a window that opened it as the program does, the CSV
// first, as in a window that has not saved yet. Each round also writes the same bytes
// plainly, before or after in turn, so that the floors meet the same disk.
void runWindow(const Case& c, int rounds, Figures& save, Figures& csv) {
    ledger::LedgerState state;
    MainWindow window(state);
    window.followDiskChanges();
    window.startUp(c.name);
    window.show();
    QApplication::processEvents();
    QLineEdit* box = window.amountBoxes[1];
    QAction* exportCsv = window.findChild<QAction*>(QStringLiteral("exportCsv"));
    const QString csvPath =
        QDir::current().absoluteFilePath(QString::fromStdString(c.label) + ".csv");
    auto round = [rounds](Figures& figures, const std::function<void()>& command,
                          const std::function<void()>& floor,
                          const std::function<void()>& prepare) {
        for (int i = 0; i < rounds; ++i) {
            prepare();
            if (i % 2 == 1) figures.floor.push_back(timed(floor));
            const Stall stall = measure(command);
            if (i % 2 == 0) figures.floor.push_back(timed(floor));
            platform::testing::takeShown();
            platform::testing::takeAskedQuestions();
            if (i == 0) figures.first = stall;
            figures.longest.push_back(stall.longest);
            figures.total.push_back(stall.total);
        }
    };
    round(
        csv, [&] { exportCsv->trigger(); }, [&] { plainWrite("floor.csv", c.csv); },
        [&] { platform::testing::queueDialogAnswer(csvPath); });
    int change = 0;
    round(
        save, [&] { window.saveButton->click(); },
        [&] {
            plainWrite("floor.kzd", c.dataBytes);
            plainWrite("floor_L", c.settingsBytes);
        },
        [&] {
            // A change to save: the amount of the shown day's first row.
            box->setText(QString::number(1000 + ++change));
            state.dataDirty = true;
        });
    window.close();
}

// What a recovery copy holds the window's thread for, in a window that keeps copies and
// shows the ledger with a change typed. Before: the state as saved, formatted on the
// window's thread and compared with the bytes written last (the writer only wrote them).
// Now: writeRecoveryCopy as it is, the snapshot handed to the writer's thread. Each round
// waits for the writer (not timed).
void runRecovery(const Case& c, int rounds, std::vector<double>& before, std::vector<double>& now) {
    ledger::LedgerState state;
    MainWindow window(state);
    window.keepRecoveryCopies();
    window.startUp(c.name);
    window.show();
    QApplication::processEvents();
    platform::testing::takeShown();
    const std::string folder = QFile::encodeName(platform::ledgerFolderPath()).toStdString();
    std::string lastWritten;
    for (int i = 0; i < rounds; ++i) {
        window.amountBoxes[1]->setText(QString::number(1000 + i));
        state.dataDirty = true;
        before.push_back(timed([&] {
            std::string bytes =
                ledger::formatRecoveryCopy(ledger::recoveryCopyOf(window.ledgerAsSaved(), folder));
            if (bytes != lastWritten) lastWritten = bytes;
        }));
        now.push_back(timed([&] { window.document->writeRecoveryCopy(false); }));
        window.document->recoveryKeeper()->writer.waitUntilDone();
    }
    window.document->removeRecoveryCopy();
    window.document->recoveryKeeper()->writer.waitUntilDone();
    state.dataDirty = false;
    window.close();
}

// --- A start in a fresh process: "--start NAME" (NAME empty: no ledger), or the ledger's
// files read plainly into fresh memory: "--read NAME" ---

int startChild(const char* name) {
    int argc = 1;
    char arg0[] = "bench_ledger_files_window";
    char* argv[] = {arg0, nullptr};
    QApplication app(argc, argv);
    platform::testing::setTestMode(true);
    ledger::LedgerState state;
    const Clock::time_point start = Clock::now();
    MainWindow window(state);
    window.followDiskChanges();
    if (*name) {
        window.startUp(std::string(name));
    } else {
        window.startUp();
    }
    std::printf("%.3f\n", ms(Clock::now() - start));
    return 0;
}

int readChild(const char* name) {
    const Clock::time_point start = Clock::now();
    const std::string data = plainRead(std::string(name) + ledger::kDataSuffix);
    const std::string settings = plainRead(std::string(name) + ledger::kSettingsSuffix);
    const double took = ms(Clock::now() - start);
    std::printf("%.3f %zu\n", took, data.size() + settings.size());
    return 0;
}

// What the child printed first.
double child(const char* mode, const std::string& name) {
    return std::atof(bench::childOutput("bench_ledger_files_window", mode, name).c_str());
}

Case makeCase(const std::string& label, std::unique_ptr<ledger::LedgerState> m) {
    Case c;
    c.label = label;
    c.name = m->ledgerName;
    if (!ledger::saveLedgerFiles(*m, bench::kCategories).ok) std::exit(1);
    c.dataBytes = *ledger::readWholeFile(c.name + ledger::kDataSuffix);
    c.settingsBytes = *ledger::readWholeFile(c.name + ledger::kSettingsSuffix);
    c.csv = ledger::formatYearCsv(*m, bench::kCategories);
    return c;
}

void line(const char* what, double time, double floor) {
    std::printf("  %-34s %9.2f %8.2f", what, time, time / kFrameMs);
    if (floor > 0) std::printf(" %9.2f %9.2f", floor, time - floor);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--start") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return startChild(argv[2]);
    }
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0) return readChild(argv[2]);
    const int rounds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 7;

    const std::string folder = bench::enterBenchFolder();
    if (folder.empty()) return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_STATE_HOME", (folder + "/state").c_str());  // the recovery copies

    std::vector<Case> cases;
    cases.push_back(makeCase("year", bench::fullYear("bench")));
    cases.push_back(makeCase("largest", bench::largestLedger("bench-largest")));
    // Starts round-robin: without a ledger, then with each, and each one's files read
    // plainly; the ledger's share is the difference in each round.
    std::vector<std::vector<double>> added(cases.size()), reads(cases.size());
    for (int i = 0; i < rounds; ++i) {
        const double empty = child("--start", "");
        for (std::size_t k = 0; k < cases.size(); ++k) {
            added[k].push_back(child("--start", cases[k].name) - empty);
            reads[k].push_back(child("--read", cases[k].name));
        }
    }

    QApplication app(argc, argv);
    platform::testing::setTestMode(true);
    platform::testing::setDialogTestMode(true);

    std::printf(
        "Medians of %d rounds in %s; ms, and frames of 16.7 ms. The disk's own time:\n"
        "the files read (a start), or written with write + fsync (保存, the CSV).\n",
        rounds, folder.c_str());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        Figures save, csv;
        runWindow(c, rounds, save, csv);
        const double write = median(save.floor);
        const double writeCsv = median(csv.floor);
        std::printf("\n%s: %zu + %zu bytes of files, %zu bytes of CSV\n", c.label.c_str(),
                    c.dataBytes.size(), c.settingsBytes.size(), c.csv.size());
        std::printf("  %-34s %9s %8s %9s %9s\n", "", "ms", "frames", "disk ms", "beyond");
        line("start: what the ledger adds", median(added[i]), median(reads[i]));
        line("保存: the window held, first", save.first.longest, 0);
        line("保存: the window held, later", median(save.longest), 0);
        line("保存: in all", median(save.total), write);
        line("CSV: the window held, first", csv.first.longest, 0);
        line("CSV: the window held, later", median(csv.longest), 0);
        line("CSV: in all", median(csv.total), writeCsv);
        std::printf("  %-34s %9.2f\n", "CSV in all against its write",
                    median(csv.total) / writeCsv);
        std::vector<double> before, now;
        runRecovery(c, rounds, before, now);
        line("recovery copy: window held, before", median(before), 0);
        line("recovery copy: window held, now", median(now), 0);
        std::printf("  %-34s %9.3f\n", "recovery copy: now against before",
                    median(now) / median(before));
    }
    for (const Case& c : cases) {
        std::filesystem::remove(c.name + ledger::kDataSuffix);
        std::filesystem::remove(c.name + ledger::kSettingsSuffix);
        std::filesystem::remove_all(ledger::backupFolder(c.name));
        std::filesystem::remove(c.label + ".csv");
    }
    std::filesystem::remove("floor.kzd");
    std::filesystem::remove("floor_L");
    std::filesystem::remove("floor.csv");
    if (!getenv("MIRUTE_BENCH_DIR")) std::filesystem::remove_all(folder);
    return 0;
}
