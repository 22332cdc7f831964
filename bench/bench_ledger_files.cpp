// The file work of two ledgers: a full year (366 days x 10 rows, a short memo on every
// day) and the largest ledger the reader accepts (the same year with memos that fill the
// data file to its limit). Each operation is timed against two floors: the conversion
// floor (the same bytes converted by the program's CP932 conversion, with the same
// crash-safe write) and the plain-I/O floor (the same bytes read, or written and flushed
// with one write and one fsync per file). Beside them: the CP932 conversion against iconv,
// a recovery copy and a backup against a save, what a recovery copy holds the window's
// thread for before and now, and the comparison with the disk that comes before every save
// against a save. Every figure is the median of the repetitions; the
// table at the end gives the ratios. Fresh processes measure what a start pays: the load's
// time against a plain read into fresh memory, and its memory peak.
#include "bench_ledger_files.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <iconv.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ledger/AtomicFile.h"
#include "ledger/Backups.h"
#include "ledger/Cp932.h"
#include "ledger/LedgerFiles.h"
#include "ledger/Recovery.h"
#include "ledger/YearCsv.h"

namespace {

constexpr int kRepetitions = 9;

using bench::fullYear;
using bench::kCategories;
using bench::largestLedger;

struct Ledger {
    std::string label;
    std::string name;
    std::unique_ptr<ledger::LedgerState> state;
    std::string dataBytes;  // the files as saved
    std::string settingsBytes;
    std::string dataText;  // the same as UTF-8 text, what the conversion floor converts
    std::string settingsText;
    std::string csv;  // the year's CSV export

    std::size_t fileBytes() const { return dataBytes.size() + settingsBytes.size(); }
};

Ledger makeLedger(const std::string& label, std::unique_ptr<ledger::LedgerState> state) {
    Ledger l;
    l.label = label;
    l.name = state->ledgerName;
    l.state = std::move(state);
    const ledger::SaveResult saved = ledger::saveLedgerFiles(*l.state, kCategories);
    if (!saved.ok) {
        std::fprintf(stderr, "cannot save %s: %s\n", l.name.c_str(), saved.error.reason.c_str());
        std::exit(1);
    }
    l.dataBytes = *ledger::readWholeFile(l.name + ledger::kDataSuffix);
    l.settingsBytes = *ledger::readWholeFile(l.name + ledger::kSettingsSuffix);
    l.dataText = *ledger::cp932ToUtf8(l.dataBytes);
    l.settingsText = *ledger::cp932ToUtf8(l.settingsBytes);
    l.csv = ledger::formatYearCsv(*l.state, kCategories);
    return l;
}

std::vector<Ledger>& ledgers() {
    static std::vector<Ledger> all = [] {
        std::vector<Ledger> made;
        made.push_back(makeLedger("year", fullYear("bench")));
        made.push_back(makeLedger("largest", largestLedger("bench-largest")));
        return made;
    }();
    return all;
}

// --- Plain I/O: what the operating system takes for the same bytes ---

void plainRead(const std::string& path, std::string& into) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) std::abort();
    into.resize(static_cast<std::size_t>(lseek(fd, 0, SEEK_END)));
    std::size_t got = 0;
    while (got < into.size()) {
        const ssize_t n = pread(fd, into.data() + got, into.size() - got, static_cast<off_t>(got));
        if (n <= 0) std::abort();
        got += static_cast<std::size_t>(n);
    }
    close(fd);
}

bool plainWrite(const std::string& path, std::string_view bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    const bool synced = fsync(fd) == 0;
    return close(fd) == 0 && synced;
}

// --- iconv, for the speed of the program's CP932 conversion: right-sized buffers ---

std::size_t iconvInto(iconv_t cd, std::string_view in, char* out, std::size_t outSize) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = out;
    std::size_t outLeft = outSize;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) std::abort();
    return static_cast<std::size_t>(outPtr - out);
}

// --- The benchmarks, per ledger ---

using Body = void (*)(benchmark::State&, Ledger&);

void load(benchmark::State& s, Ledger& l) {
    auto m = std::make_unique<ledger::LedgerState>();
    for (auto _ : s) {
        ledger::LedgerReadResult read = ledger::readLedgerFiles(l.name);
        if (!read.contents) s.SkipWithError(read.error.reason.c_str());
        ledger::applyLedgerFiles(*m, std::move(*read.contents));
        benchmark::DoNotOptimize(read);
    }
}

void loadConversionFloor(benchmark::State& s, Ledger& l) {
    for (auto _ : s) {
        auto data = ledger::cp932ToUtf8(*ledger::readWholeFile(l.name + ledger::kDataSuffix));
        auto settings =
            ledger::cp932ToUtf8(*ledger::readWholeFile(l.name + ledger::kSettingsSuffix));
        benchmark::DoNotOptimize(data);
        benchmark::DoNotOptimize(settings);
    }
}

void loadReadFloor(benchmark::State& s, Ledger& l) {
    for (auto _ : s) {
        std::string data, settings;
        plainRead(l.name + ledger::kDataSuffix, data);
        plainRead(l.name + ledger::kSettingsSuffix, settings);
        benchmark::DoNotOptimize(data);
        benchmark::DoNotOptimize(settings);
    }
}

void save(benchmark::State& s, Ledger& l) {
    for (auto _ : s) {
        if (!ledger::saveLedgerFiles(*l.state, kCategories).ok) s.SkipWithError("save failed");
    }
}

// The same crash-safe write of the pair (temporary files, fsync, journal, renames) of the
// bytes converted from their text.
void saveConversionFloor(benchmark::State& s, Ledger& l) {
    for (auto _ : s) {
        const std::string data = ledger::utf8ToCp932(l.dataText);
        const std::string settings = ledger::utf8ToCp932(l.settingsText);
        const std::string data_file = l.name + ledger::kDataSuffix;
        const std::string settings_file = l.name + ledger::kSettingsSuffix;
        if (!ledger::replaceFiles({{data_file, data}, {settings_file, settings}}).reason.empty())
            s.SkipWithError("write failed");
    }
}

void saveWriteFloor(benchmark::State& s, Ledger& l) {
    for (auto _ : s) {
        if (!plainWrite("floor" + l.label + ".kzd", l.dataBytes) ||
            !plainWrite("floor" + l.label + "_L", l.settingsBytes))
            s.SkipWithError("write failed");
    }
}

// The crash-safe write of ready bytes alone.
void saveReplaceOnly(benchmark::State& s, Ledger& l) {
    for (auto _ : s) {
        const std::string data_file = l.name + ledger::kDataSuffix;
        const std::string settings_file = l.name + ledger::kSettingsSuffix;
        if (!ledger::replaceFiles({{data_file, l.dataBytes}, {settings_file, l.settingsBytes}})
                 .reason.empty())
            s.SkipWithError("write failed");
    }
}

// A save's text work without the disk: formatting and conversion.
void saveFormatOnly(benchmark::State& s, Ledger& l) {
    for (auto _ : s) {
        std::string data = ledger::formatLedgerData(*l.state);
        std::string settings = ledger::formatLedgerSettings(*l.state, kCategories);
        benchmark::DoNotOptimize(data);
        benchmark::DoNotOptimize(settings);
    }
}

void exportCsv(benchmark::State& s, Ledger& l) {
    for (auto _ : s) {
        if (!ledger::saveYearCsv(l.label + ".csv", *l.state, kCategories).ok)
            s.SkipWithError("export failed");
    }
}

void exportFormatOnly(benchmark::State& s, Ledger& l) {
    for (auto _ : s) {
        std::string csv = ledger::formatYearCsv(*l.state, kCategories);
        benchmark::DoNotOptimize(csv);
    }
}

// The crash-safe write of the CSV's bytes, the way the export writes them.
void exportReplaceFloor(benchmark::State& s, Ledger& l) {
    for (auto _ : s) {
        if (!ledger::replaceFile(l.label + ".csv", l.csv).empty()) s.SkipWithError("write failed");
    }
}

void exportWriteFloor(benchmark::State& s, Ledger& l) {
    for (auto _ : s) {
        if (!plainWrite("floor" + l.label + ".csv", l.csv)) s.SkipWithError("write failed");
    }
}

// A recovery copy as the window keeps one: both files formatted into one file outside the
// ledger folder, written crash-safely.
void recoveryCopy(benchmark::State& s, Ledger& l) {
    std::filesystem::create_directories("recovery");
    const std::string folder = std::filesystem::current_path().string();
    for (auto _ : s) {
        const std::string bytes =
            ledger::formatRecoveryCopy(ledger::recoveryCopyOf(*l.state, folder));
        if (!ledger::replaceFile("recovery/" + l.name + ".recovery", bytes).empty())
            s.SkipWithError("write failed");
    }
}

// What a recovery copy holds the window's thread for. Before: the state copied as a save
// would write it, the copy's bytes formatted and compared with the bytes written last,
// and kept as those. Now: the copy of the state alone, handed to the writer's thread,
// which formats, compares and writes. Freeing what the round before left (done by the
// writer's thread in the window) is not timed.
void recoveryOnThreadBefore(benchmark::State& s, Ledger& l) {
    const std::string folder = std::filesystem::current_path().string();
    std::string lastWritten;
    for (auto _ : s) {
        const ledger::LedgerState saved = *l.state;
        std::string bytes = ledger::formatRecoveryCopy(ledger::recoveryCopyOf(saved, folder));
        if (bytes != lastWritten) lastWritten = bytes;
        benchmark::DoNotOptimize(bytes);
        s.PauseTiming();
        lastWritten[lastWritten.size() / 2] ^= 1;  // the next round's differ, as after typing
        bytes = std::string();
        s.ResumeTiming();
    }
}

void recoveryOnThreadNow(benchmark::State& s, Ledger& l) {
    std::function<std::string()> handed;
    for (auto _ : s) {
        auto saved = std::make_shared<const ledger::LedgerState>(*l.state);
        handed = [saved] { return saved->ledgerName; };
        benchmark::DoNotOptimize(handed);
        s.PauseTiming();
        handed = nullptr;
        s.ResumeTiming();
    }
}

// The backup before a save: the files as they are kept under a dated name, beside the
// pairs of a hundred earlier days (hard links: no bytes are copied). Each round first
// takes back the pair the round before made (not timed).
void backUp(benchmark::State& s, Ledger& l) {
    const std::string folder = ledger::backupFolder(l.name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::time_t today = std::time(nullptr);
    for (int day = 1; day <= 100; ++day) {
        const ledger::BackupStamp stamp{ledger::localBackupTime(today - day * 86400), 1};
        for (auto kind : {ledger::LedgerFileKind::Data, ledger::LedgerFileKind::Settings}) {
            const std::string file =
                l.name + (kind == ledger::LedgerFileKind::Data ? ledger::kDataSuffix
                                                               : ledger::kSettingsSuffix);
            const std::string kept = folder + "/" + ledger::backupFileName(stamp, kind);
            if (link(file.c_str(), kept.c_str()) != 0) s.SkipWithError("cannot link");
        }
    }
    const ledger::BackupTime now = ledger::localBackupTime(today);
    bool first = true;
    for (auto _ : s) {
        if (!first) {
            s.PauseTiming();
            const std::vector<ledger::BackupPair> pairs = ledger::listBackupPairs(l.name);
            std::filesystem::remove(pairs.front().dataPath);
            std::filesystem::remove(pairs.front().settingsPath);
            s.ResumeTiming();
        }
        first = false;
        if (!ledger::backUpLedgerFiles(l.name, now).empty()) s.SkipWithError("backup failed");
    }
    std::filesystem::remove_all(folder);
}

// What comes before every save: the two files read and compared with the bytes last read
// or written, to find changes made elsewhere, as the window does it.
void compareWithDisk(benchmark::State& s, Ledger& l) {
    ledger::saveLedgerFiles(*l.state, kCategories);
    for (auto _ : s) {
        ledger::finishInterruptedReplacement(l.name + ledger::kDataSuffix);
        const bool same = ledger::fileHolds(l.name + ledger::kDataSuffix, l.dataBytes) &&
                          ledger::fileHolds(l.name + ledger::kSettingsSuffix, l.settingsBytes);
        if (!same) s.SkipWithError("the files changed");
        benchmark::DoNotOptimize(same);
    }
}

// The CP932 conversion alone, both ways, against iconv with buffers of the right size.
void decode(benchmark::State& s, Ledger& l) {
    for (auto _ : s) {
        auto text = ledger::cp932ToUtf8(l.dataBytes);
        benchmark::DoNotOptimize(text);
    }
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * l.dataBytes.size()));
}

// The same into a string of memory already used: the conversion without the system's
// cost of fresh memory, as iconv is timed.
void decodeReused(benchmark::State& s, Ledger& l) {
    std::string text;
    for (auto _ : s) {
        text.clear();
        ledger::appendCp932AsUtf8(l.dataBytes, text);
        benchmark::DoNotOptimize(text);
    }
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * l.dataBytes.size()));
}

void decodeIconv(benchmark::State& s, Ledger& l) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    std::unique_ptr<char[]> out(new char[l.dataBytes.size() * 3]);
    for (auto _ : s) {
        benchmark::DoNotOptimize(iconvInto(cd, l.dataBytes, out.get(), l.dataBytes.size() * 3));
    }
    iconv_close(cd);
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * l.dataBytes.size()));
}

void encode(benchmark::State& s, Ledger& l) {
    for (auto _ : s) {
        auto bytes = ledger::utf8ToCp932(l.dataText);
        benchmark::DoNotOptimize(bytes);
    }
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * l.dataBytes.size()));
}

void encodeReused(benchmark::State& s, Ledger& l) {
    std::string bytes;
    for (auto _ : s) {
        bytes.clear();
        ledger::appendUtf8AsCp932(l.dataText, bytes);
        benchmark::DoNotOptimize(bytes);
    }
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * l.dataBytes.size()));
}

void encodeIconv(benchmark::State& s, Ledger& l) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    std::unique_ptr<char[]> out(new char[l.dataText.size()]);
    for (auto _ : s) {
        benchmark::DoNotOptimize(iconvInto(cd, l.dataText, out.get(), l.dataText.size()));
    }
    iconv_close(cd);
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * l.dataBytes.size()));
}

const std::pair<const char*, Body> kBodies[] = {
    {"load", load},
    {"load.convert", loadConversionFloor},
    {"load.read", loadReadFloor},
    {"save", save},
    {"save.convert", saveConversionFloor},
    {"save.write", saveWriteFloor},
    {"save.replace", saveReplaceOnly},
    {"save.format", saveFormatOnly},
    {"export", exportCsv},
    {"export.format", exportFormatOnly},
    {"export.replace", exportReplaceFloor},
    {"export.write", exportWriteFloor},
    {"recovery", recoveryCopy},
    {"recovery.before", recoveryOnThreadBefore},
    {"recovery.now", recoveryOnThreadNow},
    {"backup", backUp},
    {"compare", compareWithDisk},
    {"decode", decode},
    {"decode.reused", decodeReused},
    {"decode.iconv", decodeIconv},
    {"encode", encode},
    {"encode.reused", encodeReused},
    {"encode.iconv", encodeIconv},
};

// Keeps the median real time of each benchmark for the summary.
class Recorder : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                !run.error_occurred)
                times[run.run_name.function_name] = run.GetAdjustedRealTime();  // in ms, the unit
        }
        if (!isatty(STDOUT_FILENO)) output_options_ = OO_Tabular;  // no colour codes in logs
        ConsoleReporter::ReportRuns(runs);
    }
    double get(const std::string& name) const {
        auto it = times.find(name);
        return it == times.end() ? 0 : it->second;
    }
    std::map<std::string, double> times;  // milliseconds
};

// --- The memory a load takes, measured in a process of its own ---

long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0) return std::atol(line.c_str() + length + 1);
    return 0;
}

// Run as "bench_ledger_files --fresh NAME": what a start pays, in a process that has
// touched no memory yet. Reads and applies the ledger as a start does, keeping the bytes
// read as the window does, and prints the rise of the peak resident memory in bytes and
// the time in milliseconds. With --fresh-read instead: the same files read plainly into
// fresh memory, the disk's own time.
int freshChild(const std::string& name, bool plain) {
    using Clock = std::chrono::steady_clock;
    if (plain) {
        std::string data, settings;
        const auto start = Clock::now();
        plainRead(name + ledger::kDataSuffix, data);
        plainRead(name + ledger::kSettingsSuffix, settings);
        const auto end = Clock::now();
        benchmark::DoNotOptimize(data);
        std::printf("0 %.3f\n", std::chrono::duration<double, std::milli>(end - start).count());
        return 0;
    }
    auto m = std::make_unique<ledger::LedgerState>();
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";  // the peak starts again from what is resident now
    }
    const long before = statusKiB("VmRSS:");
    const auto start = Clock::now();
    ledger::LedgerReadResult read = ledger::readLedgerFiles(name);
    if (!read.contents) return 1;
    ledger::applyLedgerFiles(*m, std::move(*read.contents));
    std::string kept = std::move(read.dataBytes);
    const auto loaded = Clock::now();
    benchmark::DoNotOptimize(kept);
    const long peak = statusKiB("VmHWM:");
    std::printf("%ld %.3f\n", (peak - before) * 1024,
                std::chrono::duration<double, std::milli>(loaded - start).count());
    return 0;
}

// One child's two numbers.
bool runChild(const char* mode, const std::string& name, double& first, double& second) {
    const std::string text = bench::childOutput("bench_ledger_files", mode, name);
    return std::sscanf(text.c_str(), "%lf %lf", &first, &second) == 2;
}

struct Fresh {
    double peakBytes = 0;
    double loadMs = 0;
    double readMs = 0;
};

double middle(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The medians of fresh processes, loads and plain reads in turn.
Fresh fresh(const std::string& name) {
    std::vector<double> peaks, loads, reads;
    for (int i = 0; i < kRepetitions; ++i) {
        double peak = 0, load = 0, unused = 0, plain = 0;
        if (runChild("--fresh", name, peak, load)) {
            peaks.push_back(peak);
            loads.push_back(load);
        }
        if (runChild("--fresh-read", name, unused, plain)) reads.push_back(plain);
    }
    return Fresh{middle(peaks), middle(loads), middle(reads)};
}

void row(const char* what, double time, double floor1, double floor2) {
    std::printf("  %-30s %9.3f", what, time);
    if (floor1 > 0)
        std::printf(" %9.3f %6.2f", floor1, time / floor1);
    else
        std::printf(" %9s %6s", "", "");
    if (floor2 > 0) std::printf(" %9.3f %6.2f", floor2, time / floor2);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--fresh") == 0) return freshChild(argv[2], false);
    if (argc == 3 && std::strcmp(argv[1], "--fresh-read") == 0) return freshChild(argv[2], true);

    const std::string folder = bench::enterBenchFolder();
    if (folder.empty()) return 1;

    for (Ledger& l : ledgers()) {
        for (const auto& [op, body] : kBodies) {
            benchmark::RegisterBenchmark((l.label + "/" + op).c_str(),
                                         [body = body, &l](benchmark::State& s) { body(s, l); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Repetitions(kRepetitions)
                ->ReportAggregatesOnly(true);
        }
    }
    std::vector<Fresh> starts;
    for (const Ledger& l : ledgers()) starts.push_back(fresh(l.name));

    benchmark::Initialize(&argc, argv);
    Recorder r;
    benchmark::RunSpecifiedBenchmarks(&r);
    benchmark::Shutdown();

    std::printf(
        "\nMedians of %d repetitions, in %s. Floors: conv. = the program's CP932\n"
        "conversion of the same text and the same crash-safe write; I/O = plain read, or\n"
        "write + fsync, of the same bytes.\n",
        kRepetitions, folder.c_str());
    for (std::size_t i = 0; i < ledgers().size(); ++i) {
        const Ledger& l = ledgers()[i];
        auto t = [&](const char* op) { return r.get(l.label + "/" + op); };
        std::printf("\n%s: %zu + %zu bytes of files, %zu bytes of CSV\n", l.label.c_str(),
                    l.dataBytes.size(), l.settingsBytes.size(), l.csv.size());
        std::printf("  %-30s %9s %9s %6s %9s %6s\n", "operation", "ms", "conv. ms", "ratio",
                    "I/O ms", "ratio");
        row("load", t("load"), t("load.convert"), t("load.read"));
        row("save", t("save"), t("save.convert"), t("save.write"));
        row("  its text work (format)", t("save.format"), 0, 0);
        row("  its crash-safe write", t("save.replace"), 0, t("save.write"));
        row("CSV export", t("export"), t("export.replace"), t("export.write"));
        row("  its text work (format)", t("export.format"), 0, 0);
        std::printf("  %-30s %9s %9s %6s\n", "against a save", "ms", "save ms", "ratio");
        row("recovery copy written", t("recovery"), t("save"), 0);
        std::printf("  %-30s %9s %9s %6s\n", "window's thread for a copy", "ms", "before", "ratio");
        row("before: copied and formatted", t("recovery.before"), 0, 0);
        row("now: the snapshot alone", t("recovery.now"), t("recovery.before"), 0);
        std::printf("  %-30s %9s %9s %6s\n", "against a save", "ms", "save ms", "ratio");
        row("backup before a save", t("backup"), t("save"), 0);
        row("comparison before a save", t("compare"), t("save"), 0);
        if (i > 0) row("  against a full-year save", t("compare"), r.get("year/save"), 0);
        std::printf("  %-30s %9s %9s %6s\n", "CP932 conversion", "ms", "iconv ms", "ratio");
        row("CP932 to UTF-8 (data file)", t("decode"), t("decode.iconv"), 0);
        row("  into memory used before", t("decode.reused"), t("decode.iconv"), 0);
        row("UTF-8 to CP932 (data file)", t("encode"), t("encode.iconv"), 0);
        row("  into memory used before", t("encode.reused"), t("encode.iconv"), 0);
        const Fresh& start = starts[i];
        std::printf("  in a fresh process, as at a start:\n");
        row("load", start.loadMs, 0, start.readMs);
        std::printf("  load peak: +%.1f MiB, %.2f times the files\n", start.peakBytes / (1 << 20),
                    start.peakBytes / static_cast<double>(l.fileBytes()));
    }

    for (const Ledger& l : ledgers()) {
        std::filesystem::remove(l.name + ledger::kDataSuffix);
        std::filesystem::remove(l.name + ledger::kSettingsSuffix);
        std::filesystem::remove_all(ledger::backupFolder(l.name));
    }
    if (!getenv("MIRUTE_BENCH_DIR")) std::filesystem::remove_all(folder);
    return 0;
}
